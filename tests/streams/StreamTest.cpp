/*
 * Runs the cream machine, its streams and the spiral tube headlessly, in frames of 1/30 s. The
 * machine makes a falling stream for each press, lengthens the tube as its timer runs, and slides
 * over the tube's tip, at which the stream is then aimed. The spiral turns a list of radii into
 * way points, which the tube takes as its path. Most expected values are worked out from elapsed
 * frames, so a change of speed or frame time shows up here. Further cases cover circling streams,
 * the trail maker, and the shipped curves and level scene.
 */
#include "streams/Stream.h"

#include "engine/core/Prefab.h"
#include "engine/core/Time.h"
#include "engine/render/LineRenderer.h"
#include "engine/render/Material.h"
#include "engine/render/MeshFilter.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/ParticleSystem.h"
#include "streams/McEmitterSetting.h"
#include "streams/SpiralCream.h"
#include "streams/StreamMove.h"
#include "streams/TolmCurvedLine3D.h"
#include "streams/TrailMaker.h"
#include "support/HeadlessGameTest.h"

#include <cmath>
#include <fstream>
#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

using namespace engine;

namespace
{
// The fixture's spiral and tube are null until Machine() has run, so a test that reads them must
// call it first, even if it has no use for the machine itself.
class StreamTest : public sweet::test::HeadlessGameTest
{
protected:
    void SetUp() override
    {
        HeadlessGameTest::SetUp();
        MakeEngine();
        Frames(1); // a frame time to move by
    }

    /// A cream machine with three levers over a spiral cream, as the level scene has them.
    McEmitterSetting* Machine()
    {
        GameObject* cream = Prefab::Instantiate("ScenePrefab/ConeCream");
        EXPECT_NE(cream, nullptr);
        cream->transform()->SetPosition({0, 1, 0});
        spiral = cream->GetComponent<SpiralCream>();
        // The radii are set before any test reads the tube, so its length and tip already belong
        // to a full spiral.
        spiral->SetRadius({1, 0.1f});
        tube = spiral->GetCurvedLine();

        GameObject* go = GameObject::Create("McEmitterMachine");
        // The machine starts at x 3, well away from the cream at x 0, so that a slide to the tip
        // can be seen.
        go->transform()->SetPosition({3, 5, 0});
        auto* m = go->AddComponent<McEmitterSetting>();
        for (int i = 0; i < 3; ++i)
        {
            // Each lever gets an arm and a knob with a material of their own, so a colour that
            // reaches the wrong part or the wrong lever is noticed.
            GameObject* lever = GameObject::Create("Caokong" + std::to_string(i), go->transform());
            GameObject* arm = GameObject::Create("Lever", lever->transform());
            arm->AddComponent<MeshFilter>();
            arm->AddComponent<MeshRenderer>()->SetSharedMaterial(std::make_shared<Material>());
            GameObject* knob = GameObject::Create("Knob", lever->transform());
            knob->AddComponent<MeshFilter>();
            knob->AddComponent<MeshRenderer>()->SetSharedMaterial(std::make_shared<Material>());
            m->caokongs.push_back(lever);
        }
        m->spiralCream = spiral;
        return m;
    }
    static LineRenderer* Line(Stream* s) { return s->lineRenderer; }
    // The points are in the stream's own frame: the upper end reads zero although the machine
    // stands at (3, 5, 0).
    static Vector3 Point(Stream* s, int i) { return s->lineRenderer->GetPosition(i); }

    SpiralCream* spiral = nullptr;
    TolmCurvedLine3D* tube = nullptr;
};
} // namespace

