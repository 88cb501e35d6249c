// The baked cake in the level scene: made from the saved choices, sliced along the camera's line of sight
// into the holder's children 1 (tail) and 2 (head), and the halves presented with the painted cut face.
#include "data/G.h"
#include "desserts/GameScene.h"
#include "engine/mesh/MeshSliceable.h"
#include "engine/render/Camera.h"
#include "engine/render/Material.h"
#include "engine/render/Mesh.h"
#include "engine/render/MeshFilter.h"
#include "engine/render/Renderer.h"
#include "engine/render/Texture2D.h"
#include "level/LevelSceneFixture.h"
#include "taiyaki/TaiyakiStages.h"

#include <algorithm>

using engine::GameObject;
using engine::Log;
using engine::LogLevel;
using engine::PreferenceStore;
using engine::Vector3;

namespace
{
// The parse is left to throw, so an absent or malformed fixture ends the test with an exception
// instead of passing an empty level list on.
nlohmann::json TaiyakiLevels()
{
    std::ifstream in(std::string(SWEET_SOURCE_DIR) + "/tests/e2e/taiyaki/fixtures/taiyaki_levels.json");
    return nlohmann::json::parse(in);
}

struct Bounds
{
    // Starts inside out, so the first vertex sets both corners. A mesh without vertices leaves lo
    // at 1e9 and hi at -1e9, which fails the nearness checks of the slice test.
    Vector3 lo{1e9f, 1e9f, 1e9f}, hi{-1e9f, -1e9f, -1e9f};
};
/// The bounds of an object's mesh in its own space (the halves keep the cake's placement).
Bounds MeshBounds(GameObject* go)
{
    Bounds b;
    auto* filter = go ? go->GetComponent<engine::MeshFilter>() : nullptr;
    // No object, no filter or no mesh gives the inside-out bounds rather than a crash.
    if (!filter || !filter->sharedMesh) return b;
    for (Vector3 p : filter->sharedMesh->vertices())
    {
        b.lo = Vector3::Min(b.lo, p);
        b.hi = Vector3::Max(b.hi, p);
    }
    return b;
}
} // namespace

class TaiyakiCake : public leveltest::LevelScene
{
protected:
    // The level is loaded before the choices are saved, and the cake is made only when a test
    // calls CreateSnapperBake, so a test can still overwrite a choice first. A failed ASSERT here
    // makes gtest skip the test body, which is why the tests use taiyaki() without checking it
    // again.
    void SetUp() override
    {
        LevelScene::SetUp();
        LoadToFirstTap(TaiyakiLevels());
        ASSERT_TRUE(gm()->IsMakeSnapperBake());
        ASSERT_NE(taiyaki(), nullptr);
        PreferenceStore::SetString(G::GAME_MODEL_NAME, "Model11");
        PreferenceStore::SetInt(G::GAME_MODEL_CUR_ID, 110);
        PreferenceStore::SetString(G::SNAPPER_BAKE_TASTE_OUT, "crust_classic");
        PreferenceStore::SetString(G::SNAPPER_BAKE_TASTE_IN, "filling_red_bean");
    }

    // Null when the running stages are of another type; SetUp asserts that they are not.
    TaiyakiStages* taiyaki() { return dynamic_cast<TaiyakiStages*>(&gm()->Stages()); }

    /// Makes the cake and stands it where the turn-out leaves it, with the camera where it looks from.
    GameObject* MakeCakeOnThePlate(Vector3 cameraEuler)
    {
        // The degree has to be set before the cake is made, because it picks the picture: degree 1
        // with Model11 gives Model11_1.
        taiyaki()->degree = 1;
        taiyaki()->CreateSnapperBake();
        GameObject* cake = gm()->curSnapperBake;
        // Null tells the caller that no cake was made, so callers assert on the result before
        // using it.
        if (!cake) return nullptr;
        engine::Transform* holder = gm()->snapperBakeParent->transform();
        // The holder is moved instead of the cake, which is its child and goes along. The camera
        // then stands 1.09 above the holder and 3.33 from it along z, and only its angles differ
        // between callers.
        holder->SetParent(nullptr, true);
        holder->SetPositionAndRotation({0, 11, 1.6f}, engine::Quaternion::identity());
        engine::Camera::main()->transform()->SetPosition({0, 12.09f, 4.93f});
        engine::Camera::main()->transform()->SetEulerAngles(cameraEuler);
        return cake;
    }
};

