/*
 * Steps real tweens through an engine and checks where values stand part-way and at the end, which
 * callbacks ran and which handles are still live. A typical test makes a Transform, starts a tween
 * through Tween's static calls, keeps the TweenHandle if it needs control, then advances time with
 * Seconds or Frames. Between those steps, values change only through immediate calls such as Goto,
 * Complete and Rewind. Part-way values are compared with a tolerance, while end values are mostly
 * compared exactly. The arithmetic rests on 30 steps a second, so 0.5 s is 15 frames.
 */
#include "TweenFixture.h"
#include "engine/core/Component.h"
#include "engine/core/Maths.h"
#include "engine/core/Quaternion.h"
#include "engine/core/Random.h"
#include "engine/core/Routine.h"
#include "engine/tween/TweenManager.h"

#include <cmath>
#include <string>
#include <vector>

using namespace engine;

namespace
{
float AngleBetween(Quaternion a, Quaternion b)
{
    return Quaternion::Angle(a, b);
}

// Adds nothing to the fixture; gtest takes the suite name from this class.
class TweenTest : public TweenFixture
{
};

/// Routines awaiting tweens, recording the frame each resumed on.
class Waiter : public Component
{
public:
    // Stays -1 until the routine gets past its await, so a test can tell "still waiting" from any
    // real frame number.
    int resumedFrame = -1;
    Vector3 seenAtResume;
    // The handle is taken by value, so it is kept in the coroutine's own frame and a temporary may
    // be passed in. Pass null for watched when only the resume frame matters.
    Routine Await(TweenHandle tween, Transform* watched)
    {
        co_await tween;
        resumedFrame = Time::frameCount;
        // Read at the moment of resuming, which shows whether the tween had already written its
        // last value by then.
        if (watched) seenAtResume = watched->localPosition();
    }
};
} // namespace

TEST_F(TweenTest, MoveEndsExactlyOnItsTargetAndDiesThere)
{
    Transform* t = Make("cube", {1, 1, 1});
    TweenHandle h = Tween::LocalMove(t, {3, -1, 5}, 1.0f).SetEase(Ease::Linear);
    EXPECT_TRUE(h.IsActive());
    EXPECT_EQ(Tween::ActiveCount(), 1);
    Seconds(0.5f);
    // Half of the linear way from (1, 1, 1) to (3, -1, 5).
    ExpectNear(t->localPosition(), {2, 0, 3});
    EXPECT_NEAR(h.Elapsed(), 0.5f, 1e-4f);
    Seconds(0.5f);
    // Compared with ==, not a tolerance: the last step has to land on the target itself, with no
    // rounding left over from adding up 30 frame times.
    EXPECT_EQ(t->localPosition(), Vector3(3, -1, 5));
    EXPECT_FALSE(h.IsActive());
    EXPECT_EQ(Tween::ActiveCount(), 0);
    // A dead handle answers as dead and its calls do nothing.
    h.SetEase(Ease::InQuad).Complete().Restart().PlayBackwards();
    h.Kill(true);
    EXPECT_FALSE(h.IsPlaying());
    EXPECT_EQ(h.Duration(), 0.0f);
    EXPECT_EQ(t->localPosition(), Vector3(3, -1, 5));
}

TEST_F(TweenTest, WithoutAnEaseTheDefaultEaseIsUsed)
{
    Transform* a = Make("a");
    Transform* b = Make("b");
    Tween::MoveX(a, 4.0f, 1.0f);
    // Changed after a's tween exists but before any frame runs. The tween on a must still use
    // OutQuad, so the default is picked up when a tween is made, not when it first moves.
    Tween::defaultEase = Ease::InCubic;
    Tween::MoveX(b, 4.0f, 1.0f);
    Seconds(0.5f);
    EXPECT_NEAR(a->position().x, 4.0f * 0.75f, 1e-4f);  // OutQuad
    EXPECT_NEAR(b->position().x, 4.0f * 0.125f, 1e-4f); // InCubic
}

