#pragma once

#include "engine/core/Component.h"
#include "engine/core/Vector.h"
#include "guests/Node.h"

namespace engine
{
class Transform;
}

namespace Vondra::AStarPathFinding
{
class Grid;

/// Searches, every frame, the way between two markers over the Grid on the same object and publishes it
/// in the grid's path. When the target cannot be reached the previous path stays.
class PathFinding : public engine::Component
{
public:
    Grid* _grid = nullptr;
    engine::Transform* start = nullptr;
    engine::Transform* end = nullptr;

    void Deserialize(engine::ComponentReader& reader) override;
    void Start() override;
    void Update() override;

    /// A* from the cell of startPos to the cell of endPos; on success the grid's path holds the way.
    void FindPath(engine::Vector3 startPos, engine::Vector3 endPos);
    /// Follows parents back from endNode and stores the cells after startNode, in walking order.
    void RetracePath(Node* startNode, Node* endNode);
    /// Octile distance: 10 per straight step, 14 per diagonal one.
    static int GetDistance(const Node& nodeA, const Node& nodeB);
};
} // namespace Vondra::AStarPathFinding
