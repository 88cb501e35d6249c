/*
 * Checks how routines and delayed calls run on the engine's clock and when they end early. A
 * Recorder component notes the points its coroutines pass, and the tests step the engine a counted
 * number of frames and compare the notes. Time advances by the frame length passed to Step, so the
 * waits are exact numbers of frames and need no sleeping.
 */
#include "engine/core/Routine.h"

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Time.h"

#include <gtest/gtest.h>
#include <string>
#include <vector>

using namespace engine;

namespace
{
constexpr float kFrame = 1.0f / 30.0f;

class Recorder : public Component
{
public:
    std::vector<std::string> events;

    // The two awaiters are different types, hence a branch for each. "begin" is recorded inside
    // StartRoutine, before a frame has run, and "end" only if the wait was allowed to finish.
    Routine Waits(float seconds, bool realTime)
    {
        events.push_back("begin");
        if (realTime)
            co_await WaitForSecondsRealtime{seconds};
        else
            co_await WaitForSeconds{seconds};
        events.push_back("end");
    }
    Routine Inner()
    {
        events.push_back("inner");
        co_await NextFrame{};
        events.push_back("inner done");
    }
    Routine Outer()
    {
        // Outer stays suspended until Inner has run to its end, across the frame Inner waits for.
        co_await Inner();
        events.push_back("outer done");
    }
};

class RoutineTest : public testing::Test
{
protected:
    // Declared before rec so that the engine is constructed first; rec's initialiser already
    // creates a game object.
    Engine engine;
    Recorder* rec = GameObject::Create("R")->AddComponent<Recorder>();

    void Frames(int n)
    {
        for (int i = 0; i < n; ++i)
            engine.Step(kFrame);
    }
};
} // namespace

TEST_F(RoutineTest, ScaledWaitStopsAtTimeScaleZeroWhileRealTimeWaitGoesOn)
{
    Recorder* real = GameObject::Create("Real")->AddComponent<Recorder>();
    rec->StartRoutine(rec->Waits(0.4f, false));
    real->StartRoutine(real->Waits(0.4f, true));
    Time::timeScale = 0.0f;
    // One second of frames at scale 0 is enough for the 0.4 s real-time wait, while the scaled one
    // gains nothing and still needs its full twelve frames afterwards.
    Frames(30);
    EXPECT_EQ(rec->events, (std::vector<std::string>{"begin"}));
    EXPECT_EQ(real->events, (std::vector<std::string>{"begin", "end"}));
    Time::timeScale = 1.0f;
    Frames(11);
    EXPECT_EQ(rec->events.size(), 1u) << "0.4 s is twelve frames";
    Frames(1);
    EXPECT_EQ(rec->events, (std::vector<std::string>{"begin", "end"}));
}

TEST_F(RoutineTest, AwaitedRoutineRunsToItsEndFirst)
{
    rec->StartRoutine(rec->Outer());
    EXPECT_EQ(rec->events, (std::vector<std::string>{"inner"}));
    // One frame resumes Inner, and Outer goes on in that same frame without waiting for another.
    Frames(1);
    EXPECT_EQ(rec->events, (std::vector<std::string>{"inner", "inner done", "outer done"}));
}

TEST_F(RoutineTest, StopAndDeactivationEndRoutines)
{
    RoutineHandle h = rec->StartRoutine(rec->Waits(0.1f, false));
    rec->StopRoutine(h);
    Frames(10);
    EXPECT_EQ(rec->events, (std::vector<std::string>{"begin"}));

    rec->StartRoutine(rec->Waits(0.1f, false));
    // Deactivating ends the routine for good. Activating again does not resume it, so there is a
    // second "begin" but no "end", and the scheduler has nothing left to run.
    rec->gameObject()->SetActive(false);
    rec->gameObject()->SetActive(true);
    Frames(10);
    EXPECT_EQ(rec->events, (std::vector<std::string>{"begin", "begin"}));
    EXPECT_EQ(engine.scheduler.RunningCount(), 0u);
}

TEST_F(RoutineTest, DestroyedOwnerEndsItsRoutines)
{
    rec->StartRoutine(rec->Waits(0.1f, false));
    GameObject::Destroy(rec->gameObject());
    // The owner is gone after this, so the check asks the scheduler and no longer touches rec.
    Frames(10);
    EXPECT_EQ(engine.scheduler.RunningCount(), 0u);
}

TEST_F(RoutineTest, InvokeFiresOnceAndCancelInvokeStopsIt)
{
    int a = 0, b = 0, repeat = 0;
    rec->Invoke("A", 0.5f, [&] { ++a; });
    rec->Invoke("B", 0.5f, [&] { ++b; });
    rec->InvokeRepeating("R", 0.1f, 0.1f, [&] { ++repeat; });
    EXPECT_TRUE(rec->IsInvoking("B"));
    rec->CancelInvoke("B");
    EXPECT_FALSE(rec->IsInvoking("B"));
    EXPECT_TRUE(rec->IsInvoking("A"));
    // 0.5 s is fifteen frames: nothing after fourteen, one call on the next.
    Frames(14);
    EXPECT_EQ(a, 0);
    Frames(1);
    EXPECT_EQ(a, 1);
    Frames(30);
    EXPECT_EQ(a, 1);
    EXPECT_EQ(b, 0);
    // 45 frames are 1.5 s, room for about fifteen calls at 0.1 s. One fewer is accepted because
    // rounding may push a call to a later frame.
    EXPECT_GE(repeat, 14);
    // Without a name it cancels whatever is pending, here the repeating call.
    rec->CancelInvoke();
    int before = repeat;
    Frames(10);
    EXPECT_EQ(repeat, before);
    EXPECT_FALSE(rec->IsInvoking());
}

TEST_F(RoutineTest, InvokeWaitsOnTheScaledClock)
{
    int fired = 0;
    rec->Invoke("A", 0.2f, [&] { ++fired; });
    Time::timeScale = 0.0f;
    Frames(20);
    EXPECT_EQ(fired, 0);
    Time::timeScale = 1.0f;
    Frames(6);
    EXPECT_EQ(fired, 1);
}
