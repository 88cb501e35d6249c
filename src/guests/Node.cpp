/*
 * Sets a cell's place and walkability; costs and parent keep their defaults.
 */
#include "guests/Node.h"

namespace Vondra::AStarPathFinding
{
Node::Node(bool walkable_, engine::Vector3 pos, int gridX_, int gridY_)
    : gridX(gridX_), gridY(gridY_), walkable(walkable_), worldPos(pos)
{
}
} // namespace Vondra::AStarPathFinding
