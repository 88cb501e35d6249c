/*
 * Tests how a floor area is divided into cells, which cells are blocked, and how world points and
 * neighbours are looked up. Each case sets an extent and a cell radius through Build(), which
 * calls Init(), and then reads the resulting nodes. Obstacles come from the checkSphere hook,
 * which the fixture replaces with an empty floor; the last test clears the hook so that the
 * physics system answers instead. The grid lies flat, so its Y index runs along world Z.
 */
#include "guests/Grid.h"

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/PhysicsSystem.h"
#include "engine/physics/SphereCollider.h"
#include "engine/render/LineRenderer.h"

#include <gtest/gtest.h>
#include <utility>
#include <vector>

using namespace engine;
using Vondra::AStarPathFinding::Grid;
using Vondra::AStarPathFinding::Node;

namespace
{
class GridTest : public testing::Test
{
protected:
    Engine engine;
    GameObject* floor = GameObject::Create("Floor");
    Grid* grid = floor->AddComponent<Grid>();

    void SetUp() override
    {
        Log::Clear();
        // The hook returns true when something overlaps the sphere, so a cell is walkable when it
        // returns false.
        grid->checkSphere = [](Vector3, float, int) { return false; }; // an empty floor unless a case says
    }

    void Build(Vector2 size, float radius)
    {
        grid->worldGridSize = size;
        grid->nodeRadius = radius;
        grid->Init();
    }
    // Gives the indices stored in the node itself, so comparing them with the array position also
    // checks that Init() filled them in.
    static std::pair<int, int> Cell(const Node* n) { return {n->gridX, n->gridY}; }
};
} // namespace

// The count per axis is the extent divided by the cell diameter, rounded to the nearest whole
// number, with exact halves going to the even one: 5 / 2 = 2.5 gives 2, but 7 / 2 = 3.5 gives 4.
TEST_F(GridTest, CellCountsRoundHalvesToEven)
{
    struct Case
    {
        Vector2 size;
        float radius;
        int x, y;
    };
    const Case cases[] = {
        {{5, 5}, 1, 2, 2},       // 2.5 cells
        {{7, 7}, 1, 4, 4},       // 3.5 cells
        {{6, 10}, 1, 3, 5},      // whole counts, X and Z apart
        {{4.9f, 1}, 0.5f, 5, 1}, // 4.9 rounds up
        {{1, 1}, 1, 0, 0},       // 0.5 rounds to 0: a grid without cells
    };
    for (const Case& c : cases)
    {
        Build(c.size, c.radius);
        SCOPED_TRACE(testing::Message() << c.size.x << " x " << c.size.y << " r " << c.radius);
        EXPECT_FLOAT_EQ(grid->nodeDiameter, 2 * c.radius);
        EXPECT_EQ(grid->gridSizeX, c.x);
        EXPECT_EQ(grid->gridSizeY, c.y);
        ASSERT_EQ(grid->grid.size(), static_cast<size_t>(c.x));
        for (auto& column : grid->grid)
            EXPECT_EQ(column.size(), static_cast<size_t>(c.y));
    }
    // An extent too small for one cell is a valid, empty grid and logs nothing, unlike the bad
    // input tested further down.
    EXPECT_EQ(Log::Count(LogLevel::Error), 0);
}

TEST_F(GridTest, CellsAreCentredFromTheBottomLeftCornerAndBlockedByTheOverlapTest)
{
    // A floor away from the origin shows that cells follow the object. The 4 x 2 extent has its
    // corner at (8, 3, -3), and half a cell further in is the first centre, (8.5, 3, -2.5).
    floor->transform()->SetPosition({10, 3, -2});
    std::vector<float> radii;
    std::vector<int> masks;
    grid->unwalkableMask = 1 << 8;
    // An obstacle covering world x in [9, 10], seen through the sphere of each cell.
    grid->checkSphere = [&](Vector3 c, float r, int mask)
    {
        radii.push_back(r);
        masks.push_back(mask);
        // The comparisons are strict, so merely touching does not block: the sphere at 8.5 ends at
        // 9 and the one at 10.5 starts at 10. Only column 1, centred at 9.5, overlaps.
        return c.x + r > 9 && c.x - r < 10;
    };
    Build({4, 2}, 0.5f);
    ASSERT_EQ(grid->gridSizeX, 4);
    ASSERT_EQ(grid->gridSizeY, 2);
    for (int x = 0; x < 4; ++x)
        for (int y = 0; y < 2; ++y)
        {
            const Node& n = grid->grid[x][y];
            EXPECT_EQ(n.gridX, x);
            EXPECT_EQ(n.gridY, y);
            EXPECT_FLOAT_EQ(n.worldPos.x, 8.5f + x);
            EXPECT_FLOAT_EQ(n.worldPos.y, 3.0f);
            EXPECT_FLOAT_EQ(n.worldPos.z, -2.5f + y);
            EXPECT_EQ(n.walkable, x != 1) << x << "," << y;
            EXPECT_EQ(n.gCost, 0);
            EXPECT_EQ(n.parent, nullptr);
        }
    // Eight entries for eight cells: the hook is asked once per cell, with the full node radius
    // and the unchanged mask.
    EXPECT_EQ(radii, std::vector<float>(8, 0.5f));
    EXPECT_EQ(masks, std::vector<int>(8, 1 << 8));
}