// Follows one stream through its life: open, with only the lower end moving; released, with both
// ends falling; and dropped by the machine once both have reached the target.
TEST_F(StreamTest, AStreamRunsDownWhileOpenAndFallsAwayWhenReleased)
{
    McEmitterSetting* m = Machine();
    m->StartDispense();
    Stream* s = m->coneStream;
    ASSERT_NE(s, nullptr);
    EXPECT_EQ(s->gameObject()->name, "stream1");
    EXPECT_EQ(s->targetPoint, (Vector3{0, -2, 0}));
    // The first frames get the stream going, so the speed is measured between two later points: 3
    // frames at 3 units per second are 0.3 units.
    Frames(3);
    const float y0 = Point(s, Stream::END_INDEX).y;
    Frames(3);
    EXPECT_NEAR(Point(s, Stream::END_INDEX).y - y0, -3 * 3.0f / 30, 1e-4f) << "3 units per second down";
    EXPECT_EQ(Point(s, Stream::START_INDEX), Vector3::zero());

    // Released half way: the lower end keeps going, the upper end follows, both at 4.5 units per second.
    m->StopDispense();
    EXPECT_TRUE(m->IsDropping());
    s->StartDispense();
    EXPECT_FALSE(s->dispensing) << "a falling stream does not open again";
    const float lower = Point(s, Stream::END_INDEX).y, upper = Point(s, Stream::START_INDEX).y;
    Frames(1);
    EXPECT_NEAR(Point(s, Stream::END_INDEX).y - lower, -4.5f / 30, 1e-4f);
    EXPECT_NEAR(Point(s, Stream::START_INDEX).y - upper, -4.5f / 30, 1e-4f);

    int frames = 0;
    // The upper end has 2 units to fall at 4.5 per second, about 14 frames. The limit of 100 only
    // keeps a stream that never arrives from hanging the test.
    while (!(s->IsReachedStartIndex() && s->IsReachedEndIndex()) && frames < 100)
    {
        Frames(1);
        ++frames;
    }
    ASSERT_LT(frames, 100);
    EXPECT_EQ(m->coneStream, s) << "still there in the frame both ends arrive";
    // The machine lets go of the stream in this frame, so s is not read again afterwards.
    Frames(1);
    EXPECT_EQ(m->coneStream, nullptr) << "gone the first frame it starts on target";
    EXPECT_TRUE(m->LiveStreams().empty());
    EXPECT_FALSE(m->IsDropping());
    // With no stream left both questions answer false, so a caller cannot take a missing stream
    // for one that has arrived.
    EXPECT_FALSE(m->IsReachedEndIndex());
    EXPECT_FALSE(m->IsReachedStartIndex());
}

TEST_F(StreamTest, EachPressMakesAFreshStreamWhileTheOldOneFalls)
{
    McEmitterSetting* m = Machine();
    // No stream exists yet: the machine has to keep the colour and give it to the streams it makes
    // later.
    m->SetColor(Color{1, 0, 0, 1}, 0);
    m->StartDispense();
    Stream* first = m->coneStream;
    Frames(5);
    // There is no StopDispense in between. A second press must itself release the first stream, or
    // two would stay open at once.
    m->StartDispense();
    Stream* second = m->coneStream;
    ASSERT_NE(second, first);
    EXPECT_EQ(second->gameObject()->name, "stream2");
    EXPECT_EQ(second->transform()->parent(), m->transform());
    EXPECT_TRUE(first->IsDropping());
    EXPECT_TRUE(second->dispensing);
    EXPECT_EQ(second->mat->color(), (Color{1, 0, 0, 1}));
    EXPECT_EQ(m->LiveStreams().size(), 2u);
    // Two seconds are ample for the first stream to fall its 2 units. The second is still open and
    // so must remain.
    Frames(60);
    EXPECT_EQ(m->LiveStreams().size(), 1u) << "the first has fallen away";
    EXPECT_EQ(m->coneStream, second);
    m->SetColor(Color{0, 0, 1, 1}, 0.5f);
    // No frame has passed since SetColor, so the open stream is recoloured at once, whatever the
    // second argument.
    EXPECT_EQ(second->mat->color(), (Color{0, 0, 1, 1}));
}