TEST_F(TweenTest, RelativeEndIsTakenFromTheStartAfterTheDelay)
{
    Transform* t = Make("cube", {1, 2, 3});
    Tween::Move(t, {1, 0, -1}, 1.0f).SetRelative().SetDelay(0.5f).SetEase(Ease::Linear);
    Seconds(0.2f);
    t->SetPosition({5, 5, 5}); // moved by something else during the delay
    // 6 frames have passed, and these 24 bring the total to 30: 15 of delay and 15 of movement.
    // Since the start is read after the delay, the tween runs from (5, 5, 5) to (6, 5, 4) and is
    // now half-way. A start read at creation would give (1.5, 2, 2.5) here.
    Seconds(0.3f + 0.5f);
    ExpectNear(t->position(), {5.5f, 5, 4.5f});
    Seconds(0.5f);
    EXPECT_EQ(t->position(), Vector3(6, 5, 4));
}

// Three tweens share one Transform at the same time. If an axis tween wrote the whole vector from
// its own stored start, it would undo the others' progress, and the final values would not all
// hold.
TEST_F(TweenTest, AxisTweensLeaveTheOtherAxesToOthers)
{
    Transform* t = Make("cube");
    Tween::LocalMoveX(t, 2.0f, 0.5f);
    Tween::LocalMoveY(t, -1.0f, 1.0f).SetRelative();
    Tween::ScaleZ(t, 3.0f, 0.5f);
    Seconds(1.0f);
    EXPECT_EQ(t->localPosition(), Vector3(2, -1, 0));
    EXPECT_EQ(t->localScale(), Vector3(1, 1, 3));
}

TEST_F(TweenTest, FromPlaysFromTheGivenValueToTheCurrentOne)
{
    Transform* t = Make("cube", {1, 0, 0});
    Tween::LocalMove(t, {3, 0, 0}, 1.0f).From().SetEase(Ease::Linear);
    Frames(1);
    // The tween starts at 3 and heads for the current value 1, covering 2 units in 30 frames, so
    // one frame takes off 2/30.
    EXPECT_NEAR(t->localPosition().x, 3.0f - 2.0f / 30.0f, 1e-4f);
    Seconds(1.0f);
    EXPECT_EQ(t->localPosition(), Vector3(1, 0, 0));
    // From with relative: from current + given.
    Tween::ScaleX(t, 2.0f, 0.5f).From().SetRelative().SetEase(Ease::Linear);
    Frames(1);
    // The scale is 1, so the relative start is 1 + 2 = 3 and the end is 1. Over 15 frames that is
    // 2/15 a frame.
    EXPECT_NEAR(t->localScale().x, 3.0f - 2.0f / 15.0f, 1e-4f);
    Seconds(0.5f);
    EXPECT_EQ(t->localScale().x, 1.0f);
}

// Each row runs rounds of 0.5 s, or 15 frames, from x = 1 to 3. After 21 frames the second round
// is 6/15 = 0.4 done: Restart gives 1 + 0.8, Yoyo is on its way back at 3 - 0.8, and Incremental
// carries on from 3 to 3 + 0.8. Three incremental rounds end at 1 + 3 * 2 = 7.
TEST_F(TweenTest, LoopsEndOnExactValues)
{
    struct Case
    {
        const char* name;
        int loops;
        LoopType type;
        float end;        // x after all rounds, start 1, target 3
        float afterSeven; // x after 0.7 s, 1.4 rounds (linear)
    };
    const Case cases[] = {
        {"restart x3", 3, LoopType::Restart, 3.0f, 1.8f},
        {"yoyo x2", 2, LoopType::Yoyo, 1.0f, 2.2f},
        {"yoyo x3", 3, LoopType::Yoyo, 3.0f, 2.2f},
        {"incremental x3", 3, LoopType::Incremental, 7.0f, 3.8f},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        Transform* t = Make(c.name, {1, 0, 0});
        int steps = 0, completes = 0;
        // The callbacks refer to counters local to this pass of the loop, so the tween has to
        // finish before the pass ends. The waits below see to that.
        Tween::LocalMoveX(t, 3.0f, 0.5f)
            .SetLoops(c.loops, c.type)
            .SetEase(Ease::Linear)
            .OnStepComplete([&] { ++steps; })
            .OnComplete([&] { ++completes; });
        Seconds(0.7f);
        EXPECT_NEAR(t->localPosition().x, c.afterSeven, 1e-4f);
        // Brings the total to exactly the length of all rounds: for three loops, 21 + 24 = 45
        // frames.
        Seconds(0.5f * static_cast<float>(c.loops) - 0.7f);
        EXPECT_EQ(t->localPosition().x, c.end);
        EXPECT_EQ(steps, c.loops);
        EXPECT_EQ(completes, 1);
        // Extra time after the end must neither move the value nor start another round.
        Seconds(0.5f);
        EXPECT_EQ(t->localPosition().x, c.end);
    }
}

