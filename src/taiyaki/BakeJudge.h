#pragma once

#include <string>

/// How a taiyaki's bake is judged from the bake ratio (seconds of heat over the bake time) at the moment it
/// is taken out, against the level's bake limits.
namespace BakeJudge
{
/// 0 under-baked, 1 just right, 2 over-baked. A ratio exactly on the perfect mark counts as over-baked,
/// and a fail mark of 1 or more never over-bakes.
int Degree(float ratio, float perfectValue, float failValue);
/// The result panel's cooking penalty: 0 for a cake baked just right, else 1.
float CookingScore(int degree);

enum class Title
{
    Good,
    Perfect,
    Oops
};
/// The title shown for a bake taken out at this ratio: "good" inside the early window, "perfect" when the
/// degree is just right (so a fail mark of 1 held to the end is perfect too), "oops" otherwise.
Title CelebrationTitle(float ratio, float frontGoodValue, float perfectValue, float failValue);
} // namespace BakeJudge
