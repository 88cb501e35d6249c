/*
 * Checks the mould and the sauce coat of the game scene: opening the lid, showing a failed
 * opening, loading a coat by mould name and cutting it at the height of g1. The mould tests choose
 * a level and run OnInit before they use the lid, whereas the coat tests store a model name and
 * call LoadSauce directly. Cuts are judged by the world heights of the resulting meshes. CoatCut
 * adds the pose that the cutting tests share.
 */
#include "StagingFixture.h"
#include "data/SavedProgress.h"
#include "desserts/MouldController.h"
#include "engine/mesh/MeshConversion.h"
#include "engine/mesh/MeshSplitter.h"
#include "engine/render/MeshFilter.h"
#include "engine/render/MeshRenderer.h"

using namespace stagingtest;
using engine::GameObject;
using engine::Vector3;

namespace
{
/// World heights of the vertices of an object's mesh.
std::pair<float, float> WorldHeightRange(GameObject* go)
{
    const auto& mesh = *go->GetComponent<engine::MeshFilter>()->sharedMesh;
    // The bounds start reversed so that the first vertex sets both. A mesh without vertices would
    // return them unchanged, with the low value above the high one.
    float lo = 1e9f, hi = -1e9f;
    for (Vector3 p : mesh.vertices())
    {
        float y = go->transform()->TransformPoint(p).y;
        lo = std::min(lo, y);
        hi = std::max(hi, y);
    }
    return {lo, hi};
}
} // namespace

TEST_F(StagingScene, TheLidOpensByAHundredAndTwentyDegreesAndCanBePlayedBack)
{
    UseLevel(TargetFood::Popsicle, 1);
    gs->OnInit();
    GameObject* lid = gs->GetMould()->lid;
    ExpectNear(lid->transform()->localEulerAngles(), {0, 0, 0});
    bool opened = false;
    engine::TweenHandle h = gs->OpenMouldBase([&] { opened = true; });
    ASSERT_TRUE(h.IsActive());
    // A finished tween is normally removed. Turning that off keeps it for playing back, and the id
    // is how PlayBackwards finds it.
    h.SetId(G::OpenMould).SetAutoKill(false);
    // The two checks put the end of the opening between 0.7 and 0.9 seconds.
    Seconds(0.7f);
    EXPECT_FALSE(opened);
    Seconds(0.2f);
    EXPECT_TRUE(opened);
    // Rotations are compared by the angle between them, because Euler angles read back for a turn
    // of -120 degrees may come as a different but equal triple.
    EXPECT_LT(
        engine::Quaternion::Angle(lid->transform()->localRotation(), engine::Quaternion::Euler({-120, 0, 0})),
        0.05f);
    // The closing of the mould plays the kept tween backwards.
    engine::Tween::PlayBackwards(G::OpenMould);
    Seconds(1.0f);
    EXPECT_LT(engine::Quaternion::Angle(lid->transform()->localRotation(), engine::Quaternion::identity()),
              0.05f);
}

TEST_F(StagingScene, OpeningWithoutAMouldIsRefused)
{
    UseLevel(TargetFood::McFlurry, 1);
    gs->OnInit();
    // The call must cope with both a missing lid and a null callback, and returns an inactive
    // handle.
    engine::TweenHandle h = gs->OpenMouldBase(nullptr);
    EXPECT_FALSE(h.IsActive());
    EXPECT_TRUE(engine::Log::Contains(engine::LogLevel::Error, "has no lid"));
}

TEST_F(StagingScene, FailedOpeningShowsTheFailViewAndStopsTheShake)
{
    UseLevel(TargetFood::Popsicle, 1);
    gs->OnInit();
    GameObject* shaker = Find("GameScene/MouldShakePos");
    // 40 loops of 0.075 seconds last 3 seconds, so both shakes are still running after one frame
    // and can only have stopped because OpenMouldFail ended them.
    engine::Tween::LocalMove(shaker->transform(), {-0.1f, 0, 0}, 0.075f)
        .SetLoops(40)
        .SetId(G::MouldShakePosition);
    engine::Tween::LocalRotate(shaker->transform(), {0, 0, -1}, 0.075f)
        .SetLoops(40)
        .SetId(G::MouldShakeRotate);
    Frames(1);
    gs->OpenMouldFail();
    EXPECT_TRUE(gs->isFail);
    EXPECT_FALSE(engine::Tween::IsTweening(G::MouldShakePosition));
    EXPECT_FALSE(engine::Tween::IsTweening(G::MouldShakeRotate));
    EXPECT_FALSE(Find("Canvas/TapPanel/targetFoodBg")->activeSelf());
    EXPECT_TRUE(Find("Canvas/TapPanel/failPanel")->activeSelf());
    EXPECT_TRUE(Find("Canvas/TapPanel/mask")->activeSelf());
    // The lid still swings open on a failure, just as it does on a success.
    Seconds(0.9f);
    EXPECT_LT(engine::Quaternion::Angle(gs->GetMould()->lid->transform()->localRotation(),
                                        engine::Quaternion::Euler({-120, 0, 0})),
              0.05f);
}