TEST_F(TweenTest, EndlessLoopsKeepGoing)
{
    Transform* t = Make("cube");
    TweenHandle h = Tween::LocalMoveY(t, 1.0f, 0.5f).SetLoops(-1, LoopType::Yoyo).SetEase(Ease::Linear);
    Seconds(10.2f);
    EXPECT_TRUE(h.IsPlaying());
    // 10.2 s is 306 frames: 20 full rounds and 6 frames of the next. After an even number of yoyo
    // rounds the motion is forwards again, so y is 6/15 = 0.4.
    EXPECT_EQ(h.CompletedLoops(), 20);
    EXPECT_NEAR(t->localPosition().y, 0.4f, 1e-3f);
    EXPECT_TRUE(std::isinf(h.Duration(true)));
}

TEST_F(TweenTest, RotateModes)
{
    // Fast takes the short way: 270 about y is a quarter turn backwards.
    Transform* fast = Make("fast");
    Tween::Rotate(fast, {0, 270, 0}, 1.0f).SetEase(Ease::Linear);
    Seconds(0.5f);
    // The short way from 0 to 270 is -90, so half-way is -45, which reads back as 315.
    EXPECT_NEAR(fast->eulerAngles().y, 315.0f, 0.05f);
    Seconds(0.5f);
    EXPECT_LT(AngleBetween(fast->rotation(), Quaternion::Euler(0, 270, 0)), 0.01f);

    // Beyond 360 interpolates the angles: 720 turns twice.
    Transform* spin = Make("spin");
    Tween::LocalRotate(spin, {0, 720, 0}, 1.0f, RotateMode::FastBeyond360).SetEase(Ease::Linear);
    // Euler angles wrap at 360, so the end pose alone cannot tell two turns from none. Adding up
    // the change per frame can: at 720 / 30 = 24 degrees a frame, DeltaAngle has no doubt about
    // the direction.
    float turned = 0.0f, last = 0.0f;
    for (int i = 0; i < 30; ++i)
    {
        Frames(1);
        float y = spin->localEulerAngles().y;
        turned += Maths::DeltaAngle(last, y);
        last = y;
    }
    EXPECT_NEAR(turned, 720.0f, 0.1f);

    // The lid: relative -120 about x, locally.
    Transform* lid = Make("lid");
    Tween::LocalRotate(lid, {-120, 0, 0}, 0.8f).SetRelative();
    // The flip: relative 270 beyond 360 goes the long way.
    Transform* cake = Make("cake");
    cake->SetLocalEulerAngles({70, 0, 0});
    Tween::LocalRotate(cake, {270, 0, 0}, 1.0f, RotateMode::FastBeyond360)
        .SetRelative()
        .SetEase(Ease::Linear);
    // The cake is half-way, at 70 + 270 / 2 = 205 degrees. The short way would have taken it
    // backwards by 45 instead. The lid needs 24 frames and is checked after the next wait.
    Seconds(0.5f);
    EXPECT_LT(AngleBetween(cake->localRotation(), Quaternion::Euler(70 + 135, 0, 0)), 0.05f);
    Seconds(0.5f);
    EXPECT_LT(AngleBetween(lid->localRotation(), Quaternion::Euler(-120, 0, 0)), 0.01f);
    EXPECT_LT(AngleBetween(cake->localRotation(), Quaternion::Euler(340, 0, 0)), 0.01f);

    // Axis-add modes turn about the object's own axes or the world's.
    Quaternion start = Quaternion::Euler(0, 90, 0);
    Transform* local = Make("local");
    Transform* world = Make("world");
    // Both begin with the same quarter turn about y, so the order of multiplication matters: the
    // local turn goes on the right of start, the world turn on the left.
    local->SetRotation(start);
    world->SetRotation(start);
    Tween::Rotate(local, {90, 0, 0}, 0.5f, RotateMode::LocalAxisAdd);
    Tween::Rotate(world, {90, 0, 0}, 0.5f, RotateMode::WorldAxisAdd);
    Seconds(0.5f);
    EXPECT_LT(AngleBetween(local->rotation(), start * Quaternion::Euler(90, 0, 0)), 0.01f);
    EXPECT_LT(AngleBetween(world->rotation(), Quaternion::Euler(90, 0, 0) * start), 0.01f);
    // Makes sure the two results really differ; otherwise the two checks above could pass with
    // both modes doing the same.
    EXPECT_GT(AngleBetween(local->rotation(), world->rotation()), 45.0f);

    // To a quaternion, in world space under a turned parent.
    Transform* parent = Make("parent");
    // With the parent turned, writing the goal as a local rotation would leave the child 45
    // degrees off in world space.
    parent->SetEulerAngles({0, 0, 45});
    Transform* child = GameObject::Create("child", parent)->transform();
    Quaternion goal = Quaternion::Euler(10, 20, 30);
    Tween::RotateQuaternion(child, goal, 0.5f);
    Seconds(0.5f);
    EXPECT_LT(AngleBetween(child->rotation(), goal), 0.01f);
}

