/*
 * Checks haptic feedback by the calls that arrive at Vibration, whose static counter and last
 * constant are reset before each test. The in-memory preference store keeps the "Haptic" switch
 * from leaking between tests.
 */
#include "audio/Haptics.h"

#include "engine/platform/Vibration.h"
#include "engine/prefs/PreferenceStore.h"

#include <gtest/gtest.h>

using engine::PreferenceStore;
using engine::Vibration;

class HapticsTest : public testing::Test
{
protected:
    void SetUp() override
    {
        PreferenceStore::OpenInMemory();
        Vibration::Reset();
    }
    void TearDown() override { PreferenceStore::Close(); }
};

TEST_F(HapticsTest, StrengthMapsToLevelAndPlatformConstant)
{
    struct Case
    {
        float intensity;
        HapticIntensity level;
        int constant;
    };
    // The last two rows lie outside the usual range: 5.0 still counts as Heavy, while a negative
    // strength gives Medium, not Light.
    const Case cases[] = {
        {0.2f, HapticIntensity::Light, Vibration::Constant("LONG_PRESS")},
        {0.5f, HapticIntensity::Medium, Vibration::Constant("VIRTUAL_KEY")},
        {0.7f, HapticIntensity::Heavy, Vibration::Constant("KEYBOARD_TAP")},
        {5.0f, HapticIntensity::Heavy, Vibration::Constant("KEYBOARD_TAP")},
        {-0.5f, HapticIntensity::Medium, Vibration::Constant("VIRTUAL_KEY")},
    };
    int calls = 0;
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.intensity);
        EXPECT_EQ(Haptics::LevelOf(c.intensity), c.level);
        Haptics::Feedback(c.intensity);
        // The counter keeps running through the loop, so the third case expects exactly 3 and a
        // doubled call would show.
        EXPECT_EQ(Vibration::CallCount(), ++calls);
        EXPECT_EQ(Vibration::LastConstant(), c.constant);
    }
}

TEST_F(HapticsTest, SwitchedOffMakesNoPlatformCall)
{
    PreferenceStore::SetInt("Haptic", 0);
    Haptics::Feedback(0.5f);
    Haptics::Feedback(HapticIntensity::Heavy);
    EXPECT_EQ(Vibration::CallCount(), 0);
    // The switch is read at the time of the call, so turning it on takes effect at once for the
    // next feedback.
    PreferenceStore::SetInt("Haptic", 1);
    Haptics::Feedback(HapticIntensity::Heavy);
    EXPECT_EQ(Vibration::CallCount(), 1);
}
