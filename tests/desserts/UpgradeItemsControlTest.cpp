// The scene-upgrade pieces: a step's material list on every renderer, the sparkle and pop for a second.
#include "desserts/UpgradeItemsControl.h"

#include "engine/core/GameObject.h"
#include "engine/render/Material.h"
#include "engine/render/MeshRenderer.h"
#include "support/HeadlessGameTest.h"

#include <string>
#include <vector>

using engine::GameObject;
using engine::Log;
using engine::LogLevel;

namespace
{
// Builds a piece with two mesh renderers and a sparkle child, then drives its UpgradeItemsControl
// directly. The material test calls SetMaterial several times on the same piece, each call
// starting from what the last one left, and reads the result through Names. The sparkle test
// advances game time with Frames and Seconds and watches the child's active flag.
class UpgradePiece : public sweet::test::HeadlessGameTest
{
protected:
    void SetUp() override
    {
        HeadlessGameTest::SetUp();
        MakeEngine();
        // Built inactive, as a template's copy is until its references are set.
        GameObject* root = GameObject::Create("piece");
        root->SetActive(false);
        for (const char* name : {"Top", "Legs"})
        {
            GameObject* part = GameObject::Create(name, root->transform());
            auto* r = part->AddComponent<engine::MeshRenderer>();
            r->SetSharedMaterial(std::make_shared<engine::Material>());
            // A different name per part shows that each renderer kept its own material rather than
            // sharing one.
            r->sharedMaterial()->name = std::string("own ") + name;
            renderers.push_back(r);
        }
        sparkle = GameObject::Create("Sparkle", root->transform());
        control = root->AddComponent<UpgradeItemsControl>();
        control->itemRenderers = renderers;
        control->SpecialEffects = {sparkle};
        root->SetActive(true);
    }
    static std::vector<std::string> Names(const engine::Renderer* r)
    {
        std::vector<std::string> out;
        // An empty slot becomes an empty string, so the result keeps the number and order of the
        // slots.
        for (const auto& m : r->sharedMaterials())
            out.push_back(m ? m->name : std::string());
        return out;
    }
    std::vector<engine::Renderer*> renderers;
    GameObject* sparkle = nullptr;
    UpgradeItemsControl* control = nullptr;
};

TEST_F(UpgradePiece, AMaterialListGoesToEveryRendererAndTheEmptyTextKeepsTheirOwn)
{
    control->SetMaterial("");
    EXPECT_EQ(Names(renderers[0]), std::vector<std::string>{"own Top"});
    EXPECT_EQ(Names(renderers[1]), std::vector<std::string>{"own Legs"});

    // Each renderer starts with one material and ends with two, in the order of the text.
    control->SetMaterial("marble_white:brass");
    for (engine::Renderer* r : renderers)
        EXPECT_EQ(Names(r), (std::vector<std::string>{"Materials/marble_white", "Materials/brass"}));

    // A name without a material changes nothing and says which.
    Log::Clear();
    // The first name does resolve, yet it must not be applied: the list takes effect as a whole or
    // not at all.
    control->SetMaterial("wood_light:no_such_wood");
    EXPECT_TRUE(Log::Contains(LogLevel::Error, "no material Materials/no_such_wood"));
    // What stays is the list from the previous call, not the material the part was built with.
    EXPECT_EQ(Names(renderers[0]), (std::vector<std::string>{"Materials/marble_white", "Materials/brass"}));
}

TEST_F(UpgradePiece, TheSparkleShowsForASecondWhenBought)
{
    Frames(1);
    EXPECT_FALSE(sparkle->activeSelf()) << "hidden when created";
    control->PlaySpecialEffects();
    EXPECT_TRUE(sparkle->activeSelf());
    Seconds(0.9f);
    EXPECT_TRUE(sparkle->activeSelf());
    // 0.9 s and 0.2 s make 1.1 s, so the two checks lie on either side of the one-second mark.
    Seconds(0.2f);
    EXPECT_FALSE(sparkle->activeSelf());
}
} // namespace