TEST_F(TweenTest, TimeScaleZeroStopsScaledTweensOnly)
{
    Transform* scaled = Make("scaled");
    Transform* real = Make("real");
    Tween::LocalMoveX(scaled, 1.0f, 1.0f).SetEase(Ease::Linear);
    // SetUpdate(true) puts this tween on real time, so it ignores timeScale.
    Tween::LocalMoveX(real, 1.0f, 1.0f).SetEase(Ease::Linear).SetUpdate(true);
    int calls = 0;
    Tween::DelayedCall(0.1f, [&] { ++calls; });
    Seconds(0.2f);
    Time::timeScale = 0.0f;
    Seconds(0.4f);
    // The scaled tween gains 0.2 s at full speed and nothing while stopped. The later 0.4 s at
    // half speed adds another 0.2, for 0.4 in all. The real-time one gets 0.2 + 0.4 + 0.4 = 1.
    EXPECT_NEAR(scaled->localPosition().x, 0.2f, 1e-4f);
    EXPECT_NEAR(real->localPosition().x, 0.6f, 1e-4f);
    Time::timeScale = 0.5f;
    Seconds(0.4f);
    EXPECT_NEAR(scaled->localPosition().x, 0.4f, 1e-4f);
    EXPECT_NEAR(real->localPosition().x, 1.0f, 1e-4f);
    EXPECT_EQ(calls, 1);
}

TEST_F(TweenTest, DelaysAndDelayedCallsWaitOnTheTweenClock)
{
    std::vector<int> frames;
    // Callbacks record the frame number rather than a flag, so being one frame early or late shows
    // up.
    Tween::DelayedCall(0.5f, [&] { frames.push_back(Time::frameCount); });
    Transform* t = Make("cube");
    int startFrame = -1;
    Tween::LocalMoveX(t, 1.0f, 0.5f).SetDelay(0.5f).OnStart([&] { startFrame = Time::frameCount; });
    Seconds(0.4f);
    EXPECT_EQ(t->localPosition().x, 0.0f);
    Seconds(0.6f);
    ASSERT_EQ(frames.size(), 1u);
    EXPECT_EQ(frames[0], 15);
    // OnStart runs when the delay is over, not when the tween is made. Both clocks reach 0.5 s on
    // frame 15.
    EXPECT_EQ(startFrame, 15);
    EXPECT_EQ(t->localPosition().x, 1.0f);
}

