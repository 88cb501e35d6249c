#pragma once

#include "data/ContentChecker.h"
#include "data/GameData.h"

#include <vector>

namespace upgrades
{
/// The scenery every scene-upgrade step needs, looked up in the resource folders: the template
/// "EnvironmentPrefabs/upgradeItems/" + name of each added piece, carrying an UpgradeItemsControl, and
/// "Materials/" + name for every name of its material lists.
std::vector<ContentProblem> CheckContent(const GameData& gd);
} // namespace upgrades