// Follows the saved choices into the finished cake: the crust gives the two batter colours, the
// model and degree give the picture, and crust and filling together give the colours of the cut
// face.
TEST_F(TaiyakiCake, TheCakeTakesTheBatterColoursTheDegreePictureAndAPaintedCutFace)
{
    GameObject* cake = MakeCakeOnThePlate({32, 180, 0});
    ASSERT_NE(cake, nullptr);
    EXPECT_EQ(cake->transform()->parent(), gm()->snapperBakeParent->transform());
    engine::Material* m = cake->GetComponent<engine::Renderer>()->material();
    EXPECT_EQ(m->GetColor("_Color"), engine::Color::FromBytes(0xE8, 0xA9, 0x4F, 0xFF));
    EXPECT_EQ(m->GetColor("_SColor"), engine::Color::FromBytes(0xB8, 0x74, 0x2E, 0xFF));
    EXPECT_EQ(m->mainTexture(),
              engine::Resources::Load<engine::Texture2D>("SpritePrefab/SnapperBakeDegree/Model11_1"));
    EXPECT_EQ(m->GetTexture("_BumpMap"),
              engine::Resources::Load<engine::Texture2D>("SpritePrefab/SnapperBakeDegree/Model11_Normal"));
    // The default of -1 keeps an index that was never saved from passing as 0.
    EXPECT_EQ(PreferenceStore::GetInt(G::FOOD_PROCEPURAL_INDEX, -1), 0);
    auto face = taiyaki()->cutFaceTexture;
    ASSERT_NE(face, nullptr);
    // The map's middle is filling, its rim crust: the filling's and the crust's section colours.
    engine::Color32 middle =
        face->GetPixels32()[(static_cast<size_t>(face->height()) / 2 * face->width()) + (face->width() / 2)];
    // Same middle row, but column 8 instead of the middle column: close enough to the left edge to
    // land in the crust.
    engine::Color32 rim = face->GetPixels32()[(static_cast<size_t>(face->height()) / 2 * face->width()) + 8];
    EXPECT_EQ(middle, engine::Color32::From(engine::Color::FromBytes(0x7A, 0x2E, 0x2A, 0xFF)));
    EXPECT_EQ(rim, engine::Color32::From(engine::Color::FromBytes(0xF7, 0xDF, 0xA8, 0xFF)));
    EXPECT_EQ(Log::Count(LogLevel::Error), 0);
}

// Cuts the same cake from two camera headings and tells from the bounds of the halves which way
// the cut ran. The fish lies along x, so a camera turned to 180 parts head from tail and one
// turned to 90 splits it lengthwise.
TEST_F(TaiyakiCake, TheSliceFollowsTheCameraAndTheHalfNamedHeadIsTheHeadEnd)
{
    struct Case
    {
        const char* name;
        Vector3 cameraEuler;
        bool isAcrossTheLength; // the cut runs across the fish's length (head from tail)
    };
    for (Case c : {Case{"looking down the counter", {32, 180, 0}, true},
                   Case{"looking along the fish", {32, 90, 0}, false}})
    {
        SCOPED_TRACE(c.name);
        GameObject* cake = MakeCakeOnThePlate(c.cameraEuler);
        ASSERT_NE(cake, nullptr);
        // Measured before the slice, as the reference both halves are held against.
        Bounds whole = MeshBounds(cake);
        // The id keeps counting from one case to the next, so the test checks the step of one and
        // not a fixed value.
        int slices = gm()->_sliceId;
        gm()->SliceSnapperBake();
        EXPECT_EQ(gm()->_sliceId, slices + 1);
        engine::Transform* holder = gm()->snapperBakeParent->transform();
        // The cake itself and its two halves; with fewer children there is nothing to present as
        // head and tail.
        ASSERT_EQ(holder->childCount(), 3);
        // Has to come after the slice and before the halves are read: curSnapperHead and
        // curSnapperTail are looked at only once the halves are presented.
        taiyaki()->ShowSnapperBake(taiyaki()->cutFaceTexture);
        GameObject* head = gm()->curSnapperHead;
        GameObject* tail = gm()->curSnapperTail;
        ASSERT_TRUE(head && tail);
        EXPECT_EQ(head->name, "Head");
        EXPECT_EQ(tail->name, "Tail");
        EXPECT_EQ(head->transform()->parent(), tail->transform()->parent());
        Bounds h = MeshBounds(head), t = MeshBounds(tail);
        if (c.isAcrossTheLength)
        {
            // The head end (the round one, at -x of the fish) is in the half named Head; the fin in Tail.
            EXPECT_NEAR(h.lo.x, whole.lo.x, 1e-3f);
            // The cut passes through x = 0, so the head may reach at most 0.001 past it and the
            // tail, below, may start at most 0.001 before it.
            EXPECT_LE(h.hi.x, 1e-3f);
            EXPECT_NEAR(t.hi.x, whole.hi.x, 1e-3f);
            EXPECT_GE(t.lo.x, -1e-3f);
        }
        else
        {
            // Seen along the fish the cut runs down its length: each half keeps both ends.
            for (const Bounds* b : {&h, &t})
            {
                EXPECT_NEAR(b->lo.x, whole.lo.x, 1e-3f);
                EXPECT_NEAR(b->hi.x, whole.hi.x, 1e-3f);
            }
            // Which half lies on which side of z = 0 is left open, so the smaller of the two upper
            // ends is tested: one half must stay on the low side.
            EXPECT_LE(std::min(h.hi.z, t.hi.z), 1e-3f);
        }
        for (GameObject* half : {head, tail})
        {
            auto* r = half->GetComponent<engine::Renderer>();
            // Slot 0 is the baked skin and slot 1 the face the cut opened, so each half needs
            // exactly two materials.
            ASSERT_EQ(r->sharedMaterials().size(), 2u);
            EXPECT_EQ(r->sharedMaterials()[1]->mainTexture(), taiyaki()->cutFaceTexture);
        }
        EXPECT_FLOAT_EQ(taiyaki()->sliceClipLength, 1.2f);
        // Next case: a fresh cake in a fresh holder.
        GameObject::DestroyImmediate(taiyaki()->halvesParent);
        GameObject::DestroyImmediate(cake);
        // Cleared so that the next case cannot pass its head and tail assertion on pointers left
        // over from this one.
        gm()->curSnapperHead = gm()->curSnapperTail = nullptr;
    }
    EXPECT_EQ(Log::Count(LogLevel::Error), 0);
}

