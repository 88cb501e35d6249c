/*
 * Tests sequences: tweens placed on one shared clock that is then played, looped, reversed or
 * killed as a unit. Each test builds a sequence by chaining, advances time through the fixture and
 * compares transforms with values worked out from the placement. Time passes in frames of 1/30 s,
 * so the chosen moments fall on whole frames. The later tests cover ownership: once a tween is in
 * a sequence, its handle no longer controls it.
 */
#include "TweenFixture.h"
#include "engine/core/Time.h"

#include <cmath>
#include <vector>

using namespace engine;

namespace
{
class SequenceTweenTest : public TweenFixture
{
};
} // namespace

TEST_F(SequenceTweenTest, AppendJoinInsertPlaceTweensOnOneClock)
{
    Transform* t = Make("piece");
    std::vector<int> calls;
    // Append places a tween at the current end, Join at the start of the one appended before it,
    // and Insert at a given time. The insert ends at 1.5 and so does not lengthen the sequence,
    // which stays at 2 s.
    TweenHandle s = Tween::Sequence()
                        .Append(Tween::LocalMoveX(t, 1.0f, 1.0f).SetEase(Ease::Linear))   // 0 .. 1
                        .Join(Tween::LocalMoveY(t, 2.0f, 0.5f).SetEase(Ease::Linear))     // 0 .. 0.5
                        .Append(Tween::LocalMoveX(t, 3.0f, 1.0f).SetEase(Ease::Linear))   // 1 .. 2
                        .Insert(0.5f, Tween::ScaleX(t, 2.0f, 1.0f).SetEase(Ease::Linear)) // 0.5 .. 1.5
                        .InsertCallback(0.2f, [&] { calls.push_back(Time::frameCount); })
                        .AppendCallback([&] { calls.push_back(-Time::frameCount); });
    EXPECT_NEAR(s.Duration(), 2.0f, 1e-6f);
    struct Sample
    {
        float at;
        float x, y, scale;
    };
    // At 1.5 s the second x move is halfway from 1 to 3, so x = 2: it starts from where the first
    // move ended, not from the value x had when the sequence was built.
    const Sample samples[] = {
        {0.2f, 0.2f, 0.8f, 1.0f}, {0.5f, 0.5f, 2.0f, 1.0f}, {1.0f, 1.0f, 2.0f, 1.5f},
        {1.5f, 2.0f, 2.0f, 2.0f}, {2.0f, 3.0f, 2.0f, 2.0f},
    };
    float now = 0.0f;
    for (const Sample& p : samples)
    {
        SCOPED_TRACE(p.at);
        // Seconds takes a span, so the time already played is subtracted.
        Seconds(p.at - now);
        now = p.at;
        EXPECT_NEAR(t->localPosition().x, p.x, 1e-4f);
        EXPECT_NEAR(t->localPosition().y, p.y, 1e-4f);
        EXPECT_NEAR(t->localScale().x, p.scale, 1e-4f);
    }
    EXPECT_EQ(t->localPosition(), Vector3(3, 2, 0));
    EXPECT_FALSE(s.IsActive());
    // The sign tells the callbacks apart: the inserted one ran at frame 6 (0.2 s), the appended
    // one at frame 60 (2 s), and each ran once.
    EXPECT_EQ(calls, (std::vector<int>{6, -60}));
}

TEST_F(SequenceTweenTest, PanelPopInReachesEachStepExactly)
{
    Transform* panel = Make("panel");
    panel->SetLocalScale(Vector3::zero());
    TweenHandle s = Tween::Sequence()
                        .Append(Tween::Scale(panel, 1.2f, 0.5f).SetEase(Ease::InOutCirc))
                        .Append(Tween::Scale(panel, 1.0f, 0.2f).SetEase(Ease::OutCirc));
    Seconds(0.25f - 1.0f / 60.0f); // 7 frames of the grow
    // Eight more frames, which brings the clock to 0.5 s, the border between the two steps. The
    // scale must be exactly 1.2 there, although the next tween takes over at that moment.
    Seconds(0.5f - 7.0f / 30.0f);
    EXPECT_EQ(panel->localScale(), Vector3(1.2f, 1.2f, 1.2f));
    Seconds(0.1f);
    // Halfway through the 0.2 s shrink, so the ease is taken at 0.5 and applied to the distance of
    // 0.2.
    EXPECT_NEAR(panel->localScale().x, 1.2f - 0.2f * EaseEvaluate(Ease::OutCirc, 0.5f), 1e-4f);
    Seconds(0.1f);
    EXPECT_EQ(panel->localScale(), Vector3(1, 1, 1));
    EXPECT_FALSE(s.IsActive());
    // The sequence went with the panel's object as its target.
    Tween::Sequence().Append(Tween::Scale(panel, 0.0f, 0.5f));
    // The count is 1 because the first sequence has already finished.
    EXPECT_EQ(Tween::KillTarget(panel->gameObject()), 1);
}