TEST_F(StreamTest, TheRibbonTextureScrollsWithTime)
{
    GameObject* go = Prefab::Instantiate("EmitterPrefab/Stream");
    Stream* s = go->GetComponent<Stream>();
    Frames(1);
    // The offset comes from the running clock, not from the stream's own age: frames had already
    // passed before this stream was made.
    EXPECT_NEAR(s->mat->mainTextureOffset().x, -Time::time, 1e-5f);
    EXPECT_EQ(s->mat->mainTextureOffset().y, 0);
    // Horizontal scrolls the texture's y offset, while the default direction scrolls x.
    s->scrollDirection = ScrollDirection::Horizontal;
    s->scrollSpeed = 2;
    Frames(1);
    EXPECT_NEAR(s->mat->mainTextureOffset().y, -2 * Time::time, 1e-5f);
}

TEST_F(StreamTest, WithoutAStreamOrAValidLeverNothingMovesAndAnErrorIsLogged)
{
    McEmitterSetting* m = Machine();
    Vector3 before = m->transform()->position();
    struct Case
    {
        const char* name;
        std::function<void()> act;
        const char* message;
    };
    // The machine has three levers, 0 to 2, so 3 is one past the end and -1 is below the start. No
    // row may leave a lever chosen, because curCaokong is checked to be null after each of them.
    const std::vector<Case> cases{
        {"follow", [&] { m->FollowEndPosition(); }, "FollowEndPosition with no stream"},
        {"target",
         [&] {
             m->SetTargetPoint({1, 2, 3});
         },
         "SetTargetPoint with no stream"},
        {"rotate",
         [&] {
             m->RotateCaokong({30, 0, 0});
         },
         "no lever in use"},
        {"lever", [&] { m->SetCurCaoKong(3); }, "no lever 3"},
        {"negative", [&] { m->SetCurCaoKong(-1); }, "no lever -1"},
        {"colour",
         [&] {
             m->SetCaokongColor(7, Color{1, 0, 0, 1});
         },
         "no lever 7"},
    };
    for (const Case& c : cases)
    {
        // Cleared for each row, so that a message from an earlier row cannot satisfy this one.
        Log::Clear();
        c.act();
        EXPECT_TRUE(Log::Contains(LogLevel::Error, c.message)) << c.name;
        EXPECT_EQ(m->curCaokong, nullptr) << c.name;
    }
    EXPECT_EQ(m->transform()->position(), before);
    for (GameObject* lever : m->caokongs)
        EXPECT_EQ(lever->transform()->eulerAngles(), Vector3::zero());
}

TEST_F(StreamTest, LeversAreChosenTurnedAndColoured)
{
    McEmitterSetting* m = Machine();
    m->SetCurCaoKong(2);
    EXPECT_EQ(m->GetCurCaoKao(), m->caokongs[2]);
    m->RotateCaokong({40, 0, 0});
    EXPECT_NEAR(m->caokongs[2]->transform()->eulerAngles().x, 40, 1e-3f);
    EXPECT_EQ(m->caokongs[1]->transform()->eulerAngles(), Vector3::zero());
    // Colouring goes by index and not by the lever in use: lever 2 is chosen, yet lever 1 takes
    // the colour, and only on its knob.
    m->SetCaokongColor(1, Color{0, 1, 0, 1});
    auto* knob = m->caokongs[1]->transform()->Find("Knob")->gameObject()->GetComponent<MeshRenderer>();
    auto* arm = m->caokongs[1]->transform()->Find("Lever")->gameObject()->GetComponent<MeshRenderer>();
    EXPECT_EQ(knob->material()->GetColor("_Color"), (Color{0, 1, 0, 1}));
    EXPECT_EQ(arm->material()->GetColor("_Color"), Color::white());
}

