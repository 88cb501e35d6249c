#include "taiyaki/BakeJudge.h"

namespace BakeJudge
{
int Degree(float ratio, float perfectValue, float failValue)
{
    if (ratio < perfectValue) return 0;
    if (ratio > perfectValue && (failValue >= 1 || ratio < failValue)) return 1;
    return 2;
}

float CookingScore(int degree)
{
    return degree == 1 ? 0.0f : 1.0f;
}

Title CelebrationTitle(float ratio, float frontGoodValue, float perfectValue, float failValue)
{
    if (frontGoodValue <= ratio && ratio < perfectValue) return Title::Good;
    // The title follows the degree: with no over-baking a cake held to the end is still just right.
    if (Degree(ratio, perfectValue, failValue) == 1) return Title::Perfect;
    return Title::Oops;
}
} // namespace BakeJudge
