#include "StagingFixture.h"
#include "data/G.h"
#include "engine/render/Material.h"
#include "engine/render/Renderer.h"
#include "support/RunGame.h"

#include <climits>
#include <fstream>
#include <string>
#include <vector>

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

namespace
{
/// Staging data with the given upgrade steps; the scene upgrade tests rebuild the scenery from them.
void UseSteps(const nlohmann::json& steps, const sweet::test::TempDir& dir)
{
    std::ifstream in(std::string(SWEET_SOURCE_DIR) + "/tests/desserts/fixtures/staging_data.json");
    nlohmann::json data = nlohmann::json::parse(in);
    data["upgradeScene"] = steps;
    dir.Write("data.json", data.dump());
    DataCenter::SetOverrideFile(dir / "data.json");
    G::dc.Load();
}

nlohmann::json Step(int id, std::vector<std::string> names, std::vector<std::string> materials = {},
                    std::vector<std::string> replaced = {})
{
    return {{"id", id},
            {"cost", 100 * id},
            {"itemNames", names},
            {"itemMaterials", materials},
            {"replaceItems", replaced},
            {"uiposition", {0, 0}}};
}

/// The pieces under the items parent, each with its first renderer's material names.
std::vector<std::string> Pieces(const GameScene& gs)
{
    std::vector<std::string> out;
    for (engine::Transform* t : gs.itemsParent->transform()->children())
    {
        std::string entry = t->gameObject()->name;
        if (auto* r = t->gameObject()->GetComponentInChildren<engine::Renderer>())
            for (const auto& m : r->sharedMaterials())
                if (m && m->name.rfind("Materials/", 0) == 0) entry += " " + m->name.substr(10);
        out.push_back(entry);
    }
    return out;
}
} // namespace

// Steps 1 .. "SceneUpgrade" - 1 applied in order: additions, removals, material lists (a short list leaves
// the rest with their own), and a step without a record skipped with a logged error.
TEST_F(StagingScene, TheSceneryIsRebuiltFromTheStepsBought)
{
    sweet::test::TempDir dir;
    const nlohmann::json steps = nlohmann::json::array(
        {Step(1, {"counter_wood", "plant_small"}), Step(2, {"shelf_large", "jar_row"}, {"wood_light"}),
         Step(3, {"counter_marble"}, {"marble_white:brass"}, {"counter_wood"}),
         Step(4, {"bench"}, {}, {"counter_marble", "plant_small"}), Step(6, {"counter_marble"})});
    UseSteps(steps, dir);
    struct Case
    {
        int saved;
        std::vector<std::string> pieces;
        bool isLogged;
    };
    const Case cases[] = {
        {1, {}, false},
        {2, {"counter_wood(Clone)", "plant_small(Clone)"}, false},
        {3,
         {"counter_wood(Clone)", "plant_small(Clone)", "shelf_large(Clone) wood_light", "jar_row(Clone)"},
         false},
        {4,
         {"plant_small(Clone)", "shelf_large(Clone) wood_light", "jar_row(Clone)",
          "counter_marble(Clone) marble_white brass"},
         false},
        // Added by step 3, removed by step 4: absent; step 5 has no record.
        {6, {"shelf_large(Clone) wood_light", "jar_row(Clone)", "bench(Clone)"}, true},
        // Re-added by step 6 without materials: the replaced name has lost its list.
        {7,
         {"shelf_large(Clone) wood_light", "jar_row(Clone)", "bench(Clone)", "counter_marble(Clone)"},
         true},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE("SceneUpgrade " + std::to_string(c.saved));
        std::vector<engine::Transform*> old = gs->itemsParent->transform()->children();
        for (engine::Transform* t : old)
            engine::GameObject::DestroyImmediate(t->gameObject());
        engine::Log::Clear();
        engine::PreferenceStore::SetInt(G::SCENE_UPGRADE, c.saved);
        gs->InitItems();
        EXPECT_EQ(Pieces(*gs), c.pieces);
        EXPECT_EQ(engine::Log::Contains(engine::LogLevel::Error, "scene upgrade step 5 has no record"),
                  c.isLogged);
    }
}

TEST_F(StagingScene, ASaveFromALongerTableRebuildsTheStepsThisTableHas)
{
    sweet::test::TempDir dir;
    UseSteps(nlohmann::json::array({Step(1, {"counter_wood"}), Step(2, {"bench"})}), dir);
    engine::PreferenceStore::SetInt(G::SCENE_UPGRADE, 40);
    engine::Log::Clear();
    gs->InitItems();
    EXPECT_EQ(Pieces(*gs), (std::vector<std::string>{"counter_wood(Clone)", "bench(Clone)"}));
    EXPECT_EQ(engine::Log::Count(engine::LogLevel::Error), 1) << "one line, not one per missing step";
    EXPECT_EQ(engine::PreferenceStore::GetInt(G::SCENE_UPGRADE), 40) << "the save is kept";
}