TEST_F(TweenTest, AutoKillOffKeepsACompletedTweenToPlayBackwards)
{
    Transform* t = Make("holder", {0, 1, 0});
    int completes = 0, rewinds = 0;
    TweenHandle h = Tween::LocalMove(t, {2, 1, 0}, 0.3f)
                        .SetAutoKill(false)
                        .OnComplete([&] { ++completes; })
                        .OnRewind([&] { ++rewinds; });
    // Well past the 9 frames the tween needs, so it has completed and been idle for a while. With
    // auto-kill off its handle must remain usable.
    Seconds(1.0f);
    EXPECT_TRUE(h.IsActive());
    EXPECT_TRUE(h.IsComplete());
    EXPECT_FALSE(h.IsPlaying());
    EXPECT_EQ(completes, 1);
    h.PlayBackwards();
    // 3 of the 9 frames back: somewhere between the ends. The exact value depends on the default
    // ease, so just the range is checked.
    Seconds(0.1f);
    EXPECT_GT(t->localPosition().x, 0.0f);
    EXPECT_LT(t->localPosition().x, 2.0f);
    Seconds(0.2f);
    EXPECT_EQ(t->localPosition(), Vector3(0, 1, 0));
    EXPECT_TRUE(h.IsActive());
    // Arriving back at the start counts as a rewind, not as a completion, and leaves the tween
    // alive to be played forward again.
    EXPECT_EQ(rewinds, 1);
    h.PlayForward();
    Seconds(0.3f);
    EXPECT_EQ(t->localPosition(), Vector3(2, 1, 0));
    EXPECT_EQ(completes, 2);
}

TEST_F(TweenTest, ControlCalls)
{
    Transform* t = Make("cube");
    // Auto-kill is off because Complete is followed by Rewind and Restart on the same handle,
    // which a dead handle would ignore.
    TweenHandle h = Tween::LocalMoveX(t, 10.0f, 1.0f).SetEase(Ease::Linear).SetAutoKill(false);
    // Jumps at once, with no frame stepped: 0.2 s of a linear 1 s move to 10 is 2.
    h.Goto(0.2f);
    EXPECT_NEAR(t->localPosition().x, 2.0f, 1e-4f);
    EXPECT_FALSE(h.IsPlaying());
    Seconds(0.5f);
    EXPECT_NEAR(t->localPosition().x, 2.0f, 1e-4f); // Goto pauses
    h.Play();
    Seconds(0.3f);
    EXPECT_NEAR(t->localPosition().x, 5.0f, 1e-4f);
    h.Pause();
    Seconds(0.2f);
    EXPECT_NEAR(t->localPosition().x, 5.0f, 1e-4f);
    h.Complete();
    EXPECT_EQ(t->localPosition().x, 10.0f);
    EXPECT_TRUE(h.IsComplete());
    h.Rewind();
    EXPECT_EQ(t->localPosition().x, 0.0f);
    // Rewind goes to the start and stays paused, whereas Restart also sets the tween running.
    EXPECT_FALSE(h.IsPlaying());
    h.Restart();
    Seconds(0.5f);
    EXPECT_NEAR(t->localPosition().x, 5.0f, 1e-4f);
    int kills = 0;
    h.OnKill([&] { ++kills; });
    // Auto-kill off does not protect against an explicit Kill. The true argument first puts x on
    // its end value, and the kill callback runs once.
    h.Kill(true); // completes first
    EXPECT_EQ(t->localPosition().x, 10.0f);
    EXPECT_FALSE(h.IsActive());
    EXPECT_EQ(kills, 1);
}

