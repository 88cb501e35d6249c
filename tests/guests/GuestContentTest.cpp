// The shipped guest templates, clips and pictures, loaded as the game loads them.
#include "data/G.h"
#include "engine/anim/Animator.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Prefab.h"
#include "engine/core/Time.h"
#include "engine/prefs/PreferenceStore.h"
#include "engine/render/Material.h"
#include "engine/render/MeshFilter.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/Renderer.h"
#include "engine/render/Texture2D.h"
#include "engine/resources/Resources.h"
#include "engine/ui/Sprite.h"
#include "guests/Guest.h"
#include "guests/GuestBody.h"

#include <gtest/gtest.h>
#include <set>
#include <string>
#include <vector>

using namespace engine;

namespace
{
constexpr float kFrame = 1.0f / 30.0f;

class GuestContentTest : public testing::Test
{
protected:
    // Declared before box, so an engine already exists when box's initialiser creates its object.
    Engine engine;
    GameObject* box = GameObject::Create("Guests");

    // The resource search paths stay as they are, so the shipped content gets loaded. Preferences
    // live in memory, so no stored settings are read or changed.
    void SetUp() override
    {
        Log::SetEcho(false);
        Log::Clear();
        Time::Reset();
        PreferenceStore::OpenInMemory();
    }
    /// Every guest template the game can ask for: the ordinary ones and each VIP or reward guest the data
    /// names.
    std::vector<std::string> TemplatePaths()
    {
        std::vector<std::string> paths;
        // Probing stops at the first missing number, so a gap in the numbering would hide the
        // templates after it.
        for (int i = 0; Prefab::Exists("GuestPrefab/Guest" + std::to_string(i)); ++i)
            paths.push_back("GuestPrefab/Guest" + std::to_string(i));
        for (int id : SpecialIds())
            paths.push_back("GuestPrefab/RewardGuest/Guest" + std::to_string(id));
        return paths;
    }
    // Merges the ids of both data tables. The set drops repeats, so a guest named by several
    // levels is tested once.
    std::set<int> SpecialIds()
    {
        std::set<int> ids;
        // The data is loaded on first use, since the tests run in no particular order and may also
        // run alone.
        if (!G::dc.gd) G::dc.Load();
        // Entries with npcId 0 name no special guest and would otherwise ask for a
        // RewardGuest/Guest0 template.
        for (const GlobalLevelData& g : G::dc.gd->globalLevelDatas)
            if (g.npcId > 0) ids.insert(g.npcId);
        for (const RewardLevel& r : G::dc.gd->rewardLevel)
            ids.insert(r.npcName);
        return ids;
    }
};
} // namespace

TEST_F(GuestContentTest, EveryGuestTheDataNamesHasATemplate)
{
    ASSERT_TRUE(G::dc.Load());
    std::set<int> ids = SpecialIds();
    // With no ids at all the loop below would pass without checking anything.
    EXPECT_FALSE(ids.empty());
    for (int id : ids)
        EXPECT_TRUE(Prefab::Exists("GuestPrefab/RewardGuest/Guest" + std::to_string(id))) << id;
    int ordinary = 0;
    while (Prefab::Exists("GuestPrefab/Guest" + std::to_string(ordinary)))
        ++ordinary;
    // The numbers are counted without gaps from 0, so Guest0 to Guest5 have to exist.
    EXPECT_GE(ordinary, 6);
}

TEST_F(GuestContentTest, TemplatesCarryTheirAnchorsFaceAnimatorAndEffects)
{
    // Holds one key per distinct appearance. Two templates with equal keys collapse into one entry
    // and make the count at the end too small.
    std::set<std::string> looks;
    for (const std::string& path : TemplatePaths())
    {
        SCOPED_TRACE(path);
        // Cleared for each template, so the error count further down belongs to this one alone.
        Log::Clear();
        GameObject* go = Prefab::Instantiate(path, box->transform());
        ASSERT_NE(go, nullptr);
        Guest* g = go->GetComponent<Guest>();
        ASSERT_NE(g, nullptr);
        // targetFoodPos is checked although no Guests container made this guest, so instantiating
        // the template has to be enough to fill it.
        for (Transform* anchor : {g->targetIconPos, g->popsiclePoint, g->snapperBakePoint, g->mcFlurryPoint,
                                  g->rightHandPos, g->coneIceCreamPoint, g->eatFoodFx, g->targetFoodPos})
            EXPECT_NE(anchor, nullptr);
        ASSERT_NE(g->body, nullptr);
        EXPECT_GT(g->targetIconPos->position().y, g->body->transform()->position().y);

        // The face atlas on the body's second material, drawn on the mesh's second sub-mesh.
        ASSERT_NE(g->bodyRender, nullptr);
        std::vector<Material*> materials = g->bodyRender->materials();
        ASSERT_EQ(materials.size(), 2u);
        auto face = std::dynamic_pointer_cast<Texture2D>(materials[1]->mainTexture());
        ASSERT_NE(face, nullptr);
        EXPECT_NE(face, Texture2D::Placeholder());
        // A scale of a half on both axes shows one quarter of the atlas. The texture offset then
        // picks which quarter, and so which face.
        EXPECT_EQ(materials[1]->mainTextureScale(), Vector2(0.5f, 0.5f));
        MeshFilter* filter = g->body->GetComponent<MeshFilter>();
        ASSERT_TRUE(filter && filter->sharedMesh);
        EXPECT_EQ(filter->sharedMesh->subMeshCount(), 2);
        EXPECT_FALSE(filter->sharedMesh->GetTriangles(1).empty());
        Color c = materials[0]->color();
        // The key joins the body colour and radius, each with six decimals: colour (1, 0.5, 0) and
        // radius 0.5 give "1.0000000.5000000.000000/0.500000". Differences too small for six
        // decimals count as the same look.
        looks.insert(std::to_string(c.r) + std::to_string(c.g) + std::to_string(c.b) + "/" +
                     std::to_string(g->body->GetComponent<GuestBody>()->radius));

        // The eating effects: three particle effects under one hidden object.
        ASSERT_EQ(g->eatFoodFx->childCount(), 3);
        EXPECT_FALSE(g->eatFoodFx->gameObject()->activeSelf());
        for (int i = 0; i < 3; ++i)
            EXPECT_NE(g->eatFoodFx->GetChild(i)->gameObject()->GetComponent<ParticleSystem>(), nullptr);

        // The animator's triggers and holding states.
        ASSERT_NE(g->anim, nullptr);
        for (const char* state : {"EatPopsicleRightHand", "EatMcFlurryRightHand", "EatPopsicleHand", "Walk"})
            EXPECT_TRUE(g->anim->HasState(0, state)) << state;
        // The triggers run on one animator in turn, so Wave has to be reachable from Walk and
        // Conversation from Wave, each within a single frame.
        for (const char* trigger : {"Walk", "Wave", "Conversation"})
        {
            g->anim->SetTrigger(trigger);
            g->anim->Advance(kFrame);
            EXPECT_EQ(g->anim->CurrentStateName(), trigger);
        }
        EXPECT_EQ(Log::Count(LogLevel::Error), 0)
            << (Log::Entries().empty() ? "" : Log::Entries().back().text);
        GameObject::DestroyImmediate(go);
    }
    EXPECT_EQ(looks.size(), TemplatePaths().size()) << "every guest looks different";
}