TEST_F(StreamTest, TheCreamGrowsWithTheLaidTimeAndFollowsTheTip)
{
    McEmitterSetting* m = Machine();
    m->InitDuration({2.0f, 1.0f});
    EXPECT_FLOAT_EQ(m->GetDuration(), 3);
    const float full = tube->TotalDistance();
    ASSERT_GT(full, 1);

    // FollowCream adds the frame time before it uses the timer, so starting one frame short makes
    // it work with exactly the time wanted, here 0.
    m->timer = -Time::deltaTime; // the first step lays nothing
    m->FollowCream();
    // The length never starts at 0, because a max_length of 0 draws the whole tube instead of none
    // of it.
    EXPECT_FLOAT_EQ(tube->max_length, 0.02f);
    // 1.5 s of the 3 s total is half, so half of the tube's length is laid.
    m->timer = 1.5f - Time::deltaTime;
    m->FollowCream();
    EXPECT_NEAR(tube->max_length, full / 2, 1e-4f);
    EXPECT_FALSE(m->IsEndCream());
    m->DispenserGetReady(false); // the next step's move, over the tip just laid
    Vector3 tip = tube->EndPosition();
    EXPECT_NEAR(m->transform()->position().x, tip.x, 1e-5f);
    EXPECT_NEAR(m->transform()->position().z, tip.z, 1e-5f);
    EXPECT_FLOAT_EQ(m->transform()->position().y, 5) << "the machine only slides";

    m->StartDispense();
    m->FollowEndPosition();
    Stream* s = m->coneStream;
    // The target point is kept in the stream's own frame and has to be turned into world space
    // before it is compared with the tip.
    Vector3 aimed = s->transform()->TransformPoint(s->targetPoint);
    EXPECT_NEAR(Vector3::Distance(aimed, tube->EndPosition()), 0, 1e-4f);

    // The timer already stands at the full 3 s, and one more step takes it past the end.
    m->timer = 3.0f;
    m->FollowCream();
    EXPECT_TRUE(m->IsEndCream());
}

TEST_F(StreamTest, TheFirstMoveToTheTipTakesAThirdOfASecond)
{
    McEmitterSetting* m = Machine();
    Vector3 tip = tube->EndPosition();
    m->DispenserGetReady(true);
    // A third of a second is 10 frames: after 3 the machine is still on its way, and after 11 it
    // has arrived.
    Frames(3);
    EXPECT_GT(std::fabs(m->transform()->position().x - tip.x), 1e-3f);
    Frames(8);
    EXPECT_NEAR(m->transform()->position().x, tip.x, 1e-4f);
    EXPECT_NEAR(m->transform()->position().z, tip.z, 1e-4f);
}

TEST_F(StreamTest, TheEndCapShrinksAfterAWaitAndGrowsBackAtOnce)
{
    McEmitterSetting* m = Machine();
    tube->endCapLength = 0.32f;
    // With false the cap waits before it shrinks: nothing has changed at 0.27 s, it is part way at
    // 0.4 s and gone by 0.5 s.
    m->StartRoutine(m->SetValueLerp(0.32f, 0, false));
    Frames(8); // 0.27 s
    EXPECT_FLOAT_EQ(tube->endCapLength, 0.32f);
    Frames(4); // 0.4 s
    EXPECT_GT(tube->endCapLength, 0.0f);
    EXPECT_LT(tube->endCapLength, 0.32f);
    Frames(3); // 0.5 s
    EXPECT_FLOAT_EQ(tube->endCapLength, 0.0f);

    // With true there is no wait. The first frame already gives 0.32 * 0.0333 / 0.15, about 0.071,
    // and the fifth, at 0.167 s, must stop at 0.32 and not overshoot.
    m->StartRoutine(m->SetValueLerp(0, 0.32f, true));
    Frames(1);
    EXPECT_NEAR(tube->endCapLength, 0.32f * (1.0f / 30) / 0.15f, 1e-4f);
    Frames(4);
    EXPECT_FLOAT_EQ(tube->endCapLength, 0.32f) << "0.15 s later it is back";
}