TEST_F(TweenTest, LabelPlayedBackwardsReturnsToStartAndLabelKillStopsAll)
{
    Transform* a = Make("a");
    Transform* b = Make("b", {0, 5, 0});
    Transform* other = Make("other");
    Tween::LocalMove(a, {1, 0, 0}, 0.3f).SetId("ChooseWater").SetAutoKill(false);
    Tween::LocalMoveY(b, 6.0f, 0.3f).SetId("ChooseWater").SetAutoKill(false);
    Tween::LocalMoveZ(other, 2.0f, 0.6f).SetId("Other").SetAutoKill(false);
    Seconds(0.3f);
    EXPECT_EQ(a->localPosition().x, 1.0f);
    EXPECT_EQ(b->localPosition().y, 6.0f);
    // The result counts the tweens carrying the label. They had completed, but are still matched
    // because auto-kill is off.
    EXPECT_EQ(Tween::PlayBackwards("ChooseWater"), 2);
    Seconds(0.3f);
    EXPECT_EQ(a->localPosition(), Vector3(0, 0, 0));
    EXPECT_EQ(b->localPosition(), Vector3(0, 5, 0));
    EXPECT_EQ(other->localPosition().z, 2.0f); // its own label, played on
    // Backwards again at the start changes nothing.
    EXPECT_EQ(Tween::PlayBackwards("ChooseWater"), 2);
    Seconds(0.1f);
    EXPECT_EQ(a->localPosition(), Vector3(0, 0, 0));

    Tween::LocalMoveX(a, 4.0f, 1.0f).SetId("Shake");
    Tween::LocalMoveX(b, 4.0f, 1.0f).SetId("Shake");
    Seconds(0.5f);
    // Recorded before the kill, because a plain Kill leaves values where they stand instead of
    // finishing the move.
    float ax = a->localPosition().x, bx = b->localPosition().x;
    EXPECT_TRUE(Tween::IsTweening("Shake"));
    EXPECT_EQ(Tween::Kill("Shake"), 2);
    EXPECT_FALSE(Tween::IsTweening("Shake"));
    Seconds(0.5f);
    EXPECT_EQ(a->localPosition().x, ax);
    EXPECT_EQ(b->localPosition().x, bx);
    EXPECT_EQ(Tween::Kill("Shake"), 0);
    // The two ChooseWater tweens and Other are finished but still count as active.
    EXPECT_EQ(Tween::ActiveCount(), 3); // the kept ones
    EXPECT_EQ(Tween::KillAll(), 3);
    EXPECT_EQ(Tween::ActiveCount(), 0);
}

TEST_F(TweenTest, LabelCompleteAndPauseAndTargetKill)
{
    Transform* a = Make("a");
    Transform* b = Make("b");
    TweenHandle ha = Tween::LocalMoveX(a, 2.0f, 1.0f).SetId("G");
    TweenHandle hb = Tween::LocalMoveX(b, 2.0f, 1.0f).SetId("G");
    EXPECT_EQ(Tween::Pause("G"), 2);
    EXPECT_TRUE(Tween::IsTweening("G"));
    // With the second argument true, just playing tweens count, so a paused label answers no here
    // and yes above.
    EXPECT_FALSE(Tween::IsTweening("G", true));
    EXPECT_EQ(Tween::Play("G"), 2);
    EXPECT_EQ(Tween::Complete("G"), 2);
    EXPECT_EQ(a->localPosition().x, 2.0f);
    EXPECT_FALSE(ha.IsActive());

    TweenHandle onA = Tween::LocalMoveY(a, 2.0f, 1.0f);
    TweenHandle value =
        Tween::Float([] { return 0.0f; }, [](float) {}, 1.0f, 1.0f).SetTarget(a->gameObject());
    TweenHandle onB = Tween::LocalMoveY(b, 2.0f, 1.0f);
    EXPECT_TRUE(Tween::IsTweening(a->gameObject()));
    EXPECT_EQ(Tween::KillTarget(a->gameObject()), 2);
    EXPECT_FALSE(onA.IsActive());
    EXPECT_FALSE(value.IsActive());
    EXPECT_TRUE(onB.IsActive());
    EXPECT_FALSE(hb.IsActive());
}

// Destroying the parent takes the lid with it. The Float lambdas hold a plain pointer to the lid,
// so that tween must not outlive it; SetTarget makes the link that ends it in time.
TEST_F(TweenTest, TweensDieWithTheirObject)
{
    Transform* parent = Make("mould");
    Transform* lid = GameObject::Create("lid", parent)->transform();
    bool called = false;
    TweenHandle onLid =
        Tween::LocalMoveX(lid, 1.0f, 1.0f).OnComplete([&] { called = true; }).OnKill([&] { called = true; });
    TweenHandle value = Tween::Float([lid] { return lid->localScale().x; },
                                     [lid](float v) {
                                         lid->SetLocalScale({v, v, v});
                                     },
                                     2.0f, 1.0f)
                            .SetTarget(lid->gameObject());
    Seconds(0.2f);
    GameObject::Destroy(parent->gameObject());
    Frames(1); // the object goes at the end of this frame
    EXPECT_FALSE(onLid.IsActive());
    EXPECT_FALSE(value.IsActive());
    EXPECT_EQ(Tween::ActiveCount(), 0);
    Seconds(1.0f);
    // Neither OnComplete nor OnKill runs when a tween ends because its object has gone. A callback
    // here might otherwise touch destroyed objects.
    EXPECT_FALSE(called);
}

