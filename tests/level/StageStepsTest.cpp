// The waits a stage routine awaits: a chain of them must land each step in the frame the delayed calls the
// sequences were timed with would have run, and a tween on a missing object must still take its time.
#include "level/StageSteps.h"

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/tween/Tween.h"

#include <gtest/gtest.h>
#include <map>
#include <string>

using namespace engine;

namespace
{
constexpr float kFrame = 1.0f / 30.0f;

class Host : public Component
{
public:
    std::map<std::string, int> frameOf; // the frame each step ran in
    std::map<std::string, int>* sink = &frameOf;
    int frame = 0;

    void Note(const std::string& step) { (*sink)[step] = frame; }
    /// The close-mould chain written both ways: delayed calls from one moment, and one awaited routine.
    void ScheduleAsDelayedCalls()
    {
        Invoke("A", 0.7f, [this] { Note("call 0.7"); });
        Invoke("B", 0.8f, [this] { Note("call 0.8"); });
        Invoke("C", 1.4f, [this] { Note("call 1.4"); });
    }
    Routine Chain()
    {
        co_await stages::After(*this, 0.7f);
        Note("step 0.7");
        co_await stages::After(*this, 0.1f);
        Note("step 0.8");
        co_await stages::After(*this, 0.6f);
        Note("step 1.4");
    }
    Routine MoveOr(GameObject* go, float seconds)
    {
        TweenHandle move;
        if (go) move = Tween::LocalMove(go->transform(), {1, 0, 0}, seconds);
        co_await stages::TweenOr(*this, move, seconds);
        Note(go ? "moved" : "waited");
    }
};

class StageSteps : public testing::Test
{
protected:
    Engine engine;
    Host* host = GameObject::Create("Host")->AddComponent<Host>();

    void Frames(int n)
    {
        for (int i = 0; i < n; ++i)
        {
            ++host->frame;
            engine.Step(kFrame);
        }
    }
};
} // namespace

TEST_F(StageSteps, AChainOfWaitsLandsInTheFramesOfDelayedCallsAskedAtItsStart)
{
    // Asked between frames, and again from inside a frame's delayed calls (where a chain often starts).
    host->ScheduleAsDelayedCalls();
    host->StartRoutine(host->Chain());
    Frames(60);
    for (const char* at : {"0.7", "0.8", "1.4"})
    {
        ASSERT_TRUE(host->frameOf.count(std::string("call ") + at)) << at;
        EXPECT_EQ(host->frameOf[std::string("step ") + at], host->frameOf[std::string("call ") + at]) << at;
    }
    EXPECT_EQ(host->frameOf["step 1.4"], 42);

    host->frameOf.clear();
    host->Invoke("Start", 0.1f,
                 [this]
                 {
                     host->ScheduleAsDelayedCalls();
                     host->StartRoutine(host->Chain());
                 });
    Frames(60);
    for (const char* at : {"0.7", "0.8", "1.4"})
        EXPECT_EQ(host->frameOf[std::string("step ") + at], host->frameOf[std::string("call ") + at]) << at;
}

TEST_F(StageSteps, ATweenOnAMissingObjectTakesItsTime)
{
    GameObject* box = GameObject::Create("Box");
    host->StartRoutine(host->MoveOr(box, 0.5f));
    host->StartRoutine(host->MoveOr(nullptr, 0.5f));
    Frames(13);
    EXPECT_TRUE(host->frameOf.empty()) << "both end at half a second, not before";
    Frames(4);
    ASSERT_TRUE(host->frameOf.count("moved"));
    ASSERT_TRUE(host->frameOf.count("waited"));
    EXPECT_NEAR(host->frameOf["moved"], 15, 1);
    EXPECT_NEAR(host->frameOf["waited"], host->frameOf["moved"], 1);
    EXPECT_FLOAT_EQ(box->transform()->localPosition().x, 1.0f);
}

TEST_F(StageSteps, TheWaitsEndWithTheirHost)
{
    std::map<std::string, int> steps; // outlives the host
    host->sink = &steps;
    host->StartRoutine(host->Chain());
    Frames(10);
    GameObject::Destroy(host->gameObject());
    for (int i = 0; i < 45; ++i)
        engine.Step(kFrame);
    EXPECT_TRUE(steps.empty()) << "a reload ends the chain with the driver";
}
