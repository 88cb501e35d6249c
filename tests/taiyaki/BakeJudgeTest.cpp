// The bake degree, the cooking score and the title shown for a bake taken out at a ratio.
#include "taiyaki/BakeJudge.h"

#include <gtest/gtest.h>

using BakeJudge::Title;

TEST(BakeJudge, DegreeScoreAndTitleFollowTheRatioAgainstTheLimits)
{
    struct Case
    {
        float ratio, fail;
        int degree;
        float score;
        Title title;
    };
    // Front good 0.5 and perfect 0.6 throughout.
    const Case cases[] = {
        {0.55f, 0.85f, 0, 1, Title::Good},  {0.7f, 0.85f, 1, 0, Title::Perfect},
        {0.9f, 0.85f, 2, 1, Title::Oops},   {1.0f, 0.85f, 2, 1, Title::Oops},
        {0.6f, 0.85f, 2, 1, Title::Oops},   {0.85f, 0.85f, 2, 1, Title::Oops},
        {1.0f, 1.0f, 1, 0, Title::Perfect}, {1.0f, 1.2f, 1, 0, Title::Perfect},
        {0.45f, 0.85f, 0, 1, Title::Oops},  {0.84f, 0.85f, 1, 0, Title::Perfect},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(testing::Message() << "ratio " << c.ratio << " fail " << c.fail);
        int degree = BakeJudge::Degree(c.ratio, 0.6f, c.fail);
        EXPECT_EQ(degree, c.degree);
        EXPECT_EQ(BakeJudge::CookingScore(degree), c.score);
        EXPECT_EQ(BakeJudge::CelebrationTitle(c.ratio, 0.5f, 0.6f, c.fail), c.title);
    }
}
