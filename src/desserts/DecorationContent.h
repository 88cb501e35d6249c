#pragma once

#include "data/ContentChecker.h"
#include "data/GameData.h"

#include <vector>

namespace decoration
{
/// The cup and decoration content every record of the game data needs, looked up in the resource
/// folders: "McGlass/glass1" with a child per sundae cup and each cup's texture, "ConeIceCreamGlass/" +
/// name, and "McSpoon/" + name and "ConeIceCreamSpoon/" + name each carrying its McSpoonSetting; and the
/// HUD's timing bar (its zones and arrow) with the placement hint.
std::vector<ContentProblem> CheckContent(const GameData& gd);
} // namespace decoration