TEST_F(GridTest, WorldPointsMapToTheNearestCellAndSnapToTheEdge)
{
    floor->transform()->SetPosition({100, 0, 50});
    // For an offset of 2, f = (2 + 5) / 10 = 0.7 and 0.7 * 4 = 2.8, which rounds to column 3; an
    // offset of -2 gives 1.2 and row 1.
    Build({10, 10}, 1); // 5 x 5 cells; a fraction f of the extent maps to f * 4
    struct Case
    {
        Vector3 offset;
        int x, y;
    };
    const Case cases[] = {
        {{0, 0, 0}, 2, 2},          {{-3.75f, 0, 3.75f}, 0, 4}, // 0.5 and 3.5 go to the even neighbour
        {{-1.25f, 0, 1.25f}, 2, 2},                             // 1.5 and 2.5 too
        {{-5, 0, 5}, 0, 4},                                     // the corners of the extent
        {{-80, 0, 1000}, 0, 4},                                 // far off the grid: the edge cell
        {{2, 500, -2}, 3, 1},                                   // the height does not count
    };
    for (const Case& c : cases)
    {
        Node* n = grid->NodeFromWorldPoint(Vector3(100, 0, 50) + c.offset);
        ASSERT_NE(n, nullptr);
        EXPECT_EQ(Cell(n), std::make_pair(c.x, c.y)) << c.offset.x << ", " << c.offset.z;
        // The result points at the grid's own node, not at a copy, so changes made through it are
        // seen in the grid.
        EXPECT_EQ(n, &grid->grid[c.x][c.y]);
    }
}

TEST_F(GridTest, NeighboursComeColumnByColumnIncludingBlockedCells)
{
    // Centres lie at -2, 0 and 2 on each axis, so only cell (2, 2) has both coordinates above 0.
    grid->checkSphere = [](Vector3 c, float, int) { return c.x > 0 && c.z > 0; }; // only the upper right
    Build({6, 6}, 1);                                                             // 3 x 3
    using P = std::pair<int, int>;
    auto cells = [&](int x, int y)
    {
        std::vector<P> out;
        for (Node* n : grid->GetNeighbours(grid->grid[x][y]))
            out.push_back(Cell(n));
        return out;
    };
    // X is the outer order and Y the inner one, with the cell itself left out. The blocked cell
    // (2, 2) is still listed, so callers have to check walkable themselves.
    EXPECT_EQ(cells(1, 1), (std::vector<P>{{0, 0}, {0, 1}, {0, 2}, {1, 0}, {1, 2}, {2, 0}, {2, 1}, {2, 2}}));
    EXPECT_EQ(cells(0, 0), (std::vector<P>{{0, 1}, {1, 0}, {1, 1}}));
    EXPECT_EQ(cells(2, 1), (std::vector<P>{{1, 0}, {1, 1}, {1, 2}, {2, 0}, {2, 2}}));
    EXPECT_FALSE(grid->grid[2][2].walkable);
}