TEST_F(StreamTest, TheSpiralFollowsItsRadiiTurnsAndHeight)
{
    GameObject* go = GameObject::Create("Spiral");
    go->AddComponent<TolmCurvedLine3D>()->auto_refresh_playmode = false;
    auto* sc = go->AddComponent<SpiralCream>();
    Frames(1);
    struct Case
    {
        std::vector<float> radii;
        float turns;
        size_t count;
        std::vector<std::pair<int, Vector2>> radiusAndHeight; // way point -> (radius, height)
    };
    // There are 5 way points a turn, and the radius changes only from turn to turn. In the first
    // row each turn moves 2/5 of the way from 1 to 0.1, giving 1, 0.64 and 0.28; a fourth turn
    // would pass the last radius, so 3 turns make 15 points. Height is the index over 5 * turns:
    // point 10 lies at 10/25 = 0.4.
    const std::vector<Case> cases{
        {{1, 0.1f},
         5,
         15,
         {{0, {1, 0}}, {3, {1, 0.12f}}, {5, {0.64f, 0.2f}}, {10, {0.28f, 0.4f}}, {14, {0.28f, 0.56f}}}},
        {{1, 0.5f, 0.2f},
         6,
         20,
         {{0, {1, 0}}, {5, {0.75f, 1.0f / 6}}, {10, {0.5f, 1.0f / 3}}, {15, {0.35f, 0.5f}}}},
    };
    for (const Case& c : cases)
    {
        // The turns are set first because SetRadius builds the way points from them.
        sc->turns = c.turns;
        sc->SetRadius(c.radii);
        ASSERT_EQ(sc->waypoints.size(), c.count);
        // No frame runs between the rows, so the old way points must leave the parent at once;
        // otherwise the second row would count 15 + 20 = 35 children.
        EXPECT_EQ(go->transform()->childCount(), static_cast<int>(c.count)) << "the old way points are gone";
        // The count can be had from the numbers alone, without building a spiral, and must agree
        // with what SetRadius builds.
        EXPECT_EQ(SpiralCream::CountWaypoints(static_cast<int>(c.radii.size()), 5, c.turns),
                  static_cast<long long>(c.count));
        for (auto [i, rh] : c.radiusAndHeight)
        {
            Vector3 p = sc->waypoints[static_cast<size_t>(i)]->localPosition();
            EXPECT_NEAR(std::hypot(p.x, p.z), rh.x, 1e-4f) << i;
            EXPECT_NEAR(p.y, rh.y, 1e-4f) << i;
        }
        EXPECT_EQ(sc->waypoints[7]->gameObject()->name, "Waypoint7");
        EXPECT_EQ(sc->scl->paths.size(), c.count);
        EXPECT_GT(sc->TotalDistance(), 0);
    }

    // One radius is no spiral: the last one stays.
    std::vector<Transform*> before = sc->waypoints;
    float length = sc->TotalDistance();
    Log::Clear();
    // The refused call must leave way points, tube path and length as they were, not half cleared.
    sc->SetRadius({0.5f});
    EXPECT_EQ(sc->waypoints, before);
    EXPECT_EQ(sc->scl->paths, before);
    EXPECT_FLOAT_EQ(sc->TotalDistance(), length);
    EXPECT_TRUE(Log::Contains(LogLevel::Error, "at least 2 radii"));
}

TEST_F(StreamTest, ANewColourStartsWhereTheCreamEnds)
{
    Machine();
    // The tube is laid to length 1 when the colours are given, so blue should begin there and
    // leave the cream before it red.
    tube->max_length = 1.0f;
    spiral->SetColor(Color{1, 0, 0, 1}, 0);
    spiral->SetColor(Color{0, 0, 1, 1}, 1.0f);
    // A length of 0 draws the whole tube, which brings both colours into the mesh.
    tube->max_length = 0;
    tube->Refresh();
    const auto& colors = tube->mesh->sharedMesh->colors();
    // R vertices make one ring, so index R is the second ring's first vertex and (RingCount - 1) *
    // R is the last ring's.
    const int R = tube->numberOfPoints + 1;
    EXPECT_EQ(colors[static_cast<size_t>(R)], (Color{1, 0, 0, 1}));
    EXPECT_EQ(colors[static_cast<size_t>((tube->RingCount() - 1) * R)], (Color{0, 0, 1, 1}));
}

