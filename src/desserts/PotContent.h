#pragma once

#include "data/ContentChecker.h"
#include "data/GameData.h"

#include <vector>

namespace pots
{
/// The level content every pot of the game data needs, looked up in the resource folders: for each
/// popsicle pot and cyclone machine a child with its id as index in each container the level scene's
/// driver names (`popsiclePotParts`, `cyclonePotParts`), "Pot/" + id + "_kaoguo" for every taiyaki pan
/// above 0, and the shop's pictures "UnlockPrefab/Pot/" + iconName with its "_lock" version.
std::vector<ContentProblem> CheckContent(const GameData& gd);
} // namespace pots
