#pragma once

#include "engine/core/Vector.h"

#include <vector>

/// Where on the rim of the cup (or along the cone's line) a decoration lands for a placement percent.
namespace decoration
{
/// How far below the highest vertex a vertex still counts as rim.
inline constexpr float kRimBand = 0.01f;
/// Rim vertices are kept up to this z: in the cup meshes that is the half away from the camera, so
/// the decoration stands behind the cream as seen from the front.
inline constexpr float kRimMaxZ = 0.1f;
/// The decoration sits this far above the rim point on a sundae cup.
inline constexpr float kCupLift = 0.11f;

/// The rim points of a cup mesh (mesh-local): within kRimBand of the top and z <= kRimMaxZ, largest x
/// first. Empty for an empty mesh.
std::vector<engine::Vector3> CupRimPoints(const std::vector<engine::Vector3>& vertices);
/// The vertices sorted by x, largest first (the cone's target line).
std::vector<engine::Vector3> SortedByXDescending(std::vector<engine::Vector3> vertices);
/// The entry j with j / n <= percent < (j + 1) / n, or -1 when there is none (no entries, percent
/// below 0 or at or past 1).
int PercentIndex(int n, float percent);
/// The turn about y (degrees, unsigned) that faces the decoration out from the cup's axis through the
/// point: the angle between (x, z) and (1, 0).
float RimAngle(engine::Vector3 point);
} // namespace decoration