TEST_F(StreamTest, EveryShippedCurveFitsTheTubesFixedBuffers)
{
    std::ifstream in(std::filesystem::path(SWEET_SOURCE_DIR) / "resources/data/game_data.json");
    nlohmann::json data = nlohmann::json::parse(in);
    ASSERT_FALSE(data["coneIceCreamCurves"].empty());
    for (const auto& curve : data["coneIceCreamCurves"])
    {
        GameObject* cream = Prefab::Instantiate("ScenePrefab/ConeCream");
        auto* sc = cream->GetComponent<SpiralCream>();
        TolmCurvedLine3D* t = sc->GetCurvedLine();
        // The end cap and vertex colours are pinned first, so that the buffers are measured with
        // the settings the shipped cream really has.
        ASSERT_FLOAT_EQ(t->endCapLength, 0.32f);
        ASSERT_TRUE(t->supportVertexColor);
        // The cut is lifted before the spiral is built, so that the largest mesh the curve can
        // give is the one measured.
        t->max_length = 0;
        sc->SetRadius(curve["curveDatas"].get<std::vector<float>>());
        SCOPED_TRACE(curve["id"].get<int>());
        EXPECT_EQ(t->RingCount() + 1, static_cast<int>(t->subpaths.size())) << "the whole tube is drawn";
        // The rings' vertices plus two more must fit the fixed maximum. The buffers keep their
        // full size for every curve, so a longer curve gets no extra room.
        EXPECT_LE((t->numberOfPoints + 1) * t->RingCount() + 2, TolmCurvedLine3D::MAX_VERTICE_NUM);
        EXPECT_EQ(t->vertices.size(), static_cast<size_t>(TolmCurvedLine3D::MAX_VERTICE_NUM));
        EXPECT_EQ(t->triangles.size(), static_cast<size_t>(TolmCurvedLine3D::MAX_TRIANFLE_NUM));
        GameObject::DestroyImmediate(cream);
    }
}

TEST_F(StreamTest, AStreamCanCircleACentre)
{
    GameObject* go = Prefab::Instantiate("EmitterPrefab/Stream");
    go->transform()->SetPosition({0, 4, 0});
    auto* move = go->AddComponent<StreamMove>();
    // Only x and z of the centre count: the stream stays at its own height of 4 although the
    // centre's y is 0.
    move->centerPoint = {2, 0, 1};
    Frames(3);
    EXPECT_EQ(move->stream, go->GetComponent<Stream>());
    EXPECT_EQ(go->transform()->position(), (Vector3{0, 4, 0})) << "still until started";
    move->StartMoving();
    Frames(15);
    Vector3 p = go->transform()->position();
    // The circle has radius 1, and angle 0 lies on the +z side of the centre.
    EXPECT_NEAR(p.x, 2 + std::sin(move->angle), 1e-4f);
    EXPECT_NEAR(p.z, 1 + std::cos(move->angle), 1e-4f);
    EXPECT_FLOAT_EQ(p.y, 4);
    // The angle is in radians and grows by 1 a second: 15 frames are 0.5 s.
    EXPECT_NEAR(move->angle, 0.5f, 1e-4f);
    move->StopMoving();
    Frames(3);
    EXPECT_EQ(go->transform()->position(), p);
}

