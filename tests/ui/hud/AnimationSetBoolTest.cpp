// A bool that starts a one-off clip is cleared as the clip's state is entered, so the clip plays once per
// request instead of looping while the bool stays set.
#include "ui/AnimationSetBool.h"

#include "engine/anim/Animator.h"
#include "engine/anim/AnimatorController.h"
#include "support/HeadlessGameTest.h"

#include <string>

using engine::Animator;
using engine::AnimatorController;
using engine::GameObject;
using engine::Log;
using engine::LogLevel;

namespace
{
class AnimationSetBoolTest : public sweet::test::HeadlessGameTest
{
protected:
    /// Idle -> Pop while "isPop" holds; Pop (1 s, no clip) goes back to Idle at its end.
    Animator* Make(const std::string& popBehaviours)
    {
        if (!engine) MakeEngine();
        auto controller = AnimatorController::Parse(
            R"({"parameters": [{"name": "isPop", "type": "bool"}],
                "layers": [{"defaultState": "Idle", "states": [{"name": "Idle"}, {"name": "Pop", "behaviours": )" +
                popBehaviours + R"(}],
                "transitions": [{"from": "Idle", "to": "Pop", "conditions": [{"bool": "isPop"}]},
                                {"from": "Pop", "to": "Idle", "exitTime": 1}]}]})",
            "PopController");
        if (!controller) return nullptr;
        auto* animator = GameObject::Create("Button")->AddComponent<Animator>();
        animator->SetController(controller);
        return animator;
    }
    /// How many times the animator entered Pop over the frames run.
    int CountPops(Animator* a, float seconds)
    {
        int pops = 0;
        bool wasPop = a->IsInState("Pop");
        for (int i = 0; i < static_cast<int>(seconds / kFrame); ++i)
        {
            Frames(1);
            bool isPop = a->IsInState("Pop");
            if (isPop && !wasPop) ++pops;
            wasPop = isPop;
        }
        return pops;
    }
};
} // namespace

TEST_F(AnimationSetBoolTest, EnteringTheStateClearsItsBoolSoTheClipPlaysOncePerRequest)
{
    Animator* a = Make(R"([{"type": "AnimationSetBool", "m_boolName": "isPop"}])");
    ASSERT_NE(a, nullptr);
    a->SetBool("isPop", true);
    Frames(1);
    EXPECT_TRUE(a->IsInState("Pop"));
    EXPECT_FALSE(a->GetBool("isPop"));
    EXPECT_EQ(CountPops(a, 4.0f), 0) << "back to Idle and staying there";
    EXPECT_TRUE(a->IsInState("Idle"));
    a->SetBool("isPop", true);
    EXPECT_EQ(CountPops(a, 4.0f), 1);
}

TEST_F(AnimationSetBoolTest, WithoutItTheSetBoolKeepsRestartingTheClip)
{
    // The fixture's own check: the same controller without the behaviour loops, so the test above sees it.
    Animator* a = Make("[]");
    ASSERT_NE(a, nullptr);
    a->SetBool("isPop", true);
    EXPECT_GE(CountPops(a, 4.0f), 3);
}

TEST_F(AnimationSetBoolTest, AMissingOrUnknownBoolNameIsAContentError)
{
    EXPECT_EQ(Make(R"([{"type": "AnimationSetBool"}])"), nullptr);
    EXPECT_TRUE(Log::Contains(LogLevel::Error, "m_boolName"));
    Log::Clear();
    Animator* a = Make(R"([{"type": "AnimationSetBool", "m_boolName": "isGone"}])");
    ASSERT_NE(a, nullptr);
    a->Play("Pop");
    EXPECT_TRUE(Log::Contains(LogLevel::Error, "isGone")) << "named on entry, nothing else changes";
    EXPECT_TRUE(a->IsInState("Pop"));
}
