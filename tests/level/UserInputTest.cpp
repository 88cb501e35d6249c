/*
 * Feeds simulated mouse and touch input to the input adapter and compares the callbacks it makes
 * with the expected sequence. Input is static state shared by the whole process, so the fixture
 * resets it around each test, and tests that loop over cases reset it again for each case. A step
 * feeds the pointer, button or touches first and then calls Frame, which makes them current and
 * lets the adapter read them once. The callbacks end up in the recorder, whose names and positions
 * the tests check.
 */
#include "level/UserInput.h"

#include "engine/input/Input.h"

#include <gtest/gtest.h>
#include <string>
#include <vector>

using engine::Input;
using engine::Touch;
using engine::TouchPhase;
using engine::Vector2;

namespace
{
/// Records the callbacks in order ("start", "move", "stationary", "end") and where they were made.
struct Recorder
{
    // Grows in step with positions: entry i of both lists belongs to the same callback.
    std::vector<std::string> calls;
    std::vector<Vector2> positions;

    // The returned callback keeps a pointer to this recorder, so the recorder has to outlive the
    // adapter and stay in place. Assigning {} to it empties the lists and leaves existing
    // callbacks valid.
    UserInput::Callback Record(const char* name)
    {
        return [this, name](Vector2 p)
        {
            calls.emplace_back(name);
            positions.push_back(p);
        };
    }
    int Count(const std::string& name) const
    {
        return static_cast<int>(std::count(calls.begin(), calls.end(), name));
    }
};

/// A button covering the lower-left 100 x 100 pixels.
bool OverButton(Vector2 p)
{
    // The edges at 100 are outside: {60, 60} is on the button, {100, 50} is not.
    return p.x < 100 && p.y < 100;
}

class UserInputTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        Input::Reset();
        Input::pointerOverUI = OverButton;
    }
    void TearDown() override
    {
        // Removed again, so that tests outside this fixture do not inherit the simulated button.
        Input::pointerOverUI = nullptr;
        Input::Reset();
    }
    UserInput FourCallbacks()
    {
        return UserInput(rec.Record("start"), rec.Record("move"), rec.Record("stationary"),
                         rec.Record("end"));
    }
    /// One frame: the fed input becomes current and the adapter reads it.
    void Frame(UserInput& input, bool ignoreGUI = false)
    {
        // Has to come before the read; input fed after this call is not seen until the next frame.
        Input::BeginFrame();
        input.UserControl(ignoreGUI);
    }
    Recorder rec;
};

TEST_F(UserInputTest, MouseHeldStillGivesOneStartThenStationaryEveryFrame)
{
    UserInput input = FourCallbacks();
    // The pointer is put in place one frame before the press. Otherwise the press frame would see
    // it jump and report a move instead of stationary.
    Input::SetPointer({400, 600});
    Frame(input);
    Input::SetButton(0, true);
    for (int i = 0; i < 5; ++i)
        Frame(input);
    // The press frame makes two callbacks, start and then stationary, so five held frames give six
    // calls. The release adds the seventh.
    EXPECT_EQ(rec.calls, (std::vector<std::string>{"start", "stationary", "stationary", "stationary",
                                                   "stationary", "stationary"}));
    Input::SetButton(0, false);
    Frame(input);
    EXPECT_EQ(rec.calls.back(), "end");
    EXPECT_EQ(rec.Count("start"), 1);
    Frame(input);
    EXPECT_EQ(rec.calls.size(), 7u) << "nothing once the button is up";
}

// A step of exactly one pixel already counts as a move; 0.9 still counts as holding still.
TEST_F(UserInputTest, MouseMovementAgainstTheThreshold)
{
    struct Case
    {
        float step;
        const char* expected;
    };
    for (Case c :
         {Case{0.0f, "stationary"}, Case{0.9f, "stationary"}, Case{1.0f, "move"}, Case{5.0f, "move"}})
    {
        SCOPED_TRACE(c.step);
        Input::Reset();
        rec = {};
        UserInput input = FourCallbacks();
        Input::SetPointer({400, 600});
        Input::SetButton(0, true);
        Frame(input);
        // Forgets the calls of the press frame, so that what follows holds the second frame alone.
        rec = {};
        Input::SetPointer({400 + c.step, 600});
        Frame(input);
        ASSERT_EQ(rec.calls.size(), 1u);
        EXPECT_EQ(rec.calls[0], c.expected);
        // Exact comparison works because both sides compute 400 + step in the same float
        // arithmetic.
        EXPECT_EQ(rec.positions[0], (Vector2{400 + c.step, 600}));
        EXPECT_EQ(input.GetScreenPos(), (Vector2{400 + c.step, 600}));
    }
}

TEST_F(UserInputTest, MouseOverTheInterfaceIsLeftToItUnlessIgnored)
{
    // A press that begins on the button, drags off it and is released over it again.
    for (bool ignoreGUI : {false, true})
    {
        SCOPED_TRACE(ignoreGUI);
        Input::Reset();
        rec = {};
        UserInput input = FourCallbacks();
        Input::SetPointer({50, 50});
        Input::SetButton(0, true);
        Frame(input, ignoreGUI);
        Input::SetPointer({300, 300});
        Frame(input, ignoreGUI);
        Input::SetPointer({60, 60});
        Frame(input, ignoreGUI);
        Input::SetButton(0, false);
        Frame(input, ignoreGUI);
        // When the interface is ignored, the press frame gives start and move, since the pointer
        // jumped to {50, 50} in that frame. When it is respected, the same pair comes one frame
        // later at {300, 300}, and the two frames over the button that follow stay silent.
        if (ignoreGUI)
            EXPECT_EQ(rec.calls, (std::vector<std::string>{"start", "move", "move", "move", "end"}));
        else
            EXPECT_EQ(rec.calls, (std::vector<std::string>{"start", "move"}))
                << "the press starts once it leaves the button; the release over the button gives no end";
        EXPECT_EQ(input.GetScreenPos(), (Vector2{60, 60})) << "the position is read either way";
    }
}

