#pragma once

#include "engine/core/Vector.h"

#include <vector>

/// A mould cavity's outline seen from above: points (x, 0, z) in the mould's own space, in order round the
/// edge. Answers where a thing dropped into the mould comes to lie.
namespace CavityOutline
{
/// Whether (x, z) lies inside the outline at least margin away from its edge.
bool Contains(const std::vector<engine::Vector3>& outline, float x, float z, float margin = 0);
/// The point itself when it lies inside with the margin; otherwise the nearest point toward the outline's
/// centre that does (the centre when nothing else does). y is kept.
engine::Vector3 PullInside(const std::vector<engine::Vector3>& outline, engine::Vector3 p, float margin);
} // namespace CavityOutline