// Breaks one saved choice at a time and checks that making the cake logs the fault, and that
// slicing and presenting afterwards still run through. The errors are fragments to be found in the
// log; further errors do not fail the case.
TEST_F(TaiyakiCake, BadChoicesAndMissingContentAreLoggedAndTheCakeIsHandedOverWhole)
{
    struct Case
    {
        const char* name;
        const char* model;
        int modelId;
        const char* batter;
        std::vector<std::string> errors;
        int section;
    };
    // The first message carries both taste names although only the crust is unknown. In the last
    // case the map's name is built from the model's number and the section type: Model99 with type
    // 0 looks for 99_0.
    const Case cases[] = {
        {"a taste name with no record",
         "Model11",
         110,
         "crust_unknown",
         {"这个外皮crust_unknown或内陷口味filling_red_bean的颜色缺失"},
         0},
        {"no model record for the saved id", "Model12", 999, "crust_classic", {"999"}, 0},
        {"no template for the model",
         "Model99",
         110,
         "crust_classic",
         {"SnapperBakePrefab/Model99", "SnapperBakePrefab/Textures/99_0"},
         0},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        // Without this an error logged by an earlier case could satisfy the search below.
        Log::Clear();
        PreferenceStore::SetString(G::GAME_MODEL_NAME, c.model);
        PreferenceStore::SetInt(G::GAME_MODEL_CUR_ID, c.modelId);
        PreferenceStore::SetString(G::SNAPPER_BAKE_TASTE_OUT, c.batter);
        // Emptied first, so that a cake found later can only come from this case.
        gm()->curSnapperBake = nullptr;
        taiyaki()->degree = 0;
        taiyaki()->CreateSnapperBake();
        for (const std::string& e : c.errors)
            EXPECT_TRUE(Log::Contains(LogLevel::Error, e)) << e;
        EXPECT_EQ(PreferenceStore::GetInt(G::FOOD_PROCEPURAL_INDEX, -1), c.section);
        // Whatever went missing, the slice and the presentation still hand the cake over.
        gm()->SliceSnapperBake();
        // There may be no cake at all, or one without a sliceable; both pass. Only a cake that
        // does have a sliceable must have been cut.
        GameObject* cake = gm()->curSnapperBake;
        auto* sliceable = cake ? cake->GetComponent<engine::MeshSliceable>() : nullptr;
        EXPECT_TRUE(!sliceable || sliceable->isSliced());
        taiyaki()->ShowSnapperBake(taiyaki()->cutFaceTexture);
        // Zero is allowed, as it is the length for a cake that was not cut.
        EXPECT_GE(taiyaki()->sliceClipLength, 0.0f);
        if (GameObject* halves = taiyaki()->halvesParent) GameObject::DestroyImmediate(halves);
        if (GameObject* cake = gm()->curSnapperBake) GameObject::DestroyImmediate(cake);
        taiyaki()->halvesParent = nullptr;
        gm()->curSnapperHead = gm()->curSnapperTail = nullptr;
    }
}

// Takes the sliceable off a good cake, so the slice has nothing to work on: the cake must stay
// visible, no head may appear and the clip length must be 0.
TEST_F(TaiyakiCake, ACakeThatCannotBeCutIsLoggedAndStaysWhole)
{
    GameObject* cake = MakeCakeOnThePlate({32, 180, 0});
    ASSERT_NE(cake, nullptr);
    GameObject::Destroy(cake->GetComponent<engine::MeshSliceable>());
    // Destroy takes effect with the frame, unlike DestroyImmediate, so one frame has to pass
    // before the slice or the component would still be found.
    Frames(1);
    gm()->SliceSnapperBake();
    taiyaki()->ShowSnapperBake(taiyaki()->cutFaceTexture);
    EXPECT_TRUE(Log::Contains(LogLevel::Error, "the cake stays whole"));
    EXPECT_TRUE(cake->activeSelf());
    EXPECT_EQ(gm()->curSnapperHead, nullptr);
    EXPECT_FLOAT_EQ(taiyaki()->sliceClipLength, 0.0f);
}