TEST_F(StreamTest, TheTrailMakerTracesEntriesAndRefusesBadOnes)
{
    struct Case
    {
        const char* data;
        bool moves;
        const char* message;
    };
    // Entries are parted by semicolons, each giving seconds, radius and degrees per frame. The bad
    // rows are a zero time, a value that is no number, a missing field and empty text.
    for (const Case& c : {Case{"1,2,3;0.5,1,-10", true, nullptr}, Case{"0,2,3", false, "longer than 0"},
                          Case{"1,x,3", false, "is not seconds,radius,degrees"},
                          Case{"1,2", false, "is not seconds,radius,degrees"}, Case{"", false, "is not"}})
    {
        SCOPED_TRACE(c.data);
        Log::Clear();
        GameObject* pivot = GameObject::Create("Pivot");
        GameObject* point = GameObject::Create("Trail", pivot->transform());
        GameObject* host = GameObject::Create("Maker");
        auto* tube = host->AddComponent<TolmCurvedLine3D>();
        auto* tm = host->AddComponent<TrailMaker>();
        tm->trailParent = pivot->transform();
        tm->trail = point->transform();
        tm->tolmCurvedLine3D = tube;
        tm->data = c.data;
        Frames(1);
        tm->StartRoutine(tm->CreateCurve());
        // Halfway through the first entry of 1 s: 15 frames at 3 degrees make 45, and the point
        // has come in from radius 2 to about 1.
        Frames(15);
        if (c.moves)
        {
            EXPECT_NEAR(pivot->transform()->eulerAngles().y, 45, 1e-2f) << "3 degrees a frame";
            EXPECT_NEAR(point->transform()->localPosition().z, 2 - 2 * tm->timer, 1e-4f);
            EXPECT_NEAR(tube->max_length, tm->timer * 5, 1e-4f);
            Frames(16);
            // After 31 frames the first second is over and the second entry runs; its negative
            // degrees turn the trail in reverse.
            EXPECT_EQ(tm->curIndex, 1);
            EXPECT_TRUE(tm->isReverse);
            Frames(20);
            // An index equal to the number of entries means that the list is finished: 51 frames
            // are 1.7 s, more than the 1.5 s of both entries.
            EXPECT_EQ(tm->curIndex, 2) << "both entries run";
        }
        else
        {
            EXPECT_TRUE(Log::Contains(LogLevel::Error, c.message));
            // A bad entry must be refused before anything is touched, so the pivot, the point and
            // the tube all keep their starting values.
            EXPECT_EQ(pivot->transform()->eulerAngles(), Vector3::zero());
            EXPECT_EQ(point->transform()->localPosition(), Vector3::zero());
            EXPECT_EQ(tube->max_length, 0);
        }
    }
}

TEST_F(StreamTest, ASpiralBuiltBeforeItsObjectIsFirstShownKeepsItsWayPoints)
{
    // The level scene's cream starts hidden; it may be given its radii before it wakes.
    GameObject* go = GameObject::Create("HiddenCream");
    go->SetActive(false);
    auto* tube = go->AddComponent<TolmCurvedLine3D>();
    auto* sc = go->AddComponent<SpiralCream>();
    sc->SetRadius({1, 0.1f});
    ASSERT_EQ(sc->waypoints.size(), 15u);
    EXPECT_EQ(tube->paths.size(), 15u);
    // Waking must not build the spiral a second time or clear it: the counts stay at 15 and do not
    // become 30 or 0.
    go->SetActive(true);
    Frames(1);
    EXPECT_EQ(sc->waypoints.size(), 15u);
    EXPECT_EQ(tube->paths.size(), 15u);
    EXPECT_GT(sc->TotalDistance(), 1);
}

TEST_F(StreamTest, TheLevelScenesMachineIsWiredToItsLeversCreamAndDrips)
{
    GameObject* scene = Prefab::Instantiate("ScenePrefab/GameScene");
    ASSERT_NE(scene, nullptr);
    GameObject* machineGo = scene->transform()->Find("McEmitterMachine")->gameObject();
    auto* m = machineGo->GetComponent<McEmitterSetting>();
    ASSERT_NE(m, nullptr);
    ASSERT_EQ(m->caokongs.size(), 3u);
    // The order matters as well as the number, because levers are chosen and coloured by their
    // index in this list.
    for (int i = 0; i < 3; ++i)
        EXPECT_EQ(m->caokongs[static_cast<size_t>(i)]->name, "Caokong" + std::to_string(i));
    ASSERT_NE(m->spiralCream, nullptr);
    EXPECT_EQ(m->spiralCream->gameObject()->name, "ConeIceCreamGo");
    ASSERT_NE(m->waterDropsFx, nullptr);
    EXPECT_FALSE(m->waterDropsFx->gameObject()->activeSelf()) << "the drips show only while cream flows";
    // The template is a prefab name looked up when a stream is made, so a wrong name would
    // otherwise show only at the first press.
    EXPECT_TRUE(Prefab::Exists(m->streamTemplate));
    auto* tube = m->spiralCream->gameObject()->GetComponent<TolmCurvedLine3D>();
    ASSERT_NE(tube, nullptr);
    EXPECT_FLOAT_EQ(tube->endCapLength, 0.32f);
    // The cream starts as a sliver of 0.02 and not at 0, which would show the whole spiral before
    // any was poured.
    EXPECT_FLOAT_EQ(tube->max_length, 0.02f);
}
