#pragma once

#include "engine/core/Component.h"
#include "engine/core/Vector.h"
#include "guests/Node.h"

#include <functional>
#include <vector>

namespace engine
{
class LineRenderer;
class Transform;
} // namespace engine

namespace Vondra::AStarPathFinding
{
/// Samples the ground (world X and Z) under the object into square cells, walkable unless a sphere of the
/// cell's radius touches a collider on unwalkableMask. Cells are built once, when the component starts.
class Grid : public engine::Component
{
public:
    /// Whether a sphere touches a collider on one of the layers of the mask.
    using SphereOverlap = std::function<bool(engine::Vector3 centre, float radius, int layerMask)>;

    int unwalkableMask = 0;              // scene field: a layer mask, or a list of layer names
    engine::Vector2 worldGridSize{1, 1}; // x along world X, y along world Z
    float nodeRadius = 1;
    std::vector<std::vector<Node>> grid; // [x][y]
    std::vector<Node*> path;             // first step after the start cell through the target cell
    engine::Transform* test = nullptr;   // debug marker: a red ray rises from the cell under it
    float nodeDiameter = 0;
    int gridSizeX = 0;
    int gridSizeY = 0;

    /// How cells are tested for obstacles: the physics world's sphere overlap unless set (tests, tools).
    SphereOverlap checkSphere;

    void Deserialize(engine::ComponentReader& reader) override;
    void Start() override;
    void Update() override;

    /// Works out the cell counts from the extent and the radius and builds the cells.
    void Init();
    /// (Re)builds every cell from the object's current position.
    void GenerateGrid();
    /// The cell nearest to a world point (its height ignored); points off the grid snap to the edge.
    /// Nothing only while the grid has no cells.
    Node* NodeFromWorldPoint(engine::Vector3 worldPos);
    /// The up to eight cells around node, column by column (dx outer, dy inner), blocked ones included.
    std::vector<Node*> GetNeighbours(const Node& node);

private:
    bool Overlaps(engine::Vector3 centre) const;
    void DrawTestRay();

    engine::LineRenderer* testRay = nullptr; // the red ray over the cell under the debug marker
};
} // namespace Vondra::AStarPathFinding