TEST_F(GridTest, BadExtentOrRadiusLeavesAnEmptyGridWithALoggedError)
{
    // Besides zero and negative values, a radius of 1e-30 would give about 2.5e30 cells, far more
    // than an int can count, and NaN makes every ordering comparison false, so a plain "radius <=
    // 0" test would let it through.
    const std::pair<Vector2, float> cases[] = {
        {{5, 5}, 0}, {{5, 5}, -1}, {{-4, 4}, 1}, {{5, 5}, 1e-30f}, {{5, 5}, std::nanf("")}};
    for (auto [size, radius] : cases)
    {
        Log::Clear();
        Build(size, radius);
        EXPECT_EQ(grid->gridSizeX * grid->gridSizeY, 0);
        EXPECT_TRUE(grid->grid.empty());
        // A lookup on an empty grid gives null, so callers must check the result before using it.
        EXPECT_EQ(grid->NodeFromWorldPoint({0, 0, 0}), nullptr);
        EXPECT_TRUE(Log::Contains(LogLevel::Error, "Grid on Floor")) << size.x << " r " << radius;
    }
}

TEST_F(GridTest, DebugMarkerRaisesARedRayFromTheCellUnderIt)
{
    Build({4, 4}, 1); // 2 x 2 cells centred at (+-1, 0, +-1)
    GameObject* marker = GameObject::Create("Marker");
    grid->test = marker->transform();
    marker->transform()->SetPosition({0.7f, 3, -1.4f});
    // The ray is made or updated while the engine steps, so it is looked for only after a frame.
    engine.Step(1.0f / 30);
    Transform* ray = floor->transform()->Find("TestRay");
    ASSERT_NE(ray, nullptr);
    auto* line = ray->gameObject()->GetComponent<LineRenderer>();
    ASSERT_NE(line, nullptr);
    std::vector<Vector3> points = line->WorldPositions();
    ASSERT_EQ(points.size(), 2u);
    // The marker at x = 0.7, z = -1.4 lies at fractions 0.675 and 0.15 of the extent; with two
    // cells per axis these round to 1 and 0. The ray starts at that cell's centre, whatever the
    // marker's height.
    EXPECT_EQ(points[0], grid->grid[1][0].worldPos);
    EXPECT_EQ(points[1], grid->grid[1][0].worldPos + Vector3::up());
    EXPECT_EQ(line->startColor, Color::red());
    grid->test = nullptr;
    engine.Step(1.0f / 30);
    // Clearing the marker hides the ray object instead of destroying it, which is why the earlier
    // pointer can still be used.
    EXPECT_FALSE(ray->gameObject()->activeSelf());
}

TEST_F(GridTest, ObstaclesComeFromThePhysicsOverlapTestOnTheMaskedLayers)
{
    PhysicsSystem::Install(engine);
    // With no hook set, Init() falls back to the physics overlap test, so the physics system must
    // be installed before the first Build().
    grid->checkSphere = nullptr;
    // A crate on layer 8 covers the cells of column 1; a ball on layer 9 sits on cell (3, 0).
    GameObject* crate = GameObject::Create("Crate");
    crate->layer = 8;
    crate->transform()->SetPosition({-0.5f, 0, 0});
    // The crate spans x from -0.8 to -0.2, inside column 1 (-1 to 0), and is deep enough to reach
    // all four rows. No frame runs before the build, so the overlap test must see the colliders
    // where they have just been placed.
    crate->AddComponent<BoxCollider>()->size = {0.6f, 1, 4};
    GameObject* ball = GameObject::Create("Ball");
    ball->layer = 9;
    ball->transform()->SetPosition({1.5f, 0, -1.5f});
    // The nearest other centres are 1 away, more than 0.5 + 0.2, so the ball blocks a single cell.
    ball->AddComponent<SphereCollider>()->radius = 0.2f;

    struct Case
    {
        int mask;
        std::vector<std::pair<int, int>> blocked;
    };
    const Case cases[] = {{1 << 8, {{1, 0}, {1, 1}, {1, 2}, {1, 3}}},
                          {1 << 9, {{3, 0}}},
                          {(1 << 8) | (1 << 9), {{1, 0}, {1, 1}, {1, 2}, {1, 3}, {3, 0}}},
                          {1 << 2, {}}};
    for (const Case& c : cases)
    {
        // The same scene is rebuilt for each mask. Layer 2 holds no object, so the last case must
        // leave every cell walkable.
        grid->unwalkableMask = c.mask;
        Build({4, 4}, 0.5f); // unit cells centred on (-1.5 .. 1.5, 0, -1.5 .. 1.5)
        std::vector<std::pair<int, int>> blocked;
        for (auto& column : grid->grid)
            for (Node& n : column)
                if (!n.walkable) blocked.push_back(Cell(&n));
        EXPECT_EQ(blocked, c.blocked) << "mask " << c.mask;
    }
}