TEST_F(GuestContentTest, FaceAtlasHasADifferentFaceForEachShownExpression)
{
    auto atlas = Texture2D::LoadOrPlaceholder("Guests/Textures/Face");
    ASSERT_NE(atlas, Texture2D::Placeholder());
    ASSERT_EQ(atlas->wrapMode, TextureWrapMode::Repeat) << "Wink's offset of 1 wraps round";
    std::vector<std::vector<float>> cells;
    for (Expression e : {Expression::Sad, Expression::Idle, Expression::Happy, Expression::Wink})
    {
        Vector2 offset;
        ASSERT_TRUE(Guest::FaceOffset(e, offset));
        std::vector<float> alpha;
        float inked = 0;
        for (int y = 0; y < 16; ++y)
            for (int x = 0; x < 16; ++x)
            {
                // Samples the centres of a 16 by 16 grid laid over the face's quarter. With offset
                // 0 the first sample is at 0.015625 and the last at 0.484375, so neighbouring
                // faces are not touched.
                float u = offset.x + 0.5f * (x + 0.5f) / 16, v = offset.y + 0.5f * (y + 0.5f) / 16;
                // Taking off the whole part repeats the wrap-round by hand: Wink's first v of
                // 1.015625 becomes 0.015625.
                float a = atlas->GetPixelBilinear(u - std::floor(u), v - std::floor(v)).a;
                alpha.push_back(a);
                inked += a;
            }
        // The 256 alpha values have to add up to more than 10, about 4 percent coverage, so an
        // empty quarter fails.
        EXPECT_GT(inked, 10) << static_cast<int>(e);
        for (const auto& other : cells)
            EXPECT_NE(alpha, other) << static_cast<int>(e);
        cells.push_back(alpha);
    }
}

TEST_F(GuestContentTest, EmojiPicturesAndBubbleExist)
{
    for (const char* name : {"Sad", "Idle", "Happy", "Wink", "Shock", "Angery"})
    {
        // A missing picture comes back as a placeholder, so a null check alone would not notice
        // it.
        auto sprite = Sprite::LoadOrPlaceholder(std::string("SpritePrefab/Emoji/") + name);
        ASSERT_NE(sprite, nullptr);
        EXPECT_FALSE(sprite->isPlaceholder) << name;
    }
    EXPECT_FALSE(Sprite::LoadOrPlaceholder("SpritePrefab/GuestBubble")->isPlaceholder);
    EXPECT_EQ(Log::Count(LogLevel::Error), 0);
}

TEST_F(GuestContentTest, HoldingPosesReachOutAndEatingClipsShowTheEffects)
{
    GameObject* go = Prefab::Instantiate("GuestPrefab/Guest0", box->transform());
    ASSERT_NE(go, nullptr);
    Guest* g = go->GetComponent<Guest>();
    Transform* arm = go->transform()->Find("Body/ArmR");
    ASSERT_NE(arm, nullptr);
    // Taken before any clip plays, as the reference for all three poses.
    Quaternion rest = arm->localRotation();
    for (TargetFood food : {TargetFood::Popsicle, TargetFood::SnapperBake, TargetFood::McFlurry})
    {
        // The arm is read right after Play with no frame in between, so Play itself has to apply
        // the pose.
        g->anim->Play(Guest::EatStateName(food), 0, Guest::EatStateTime(food));
        EXPECT_GT(Quaternion::Angle(arm->localRotation(), rest), 45) << Guest::EatStateName(food);
        const AnimatorController::State* state =
            g->anim->controller()->layers[0].FindState(Guest::EatStateName(food));
        ASSERT_TRUE(state && state->clip);
        int shows = 0;
        for (const auto& e : state->clip->events)
        {
            shows += e.function == "ShowEatFood";
            // Event times are in seconds while EatStateTime is a fraction of the clip: 0.2 of a 2
            // second clip is 0.4 s. Eating resumes from the held pose, so an event before it would
            // be passed over.
            EXPECT_GT(e.time, Guest::EatStateTime(food) * state->clip->length) << "after the held pose";
        }
        EXPECT_GE(shows, 1);
    }
}