TEST_F(SequenceTweenTest, IntervalsPrependAndEaseOverTheWhole)
{
    Transform* a = Make("a");
    Transform* b = Make("b");
    // Prepend pushes everything back by its 0.5 s: a moves from 0.5 to 1, the interval lasts until
    // 1.5, and b moves from 1.5 to 2.
    TweenHandle s = Tween::Sequence()
                        .Append(Tween::LocalMoveX(a, 1.0f, 0.5f).SetEase(Ease::Linear))
                        .AppendInterval(0.5f)
                        .Append(Tween::LocalMoveX(b, 1.0f, 0.5f).SetEase(Ease::Linear))
                        .Prepend(Tween::Delay(0.5f));
    EXPECT_NEAR(s.Duration(), 2.0f, 1e-6f);
    Seconds(0.5f);
    EXPECT_EQ(a->localPosition().x, 0.0f);
    Seconds(1.0f);
    EXPECT_EQ(a->localPosition().x, 1.0f);
    EXPECT_EQ(b->localPosition().x, 0.0f);
    Seconds(0.5f);
    EXPECT_EQ(b->localPosition().x, 1.0f);

    // An ease on the sequence bends its whole clock.
    Transform* c = Make("c");
    // The inner tween is linear, so the bend comes from the sequence alone: InQuad turns 0.5 into
    // 0.25.
    Tween::Sequence().Append(Tween::LocalMoveX(c, 1.0f, 1.0f).SetEase(Ease::Linear)).SetEase(Ease::InQuad);
    Seconds(0.5f);
    EXPECT_NEAR(c->localPosition().x, 0.25f, 1e-4f);
}

TEST_F(SequenceTweenTest, LoopsRestartAndYoyoTheWholeSequence)
{
    Transform* t = Make("t");
    int starts = 0;
    Tween::Sequence()
        .PrependCallback([&] { ++starts; })
        .Append(Tween::LocalMoveX(t, 1.0f, 0.5f).SetEase(Ease::Linear))
        .Append(Tween::LocalMoveY(t, 1.0f, 0.5f).SetEase(Ease::Linear))
        .SetLoops(3, LoopType::Restart);
    Seconds(1.2f); // 0.2 into the second round: x back on its way, y reset
    // The move takes 0.5 s, so 0.2 s into the round it is at 0.2 / 0.5 = 0.4.
    EXPECT_NEAR(t->localPosition().x, 0.4f, 1e-4f);
    EXPECT_EQ(t->localPosition().y, 0.0f);
    Seconds(1.8f);
    EXPECT_EQ(t->localPosition(), Vector3(1, 1, 0));
    // The callback sits at time 0 of the sequence and so runs again in every round.
    EXPECT_EQ(starts, 3);

    Transform* y = Make("y");
    TweenHandle yoyo = Tween::Sequence()
                           .Append(Tween::LocalMoveX(y, 1.0f, 0.5f).SetEase(Ease::Linear))
                           .Append(Tween::LocalMoveZ(y, 2.0f, 0.5f).SetEase(Ease::Linear))
                           .SetLoops(2, LoopType::Yoyo);
    Seconds(1.3f); // on the way back: z partly undone, x still there
    // 1.3 s played in yoyo is the same as 0.7 on the way out. The z move began at 0.5, so z = 2 *
    // 0.2 / 0.5 = 0.8.
    EXPECT_NEAR(y->localPosition().z, 0.8f, 1e-4f);
    EXPECT_EQ(y->localPosition().x, 1.0f);
    Seconds(0.4f); // z undone, x on its way back
    EXPECT_EQ(y->localPosition().z, 0.0f);
    // 1.7 s corresponds to 0.3 on the way out, so x = 0.3 / 0.5 = 0.6.
    EXPECT_NEAR(y->localPosition().x, 0.6f, 1e-4f);
    Seconds(0.3f);
    EXPECT_EQ(y->localPosition(), Vector3(0, 0, 0));
    EXPECT_FALSE(yoyo.IsActive());
}

