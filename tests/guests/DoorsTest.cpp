/*
 * Checks the sliding doors against a separate calculation of their path, one frame at a time. The
 * fixture builds a panel with two door images, hides it and runs one frame; Open() and Close() are
 * then called between frames, and each makes its first move at once using that frame's time. Later
 * moves come from stepping the engine, until the panel hides itself.
 */
#include "guests/Doors.h"

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Maths.h"
#include "engine/core/Time.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"

#include <gtest/gtest.h>
#include <vector>

using namespace engine;

namespace
{
constexpr float kFrame = 1.0f / 30.0f;

class DoorsTest : public testing::Test
{
protected:
    // Declared before the panel because members are initialised in this order, and the objects are
    // created with the engine already in place.
    Engine engine;
    GameObject* panel = GameObject::Create("Doors");
    Doors* doors = panel->AddComponent<Doors>();

    void SetUp() override
    {
        Time::Reset();
        doors->leftDoor = GameObject::Create("Left", panel->transform())->AddComponent<Image>();
        doors->rightDoor = GameObject::Create("Right", panel->transform())->AddComponent<Image>();
        panel->SetActive(false);
        engine.Step(kFrame); // the doors are worked during a frame, with its frame time
    }
    float X(Image* door) const { return door->rectTransform()->anchoredPosition().x; }
    /// The door's x after each frame: the clock grows by dt * (t + 1), the door follows it linearly.
    static std::vector<float> Expected(float from, float to)
    {
        std::vector<float> xs;
        // The first clock values are 0.0333 and 0.0678, which put a door opening to -400 at about
        // -13.3 and -27.1. Since t + 1 grows by 31/30 each frame, t passes 1 on frame 22, after
        // about 0.73 s. It ends near 1.057, so Lerp has to clamp for the last value to be exactly
        // the target.
        for (float t = 0; t < 1;)
        {
            t += kFrame * (t + 1);
            xs.push_back(Maths::Lerp(from, to, t));
        }
        return xs;
    }
};
} // namespace

TEST_F(DoorsTest, OpenSlidesApartFasterAndFasterThenHides)
{
    std::vector<float> expected = Expected(0, -400);
    ASSERT_GT(expected.size(), 15u);
    ASSERT_LT(expected.size(), 30u) << "quicker than a steady second";
    doors->Open();
    EXPECT_TRUE(panel->activeSelf());
    std::vector<float> left{X(doors->leftDoor)}, right{X(doors->rightDoor)};
    // Starts at 1 because Open() has already made the first move, recorded just above.
    for (size_t i = 1; i < expected.size(); ++i)
    {
        engine.Step(kFrame);
        left.push_back(X(doors->leftDoor));
        right.push_back(X(doors->rightDoor));
    }
    for (size_t i = 0; i < expected.size(); ++i)
    {
        EXPECT_NEAR(left[i], expected[i], 0.01f) << i;
        EXPECT_NEAR(right[i], -expected[i], 0.01f) << i;
    }
    EXPECT_GT(left[left.size() - 1] - left[left.size() - 2], left[1] - left[0]) << "steps grow, backwards";
    EXPECT_FLOAT_EQ(left.back(), -400);
    EXPECT_TRUE(panel->activeSelf()) << "hidden the frame after";
    engine.Step(kFrame);
    EXPECT_FALSE(panel->activeSelf());
}

TEST_F(DoorsTest, CloseSlidesTogetherThenRunsTheCallbackAndHides)
{
    int calls = 0;
    bool wasShownAtCallback = false;
    // Close() is called without an Open() before it, so the doors must start from 400 either side
    // by themselves; the first move brings the left one to about -386.7.
    doors->Close([&] { ++calls, wasShownAtCallback = panel->activeSelf(); });
    EXPECT_TRUE(panel->activeSelf());
    EXPECT_NEAR(X(doors->leftDoor), Expected(-400, 0)[0], 0.01f);
    EXPECT_NEAR(X(doors->rightDoor), Expected(400, 0)[0], 0.01f);
    // Forty frames are well beyond the 22 of the slide, so a callback that ran again later would
    // show in the count.
    for (int i = 0; i < 40; ++i)
        engine.Step(kFrame);
    EXPECT_EQ(calls, 1);
    EXPECT_TRUE(wasShownAtCallback);
    EXPECT_FALSE(panel->activeSelf());
    EXPECT_FLOAT_EQ(X(doors->leftDoor), 0);
    EXPECT_FLOAT_EQ(X(doors->rightDoor), 0);
    // Without a callback a close just ends hidden.
    doors->Close(nullptr);
    // The count staying at 1 also shows that the earlier callback is not kept for the next close.
    for (int i = 0; i < 40; ++i)
        engine.Step(kFrame);
    EXPECT_EQ(calls, 1);
    EXPECT_FALSE(panel->activeSelf());
}
