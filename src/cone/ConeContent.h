#pragma once

#include "data/ContentChecker.h"

#include <vector>

class GameData;

namespace cone
{
/// The cone recipes' target pictures: "TargetConeIceCream/" + targetIconName must be a template whose root
/// carries a TargetConeIceCreamSetting with its cream (sc) and that cream a SpiralCream.
std::vector<ContentProblem> CheckContent(const GameData& gd);
} // namespace cone
