#pragma once

#include "engine/core/Vector.h"

namespace Vondra::AStarPathFinding
{
/// One cell of the grid. The search writes its costs and parent in place, so a cell keeps the values of the
/// last search that touched it.
class Node
{
public:
    int gCost = 0;
    int hCost = 0;
    int gridX = 0;
    int gridY = 0;
    Node* parent = nullptr;
    bool walkable = true;
    engine::Vector3 worldPos;

    Node() = default;
    Node(bool walkable, engine::Vector3 pos, int gridX, int gridY);

    int fCost() const { return gCost + hCost; }
};
} // namespace Vondra::AStarPathFinding
