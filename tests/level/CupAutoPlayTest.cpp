// When the built-in player taps the decoration's bar.
#include "level/autoplay/CupAutoPlay.h"

#include "level/autoplay/AutoPlayer.h"

#include <gtest/gtest.h>

namespace
{
TEST(CupAutoPlay, AimsAtThePerfectMiddleUnlessAReleaseIsChosen)
{
    const std::array<float, 4> limits{0.3f, 0.45f, 0.6f, 0.75f};
    AutoPlayer::releaseFraction.reset();
    EXPECT_FLOAT_EQ(CupAutoPlay::Aim(limits), 0.525f);
    AutoPlayer::releaseFraction = 0.8f;
    EXPECT_FLOAT_EQ(CupAutoPlay::Aim(limits), 0.8f);
    AutoPlayer::releaseFraction.reset();
}

// The tap is seen a frame later, so it comes on the frame before the arrow passes the aim, going either
// way, and not while the arrow is still far.
TEST(CupAutoPlay, TapsTheFrameBeforeTheArrowPassesTheAim)
{
    struct Case
    {
        float previous, current, aim;
        bool due;
    };
    const Case cases[] = {{0.40f, 0.46f, 0.5f, true}, {0.30f, 0.35f, 0.5f, false},
                          {0.60f, 0.54f, 0.5f, true}, {0.70f, 0.65f, 0.5f, false},
                          {0.48f, 0.52f, 0.5f, true}, {0.97f, 1.0f, 1.0f, true},
                          {0.5f, 0.5f, 0.8f, false}};
    for (const Case& c : cases)
        EXPECT_EQ(CupAutoPlay::IsTapDue(c.previous, c.current, c.aim), c.due)
            << c.previous << " -> " << c.current << " aiming at " << c.aim;
}
} // namespace