TEST_F(TweenTest, AwaitingATweenResumesWhenItEnds)
{
    Transform* t = Make("lid");
    auto* waiter = t->gameObject()->AddComponent<Waiter>();
    waiter->StartRoutine(waiter->Await(Tween::LocalMoveX(t, 1.0f, 0.5f), t));
    Seconds(0.4f);
    EXPECT_EQ(waiter->resumedFrame, -1);
    Seconds(0.2f);
    // 18 frames have run, but the recorded frame is 15: the routine resumes within the frame that
    // ends the tween, after the final value is written.
    EXPECT_EQ(waiter->resumedFrame, 15); // the frame the tween ended on
    EXPECT_EQ(waiter->seenAtResume.x, 1.0f);

    // A killed tween releases its awaiter; a dead handle does not wait at all.
    auto* second = Make("other")->gameObject()->AddComponent<Waiter>();
    // Loops without end, so a kill is the only thing that can release the waiting routine.
    TweenHandle endless = Tween::Delay(1.0f).SetLoops(-1);
    second->StartRoutine(second->Await(endless, nullptr));
    Seconds(2.0f);
    EXPECT_EQ(second->resumedFrame, -1);
    endless.Kill();
    Frames(1);
    EXPECT_EQ(second->resumedFrame, Time::frameCount);
    auto* third = Make("third")->gameObject()->AddComponent<Waiter>();
    third->StartRoutine(third->Await(TweenHandle{}, nullptr));
    // No frame is stepped between starting and checking: the routine runs straight through its
    // await inside StartRoutine.
    EXPECT_EQ(third->resumedFrame, Time::frameCount);
}

TEST_F(TweenTest, GetterSetterTweens)
{
    float f = 1.0f;
    Color c{1, 0, 0, 1};
    Color faded{0.2f, 0.4f, 0.6f, 1.0f};
    Vector2 anchor{10, 20};
    Vector3 v{};
    // The lambdas refer to locals of this test, so every tween has to finish before the test
    // returns. All last 0.5 s, the total time stepped below.
    Tween::Float([&] { return f; }, [&](float x) { f = x; }, 3.0f, 0.5f);
    Tween::ColorTo([&] { return c; }, [&](Color x) { c = x; }, Color{0, 0, 1, 0.5f}, 0.5f)
        .SetEase(Ease::Linear);
    Tween::Fade([&] { return faded; }, [&](Color x) { faded = x; }, 0.0f, 0.5f);
    Tween::AnchorPos([&] { return anchor; }, [&](Vector2 x) { anchor = x; }, {-5, 0}, 0.5f).SetRelative();
    Tween::To([&] { return v; }, [&](Vector3 x) { v = x; }, Vector3{1, 2, 3}, 0.5f);
    Seconds(0.2f);
    // 6 of 15 frames is 0.4 of the way: red falls from 1 to 0.6, and alpha from 1 to 1 - 0.5 * 0.4
    // = 0.8.
    EXPECT_NEAR(c.r, 0.6f, 1e-4f);
    EXPECT_NEAR(c.a, 0.8f, 1e-4f);
    Seconds(0.3f);
    EXPECT_EQ(f, 3.0f);
    EXPECT_EQ(c, (Color{0, 0, 1, 0.5f}));
    EXPECT_EQ(faded, (Color{0.2f, 0.4f, 0.6f, 0.0f})); // only alpha moves
    // The relative end is (10 - 5, 20 + 0).
    EXPECT_EQ(anchor, (Vector2{5, 20}));
    EXPECT_EQ(v, (Vector3{1, 2, 3}));
}

