/*
 * Divides a rectangle centred on the object into cells and records for each whether an obstacle
 * overlaps it. Init turns the extent and radius into cell counts, and GenerateGrid then fills the
 * cells through Overlaps. Lookups by world point or by neighbour return pointers into that
 * storage, so they hold only until the next rebuild. Each frame a debug ray is moved to the cell
 * found for the marker, if there is one.
 */
#include "guests/Grid.h"

#include "engine/core/ComponentReader.h"
#include "engine/core/ComponentRegistry.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Maths.h"
#include "engine/core/Transform.h"
#include "engine/physics/Physics.h"
#include "engine/render/LineRenderer.h"
#include "engine/render/Material.h"

#include <cmath>
#include <memory>
#include <string>
#include <vector>

namespace Vondra::AStarPathFinding
{
REGISTER_COMPONENT(Grid)

namespace
{
// Far more cells than a walkable floor needs; a larger count is a content slip, not a grid to allocate.
constexpr double kMaxCells = 1 << 20;

/// Clamp to [0, 1] that also maps a NaN to 0, so a bad point still lands on a cell.
float Fraction01(float v)
{
    // A NaN fails v > 0 and so takes the last branch.
    return v > 0.0f ? (v < 1.0f ? v : 1.0f) : 0.0f;
}
} // namespace

void Grid::Deserialize(engine::ComponentReader& reader)
{
    std::vector<std::string> layerNames;
    // The field has two forms: an array is read as layer names, and anything else goes to the
    // integer read below.
    if (reader.Has("unwalkableMask") && reader.fields()["unwalkableMask"].is_array() &&
        reader.Read("unwalkableMask", layerNames))
    {
        // Starts from no layers, so the list replaces the default. Layers 3 and 8 would give 8 |
        // 256 = 264; an unknown name is logged and adds no bit.
        unwalkableMask = 0;
        for (const std::string& name : layerNames)
        {
            int layer = engine::Physics::NameToLayer(name);
            if (layer < 0)
                engine::Log::Error("Grid: unwalkableMask names the layer \"" + name +
                                   "\", which does not exist");
            else
                unwalkableMask |= 1 << layer;
        }
    }
    else
        reader.Read("unwalkableMask", unwalkableMask);
    reader.Read("worldGridSize", worldGridSize);
    reader.Read("nodeRadius", nodeRadius);
    reader.Ref("test", test);
}

void Grid::Start()
{
    Init();
}

void Grid::Init()
{
    nodeDiameter = nodeRadius * 2;
    // Emptied before the values are checked, so a refused configuration leaves no old cells
    // behind. path goes too, because it points into grid.
    gridSizeX = gridSizeY = 0;
    grid.clear();
    path.clear();
    // An extent of 10 by 6 with radius 0.5 gives 10 by 6 cells. A zero radius gives an infinity or
    // a NaN here, which the check below refuses.
    double cellsX = worldGridSize.x / nodeDiameter;
    double cellsY = worldGridSize.y / nodeDiameter;
    // The product is compared as a double, so a huge count cannot overflow an int. 1024 by 1024
    // cells is exactly the limit and still passes.
    bool isSane = std::isfinite(nodeRadius) && nodeRadius > 0 && std::isfinite(cellsX) &&
                  std::isfinite(cellsY) && cellsX >= 0 && cellsY >= 0 &&
                  std::nearbyint(cellsX) * std::nearbyint(cellsY) <= kMaxCells;
    if (!isSane)
    {
        engine::Log::Error("Grid on " + gameObject()->Path() + ": worldGridSize (" +
                           std::to_string(worldGridSize.x) + ", " + std::to_string(worldGridSize.y) +
                           ") with nodeRadius " + std::to_string(nodeRadius) +
                           " gives no usable cells; the grid stays empty");
        return;
    }
    // Halves go to the even count (2.5 cells make 2, 3.5 make 4), as the floors were laid out with.
    gridSizeX = static_cast<int>(std::nearbyint(cellsX));
    gridSizeY = static_cast<int>(std::nearbyint(cellsY));
    GenerateGrid();
}

// Relies on nodeDiameter and the cell counts that Init has worked out. Every node is replaced, so
// pointers taken earlier, those in path included, must not be used afterwards.
void Grid::GenerateGrid()
{
    grid.assign(gridSizeX, std::vector<Node>(gridSizeY));
    // The lowest X and Z corner of the extent, at the object's own height. Only the position
    // counts: turning the object does not turn the grid.
    engine::Vector3 bottomLeft =
        transform()->position() - engine::Vector3(worldGridSize.x / 2, 0, worldGridSize.y / 2);
    for (int x = 0; x < gridSizeX; ++x)
    {
        for (int y = 0; y < gridSizeY; ++y)
        {
            // The radius moves from the cell's corner to its middle: with the object at 0, width
            // 10 and radius 0.5, the centres run from -4.5 to 4.5.
            engine::Vector3 centre =
                bottomLeft + engine::Vector3(x * nodeDiameter + nodeRadius, 0, y * nodeDiameter + nodeRadius);
            grid[x][y] = Node(!Overlaps(centre), centre, x, y);
        }
    }
}

bool Grid::Overlaps(engine::Vector3 centre) const
{
    // A checkSphere that is set replaces the physics query entirely and must give true for a
    // blocked cell.
    if (checkSphere) return checkSphere(centre, nodeRadius, unwalkableMask);
    return !engine::Physics::OverlapSphere(centre, nodeRadius, static_cast<uint32_t>(unwalkableMask)).empty();
}

Node* Grid::NodeFromWorldPoint(engine::Vector3 worldPos)
{
    if (gridSizeX <= 0 || gridSizeY <= 0 || static_cast<int>(grid.size()) != gridSizeX) return nullptr;
    engine::Vector3 d = worldPos - transform()->position();
    // The place within the extent as a fraction, 0 at the low edge and 1 at the high edge. A zero
    // extent gives 0 instead of a division by zero.
    float px = worldGridSize.x > 0 ? Fraction01((d.x + worldGridSize.x / 2) / worldGridSize.x) : 0.0f;
    float pz = worldGridSize.y > 0 ? Fraction01((d.z + worldGridSize.y / 2) / worldGridSize.y) : 0.0f;
    // Scaling by the count minus one makes a fraction of 1 the last index and not one past it.
    // With ten cells, 0.72 gives 6.48 and so index 6.
    int x = engine::Maths::RoundToInt(px * (gridSizeX - 1));
    int y = engine::Maths::RoundToInt(pz * (gridSizeY - 1));
    return &grid[x][y];
}

// Only the node's indices are read, so a copy of a node works as well. In a grid of at least three
// by three, a corner gets three neighbours, an edge cell five and an inner cell eight.
std::vector<Node*> Grid::GetNeighbours(const Node& node)
{
    std::vector<Node*> neighbours;
    for (int dx = -1; dx <= 1; ++dx)
    {
        for (int dy = -1; dy <= 1; ++dy)
        {
            if (dx == 0 && dy == 0) continue;
            int x = node.gridX + dx;
            int y = node.gridY + dy;
            if (x >= 0 && x < gridSizeX && y >= 0 && y < gridSizeY) neighbours.push_back(&grid[x][y]);
        }
    }
    return neighbours;
}

void Grid::Update()
{
    DrawTestRay();
}

void Grid::DrawTestRay()
{
    Node* node = test ? NodeFromWorldPoint(test->position()) : nullptr;
    if (!node)
    {
        // No marker and no cells both end here; the ray is hidden and kept for reuse.
        if (testRay) testRay->gameObject()->SetActive(false);
        return;
    }
    // Built on first need, so a grid without a marker never creates the extra object.
    if (!testRay)
    {
        engine::GameObject* ray = engine::GameObject::Create("TestRay", transform());
        testRay = ray->AddComponent<engine::LineRenderer>();
        auto material = std::make_shared<engine::Material>("Unlit");
        material->SetColor(engine::Color::red());
        testRay->SetSharedMaterial(material);
        testRay->startColor = testRay->endColor = engine::Color::red();
        testRay->startWidth = testRay->endWidth = 0.05f;
    }
    testRay->gameObject()->SetActive(true);
    testRay->SetPositions({node->worldPos, node->worldPos + engine::Vector3::up()});
}
} // namespace Vondra::AStarPathFinding
