#pragma once

#include "data/ContentChecker.h"
#include "data/GameData.h"

#include <vector>

namespace sundae
{
/// The sundae and cone stage content every record of the game data needs, looked up in the resource
/// folders: the cream emitter and the vertical taste instruction; for every topping record its bottle
/// (a collider to tap, a nozzle), its grains (on the "McSeasoning" layer, with a body) and its topping in
/// "McFlurry/1"; the scene's cup and cone holder with their McCupSetting points; the stirring machine's
/// switch and the HUD's stir bar.
std::vector<ContentProblem> CheckContent(const GameData& gd);
} // namespace sundae
