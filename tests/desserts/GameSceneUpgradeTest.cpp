#include "StagingFixture.h"
#include "data/G.h"

#include <climits>

using namespace stagingtest;

// "SceneUpgrade" is a saved int and may hold anything a damaged or edited save holds.
TEST_F(StagingScene, AnySavedUpgradeStepRebuildsTheSceneryWithoutWrapping)
{
    ASSERT_NE(gs->itemsParent, nullptr);
    const struct
    {
        int saved;
        const char* name;
    } cases[] = {{INT_MIN, "Upgrade Lv0"}, {-1, "Upgrade Lv0"}, {0, "Upgrade Lv0"},
                 {1, "Upgrade Lv0"},       {2, "Upgrade Lv1"},  {INT_MAX, "Upgrade Lv2147483646"}};
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.saved);
        engine::PreferenceStore::SetInt(G::SCENE_UPGRADE, c.saved);
        gs->InitItems();
        EXPECT_EQ(gs->itemsParent->name, c.name);
        EXPECT_TRUE(gs->ItemNameList.empty()); // this data has no upgrade steps
    }
}