TEST_F(TweenTest, PunchesAndShakesReturnToTheStart)
{
    Transform* p = Make("punch", {1, 2, 3});
    Tween::PunchScale(p, {0.5f, 0.5f, 0.5f}, 1.0f, 4);
    Tween::PunchPosition(p, {0, 1, 0}, 1.0f).SetEase(Ease::Linear);
    float highest = 0.0f;
    // Stops one frame short of the end, so the swing is measured before the exact return is
    // checked.
    for (int i = 0; i < 29; ++i)
    {
        Frames(1);
        highest = std::fmax(highest, p->localPosition().y - 2.0f);
    }
    EXPECT_GT(highest, 0.5f);
    EXPECT_LE(highest, 1.0f);
    Frames(1);
    EXPECT_EQ(p->localPosition(), Vector3(1, 2, 3));
    EXPECT_EQ(p->localScale(), Vector3(1, 1, 1));

    // Shakes are drawn from the seeded generator: the same seed shakes the same way.
    auto run = [&](uint32_t seed)
    {
        Random::InitState(seed);
        Transform* s = Make("shake");
        Tween::ShakePosition(s, 0.3f, 0.5f, 20).SetEase(Ease::Linear);
        Tween::ShakeRotation(s, {0, 0, 10}, 0.5f);
        std::vector<float> xs;
        for (int i = 0; i < 15; ++i)
        {
            Frames(1);
            xs.push_back(s->localPosition().x);
            EXPECT_LE(std::fabs(s->localPosition().x), 0.3f + 1e-5f);
        }
        EXPECT_EQ(s->localPosition(), Vector3(0, 0, 0));
        EXPECT_LT(AngleBetween(s->localRotation(), Quaternion::identity()), 1e-3f);
        return xs;
    };
    std::vector<float> first = run(7), again = run(7), other = run(8);
    // Exact comparison of floats is intended: the same seed must repeat the same path to the last
    // bit.
    EXPECT_EQ(first, again);
    EXPECT_NE(first, other);
}

TEST_F(TweenTest, BadArgumentsGiveAnErrorAndADeadHandle)
{
    EXPECT_FALSE(Tween::Move(nullptr, {1, 1, 1}, 1.0f).IsActive());
    EXPECT_FALSE(Tween::Float(
                     nullptr, [](float) {}, 1.0f, 1.0f)
                     .IsActive());
    // An exact count works because SetUp empties the log: one error for the null transform and one
    // for the null getter.
    EXPECT_EQ(Log::Count(LogLevel::Error), 2);
    Transform* t = Make("cube");
    TweenHandle h = Tween::LocalMoveX(t, 1.0f, std::nanf(""));
    EXPECT_TRUE(Log::Contains(LogLevel::Error, "bad duration"));
    // An instant tween still needs one frame to apply its end value and die.
    Frames(1);
    EXPECT_EQ(t->localPosition().x, 1.0f); // treated as instant
    EXPECT_FALSE(h.IsActive());
    // Sequence operations on a plain tween are refused.
    TweenHandle plain = Tween::LocalMoveX(t, 2.0f, 1.0f);
    plain.Append(Tween::Delay(1.0f));
    EXPECT_TRUE(Log::Contains(LogLevel::Error, "needs a sequence"));
}

TEST_F(TweenTest, ATweenMadeDuringAFrameFirstMovesOnTheNext)
{
    class Starter : public Component
    {
    public:
        TweenHandle made;
        void Update() override
        {
            // The id is zero until a tween has been assigned and is kept afterwards, so one tween
            // is made rather than one per frame.
            if (!made.id) made = Tween::LocalMoveX(transform(), 1.0f, 1.0f).SetEase(Ease::Linear);
        }
    };
    Transform* t = Make("cube");
    t->gameObject()->AddComponent<Starter>();
    Frames(1);
    EXPECT_EQ(t->localPosition().x, 0.0f);
    Frames(1);
    // One frame of movement after two frames of running: the frame that made the tween does not
    // count towards it.
    EXPECT_NEAR(t->localPosition().x, 1.0f / 30.0f, 1e-5f);
}

TEST_F(TweenTest, InstallIsIdempotentAndLazy)
{
    // Must come before any tween call, since the first one brings the manager into being.
    EXPECT_EQ(TweenManager::Existing(), nullptr);
    Tween::Delay(1.0f);
    TweenManager* m = TweenManager::Existing();
    ASSERT_NE(m, nullptr);
    EXPECT_EQ(TweenManager::Install(*engine), m);
}