// The adapter does not see a release over the button, so its press stays open. Code that relies on
// one end for each start must expect this.
TEST_F(UserInputTest, ReleaseOverAButtonKeepsThePressGoing)
{
    UserInput input = FourCallbacks();
    Input::SetPointer({300, 300});
    Input::SetButton(0, true);
    Frame(input);
    Input::SetPointer({50, 50});
    Input::SetButton(0, false);
    Frame(input);
    EXPECT_EQ(rec.Count("end"), 0);
    // The next press away from the button is still the same press: no second start.
    Input::SetPointer({300, 300});
    Input::SetButton(0, true);
    Frame(input);
    EXPECT_EQ(rec.Count("start"), 1);
}

// A touch phase maps straight to its callback: Moved, Stationary and Ended are reported by a fresh
// adapter that never saw a Began. Canceled makes no callback, not even end.
TEST_F(UserInputTest, TouchPhasesMapToTheCallbacks)
{
    struct Case
    {
        TouchPhase phase;
        std::vector<std::string> expected;
    };
    const Case cases[] = {{TouchPhase::Began, {"start"}},
                          {TouchPhase::Moved, {"move"}},
                          {TouchPhase::Stationary, {"stationary"}},
                          {TouchPhase::Ended, {"end"}},
                          {TouchPhase::Canceled, {}}};
    for (const Case& c : cases)
    {
        SCOPED_TRACE(static_cast<int>(c.phase));
        Input::Reset();
        rec = {};
        UserInput input = FourCallbacks();
        Input::FeedTouches({Touch{7, {320, 480}, {}, c.phase}});
        Frame(input);
        EXPECT_EQ(rec.calls, c.expected);
        // The canceled touch recorded nothing, so there is no first position to read.
        if (!c.expected.empty())
        {
            EXPECT_EQ(rec.positions[0], (Vector2{320, 480}));
        }
        // Read for a canceled touch too, although no callback is made.
        EXPECT_EQ(input.GetScreenPos(), (Vector2{320, 480}));
    }
}

TEST_F(UserInputTest, FirstTouchOverTheInterfaceIsIgnoredUnlessAsked)
{
    for (bool ignoreGUI : {false, true})
    {
        Input::Reset();
        rec = {};
        UserInput input = FourCallbacks();
        // The first finger is on the button; a second one elsewhere does not count either way.
        Input::FeedTouches(
            {Touch{1, {50, 50}, {}, TouchPhase::Began}, Touch{2, {400, 400}, {}, TouchPhase::Began}});
        Frame(input, ignoreGUI);
        // The first touch in the list decides alone. With the interface respected, the second
        // finger at {400, 400} does not step in for it.
        EXPECT_EQ(rec.calls, ignoreGUI ? std::vector<std::string>{"start"} : std::vector<std::string>{});
        if (ignoreGUI)
        {
            EXPECT_EQ(rec.positions[0], (Vector2{50, 50}));
        }
    }
}

// The held mouse button would give a start. With a touch present the mouse is not read at all, so
// one move at the finger's place is what remains.
TEST_F(UserInputTest, TouchesTakePrecedenceOverTheMouse)
{
    UserInput input = FourCallbacks();
    Input::SetPointer({400, 600});
    Input::SetButton(0, true);
    Input::FeedTouches({Touch{1, {200, 200}, {}, TouchPhase::Moved}});
    Frame(input);
    EXPECT_EQ(rec.calls, (std::vector<std::string>{"move"}));
    EXPECT_EQ(input.GetScreenPos(), (Vector2{200, 200}));
}

TEST_F(UserInputTest, ThreeCallbackFormLeavesStationaryOut)
{
    // Without a stationary callback, holding still must be silent for the mouse and for a finger
    // alike.
    UserInput input(rec.Record("start"), rec.Record("move"), rec.Record("end"));
    Input::SetPointer({400, 600});
    Frame(input);
    Input::SetButton(0, true);
    for (int i = 0; i < 3; ++i)
        Frame(input);
    Input::FeedTouches({Touch{1, {200, 200}, {}, TouchPhase::Stationary}});
    Frame(input);
    // The touches have to be gone before the release, because the mouse is not read while there
    // are any. The mouse press has survived the touch in between and still gets its end.
    Input::FeedTouches({});
    Input::SetButton(0, false);
    Frame(input);
    EXPECT_EQ(rec.calls, (std::vector<std::string>{"start", "end"}));
}

// A static query on the input alone, with no adapter involved.
TEST_F(UserInputTest, IsTouchingFollowsFingersAndTheButton)
{
    EXPECT_FALSE(UserInput::IsTouching());
    Input::SetButton(0, true);
    Input::BeginFrame();
    EXPECT_TRUE(UserInput::IsTouching());
    Input::SetButton(0, false);
    // The button is released in the same step, so the finger alone gives the result. It lies over
    // the simulated button, which makes no difference here.
    Input::FeedTouches({Touch{1, {10, 10}, {}, TouchPhase::Began}});
    Input::BeginFrame();
    EXPECT_TRUE(UserInput::IsTouching());
    Input::FeedTouches({});
    Input::BeginFrame();
    EXPECT_FALSE(UserInput::IsTouching());
}
} // namespace