TEST_F(SequenceTweenTest, LabelledSequencePlaysBackwardsToItsStart)
{
    Transform* jar = Make("jar", {-10, 7, 0.25f});
    // Without SetAutoKill(false) the sequence would be gone on completion, and PlayBackwards would
    // find nothing under the label.
    Tween::Sequence()
        .Append(Tween::LocalMove(jar, {0.09f, 7, 0.25f}, 0.8f))
        .Append(Tween::LocalRotate(jar, {0, 0, 30}, 0.2f))
        .SetId("AddSeasoning")
        .SetAutoKill(false);
    Seconds(1.0f);
    ExpectNear(jar->localPosition(), {0.09f, 7, 0.25f});
    EXPECT_EQ(Tween::PlayBackwards("AddSeasoning"), 1);
    // Half a second back from the end is 0.5 on the clock, before the rotation's start at 0.8, so
    // the rotation is wholly undone while the move is still partly there.
    Seconds(0.5f);
    EXPECT_EQ(jar->localRotation(), Quaternion::identity()); // the later step undone first
    Seconds(0.5f);
    EXPECT_EQ(jar->localPosition(), Vector3(-10, 7, 0.25f));
    EXPECT_TRUE(Tween::IsTweening("AddSeasoning"));
    // Having run back to its start, the sequence stays alive and has to be killed by hand.
    EXPECT_EQ(Tween::Kill("AddSeasoning"), 1);
    EXPECT_EQ(Tween::ActiveCount(), 0);
}

TEST_F(SequenceTweenTest, NestedTweensBelongToTheSequence)
{
    Transform* a = Make("a");
    Transform* b = Make("b");
    TweenHandle first = Tween::LocalMoveX(b, 1.0f, 0.5f);
    TweenHandle second = Tween::LocalMoveX(a, 1.0f, 0.5f);
    TweenHandle s = Tween::Sequence().Append(first).Append(second);
    // Two tweens were created, but a nested one is not counted by itself.
    EXPECT_EQ(Tween::ActiveCount(), 1);
    first.Kill(); // ignored: the sequence controls it
    EXPECT_TRUE(first.IsActive());
    EXPECT_TRUE(Log::Contains(LogLevel::Warning, "through its sequence"));
    // Refused: appending twice, appending itself, appending a started tween.
    TweenHandle running = Tween::LocalMoveY(a, 1.0f, 5.0f);
    // One frame is enough to start both running and s, which makes them unfit for appending.
    Frames(1);
    // Three refusals, one error each; appending s to itself below is the fourth.
    Tween::Sequence().Append(first).Append(s).Append(running);
    EXPECT_TRUE(Log::Contains(LogLevel::Error, "already in a sequence"));
    EXPECT_TRUE(Log::Contains(LogLevel::Error, "has already started"));
    s.Append(s);
    EXPECT_TRUE(Log::Contains(LogLevel::Error, "on a sequence that has already started"));
    EXPECT_EQ(Log::Count(LogLevel::Error), 4);
    // The refused append left the length of s at its two halves of 0.5 s.
    EXPECT_NEAR(s.Duration(), 1.0f, 1e-6f);

    // The object of a later part goes; the sequence (which took b as its target) plays on.
    Seconds(0.5f);
    // By now the move of b is over and that of a has begun, so a part loses its object in
    // mid-flight.
    GameObject::Destroy(a->gameObject());
    Seconds(0.5f);
    EXPECT_EQ(b->localPosition().x, 1.0f);
    EXPECT_FALSE(s.IsActive());
    EXPECT_FALSE(second.IsActive());
    EXPECT_FALSE(first.IsActive()); // gone with its sequence
}

TEST_F(SequenceTweenTest, AwaitingASequenceAndKillingIt)
{
    Transform* t = Make("t");
    int kills = 0;
    TweenHandle child = Tween::LocalMoveX(t, 1.0f, 1.0f);
    TweenHandle s = Tween::Sequence().Append(child).OnKill([&] { ++kills; });
    Seconds(0.5f);
    s.Kill();
    // Killing the sequence takes its nested tween along, and the kill callback runs once.
    EXPECT_FALSE(child.IsActive());
    EXPECT_EQ(kills, 1);
    float x = t->localPosition().x;
    Seconds(1.0f);
    // A kill leaves the object where it was, neither jumping to the end nor going back.
    EXPECT_EQ(t->localPosition().x, x);
}