TEST_F(StagingScene, EveryPopsicleMouldHasAStickAndACoatTemplate)
{
    EXPECT_TRUE(engine::Prefab::Exists("StickPrefab/stick1"));
    for (int i = 1; i <= 10; ++i)
    {
        std::string name = "Model" + std::to_string(i);
        SCOPED_TRACE(name);
        ASSERT_TRUE(engine::Prefab::Exists("SaucePrefab/" + name));
        engine::PreferenceStore::SetString(G::GAME_MODEL_NAME, name);
        // LoadSauce keeps the old coat when a template is missing, so without this reset the coat
        // of the previous mould could pass for the new one.
        gs->sauce = nullptr;
        gs->LoadSauce();
        ASSERT_NE(gs->sauce, nullptr);
        EXPECT_EQ(gs->sauce->transform()->parent(), gs->popsiclePos->transform());
        ExpectNear(gs->sauce->transform()->localPosition(), {0, 0, 0});
        // Hidden until the dip shows it; closed so that cuts stay closed.
        EXPECT_FALSE(gs->sauce->GetComponent<engine::MeshRenderer>()->enabled());
        ASSERT_NE(gs->sauce->GetComponent<engine::MeshSplitter>(), nullptr);
        auto geometry =
            engine::MeshConversion::ToGeometry(*gs->sauce->GetComponent<engine::MeshFilter>()->sharedMesh);
        EXPECT_TRUE(geometry.IsClosed(1e-4f));
    }
    // The total is compared with loadErrors, not with zero, so errors already in that count do not
    // fail the test.
    EXPECT_EQ(engine::Log::Count(engine::LogLevel::Error), loadErrors);
}

TEST_F(StagingScene, AMissingCoatTemplateKeepsTheCoatItHad)
{
    engine::PreferenceStore::SetString(G::GAME_MODEL_NAME, "Model1");
    gs->LoadSauce();
    GameObject* first = gs->sauce;
    engine::PreferenceStore::SetString(G::GAME_MODEL_NAME, "NoSuchMould");
    gs->LoadSauce();
    // The old coat is given up only once a new template has been found.
    EXPECT_EQ(gs->sauce, first);
}

// Tests call HangOverTheBucket first; until then lineY is 0 and popsicle is null.
class CoatCut : public StagingScene
{
protected:
    /// The popsicle hanging over the bucket with the coat straddling the g1-g2 line.
    void HangOverTheBucket()
    {
        engine::PreferenceStore::SetString(G::GAME_MODEL_NAME, "Model1");
        gs->LoadSauce();
        ASSERT_NE(gs->sauce, nullptr);
        lineY = gs->g1->transform()->position().y;
        // The coat is a child of this anchor, so turning and moving the anchor after the load
        // carries the coat along.
        engine::Transform* anchor = gs->popsiclePos->transform();
        anchor->SetEulerAngles({0, 90, 90});
        anchor->SetPosition({gs->g1->transform()->position().x + 0.4f, lineY + 0.2f, 1.06f});
        popsicle = GameObject::Create("Popsicle", anchor);
    }
    float lineY = 0;
    GameObject* popsicle = nullptr;
};

TEST_F(CoatCut, TheCoatKeepsTheDippedPartAndTheRestGoesUnderTheGivenParent)
{
    HangOverTheBucket();
    auto [lo, hi] = WorldHeightRange(gs->sauce);
    // The cut can give two pieces only if the coat reaches both below and above the line.
    ASSERT_LT(lo, lineY);
    ASSERT_GT(hi, lineY);
    gs->CuiPiCutOff(popsicle);
    ASSERT_NE(gs->extraSauce, nullptr);
    EXPECT_EQ(gs->extraSauce->transform()->parent(), popsicle->transform());
    // The dipped part below the line stays in sauce and the part above it becomes extraSauce. The
    // small tolerance covers rounding at the cut.
    EXPECT_LE(WorldHeightRange(gs->sauce).second, lineY + 1e-3f);
    EXPECT_GE(WorldHeightRange(gs->extraSauce).first, lineY - 1e-3f);

    // Dipped deeper: the cut moves up the coat, which grows back from its whole shape.
    float keptTop = WorldHeightRange(gs->sauce).first;
    // Lowering the anchor by 0.3 moves the coat's lowest point, which keptTop holds, down by 0.3
    // while the cut stays at lineY. Had the second cut started from the shortened mesh, its top
    // would now lie at lineY - 0.3.
    gs->popsiclePos->transform()->SetPosition(gs->popsiclePos->transform()->position() - Vector3{0, 0.3f, 0});
    // A failed cut would clear a pointer to a piece being destroyed, so finding one afterwards
    // proves that a new piece was made.
    GameObject::Destroy(gs->extraSauce);
    gs->CuiPiCutOff(popsicle);
    ASSERT_NE(gs->extraSauce, nullptr);
    EXPECT_NEAR(WorldHeightRange(gs->sauce).first, keptTop - 0.3f, 1e-3f);
    EXPECT_NEAR(WorldHeightRange(gs->sauce).second, lineY, 1e-3f);
}

TEST_F(CoatCut, AFailedCutIsLoggedAndForgetsAPieceThatIsGoingAway)
{
    HangOverTheBucket();
    gs->CuiPiCutOff(popsicle);
    GameObject* piece = gs->extraSauce;
    ASSERT_NE(piece, nullptr);
    // A coat that cannot be split keeps the last piece...
    GameObject* bare = GameObject::Create("BareCoat");
    GameObject* coat = gs->sauce;
    gs->sauce = bare;
    // The object has a splitter but no mesh, which makes the cut fail.
    bare->AddComponent<engine::MeshSplitter>();
    gs->CuiPiCutOff(popsicle);
    EXPECT_TRUE(engine::Log::Contains(engine::LogLevel::Error, "no mesh to split"));
    EXPECT_EQ(gs->extraSauce, piece);
    // ...unless that piece is being destroyed: then there is none.
    GameObject::Destroy(piece);
    // Destruction is not immediate, so extraSauce still points at the piece here and the failed
    // cut itself has to clear it.
    gs->CuiPiCutOff(popsicle);
    EXPECT_EQ(gs->extraSauce, nullptr);
    Frames(1);
    // The real coat goes back into the scene before the fixture is torn down.
    gs->sauce = coat;
}
