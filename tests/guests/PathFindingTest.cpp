/*
 * Checks the grid path search on small floors built in memory, with hand-worked routes and with a
 * random floor compared against a second, simpler search. A test names its blocked cells, builds
 * the grid and then searches between cell centres. The result is left in the grid's path, which a
 * failed search does not touch, so tests compare it before and after. One test leaves the set-up
 * to the components and lets engine frames drive the search.
 */
#include "guests/PathFinding.h"

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Random.h"
#include "guests/Grid.h"

#include <gtest/gtest.h>
#include <limits>
#include <queue>
#include <set>
#include <string>
#include <utility>
#include <vector>

using namespace engine;
using Vondra::AStarPathFinding::Grid;
using Vondra::AStarPathFinding::Node;
using Vondra::AStarPathFinding::PathFinding;

namespace
{
constexpr float kFrame = 1.0f / 30.0f;
using Cell = std::pair<int, int>;

/// A floor of unit cells (radius 0.5) centred on the origin, with the blocked cells given by column and row.
class PathFindingTest : public testing::Test
{
protected:
    // The order of these members matters: the floor needs the engine, and both components are
    // added to the floor.
    Engine engine;
    GameObject* floor = GameObject::Create("Floor");
    Grid* grid = floor->AddComponent<Grid>();
    PathFinding* finder = floor->AddComponent<PathFinding>();
    // Read while a grid is being built, so a change takes effect at the next Build.
    std::set<Cell> blocked;

    void Build(int sizeX, int sizeY)
    {
        grid->worldGridSize = {static_cast<float>(sizeX), static_cast<float>(sizeY)};
        grid->nodeRadius = 0.5f;
        grid->checkSphere = [this, sizeX, sizeY](Vector3 c, float, int)
        {
            // Turns a cell's centre back into its column and row. On a floor 6 wide the first
            // centre is at -2.5, and -2.5 + 3 = 0.5 is cut down to 0.
            Cell cell{static_cast<int>(c.x + sizeX / 2.0f), static_cast<int>(c.z + sizeY / 2.0f)};
            return blocked.contains(cell);
        };
        grid->Init();
        // Set by hand, because most tests step no frame in which the component could find the grid
        // itself.
        finder->_grid = grid;
    }
    Vector3 At(int x, int y) const { return grid->grid[x][y].worldPos; }
    std::vector<Cell> Path() const
    {
        std::vector<Cell> out;
        for (Node* n : grid->path)
            out.push_back({n->gridX, n->gridY});
        return out;
    }
    std::vector<Cell> Find(Cell from, Cell to)
    {
        // The return value is whatever path the grid then holds, so after a failed search it is
        // the previous one.
        finder->FindPath(At(from.first, from.second), At(to.first, to.second));
        return Path();
    }
    /// The cost of the cheapest way by plain uniform-cost search, or -1 when there is none.
    int ReferenceCost(Cell from, Cell to) const
    {
        // A cell's index is column * sy + row: with 16 rows, (2, 3) becomes 35, and 35 / 16 and 35
        // % 16 give 2 and 3 back.
        int sx = grid->gridSizeX, sy = grid->gridSizeY;
        std::vector<int> best(sx * sy, std::numeric_limits<int>::max());
        using Item = std::pair<int, int>; // cost, index
        std::priority_queue<Item, std::vector<Item>, std::greater<>> queue;
        best[from.first * sy + from.second] = 0;
        queue.push({0, from.first * sy + from.second});
        while (!queue.empty())
        {
            auto [cost, i] = queue.top();
            queue.pop();
            // A cell is queued again whenever a cheaper way to it turns up, so older entries with
            // a higher cost are skipped here.
            if (cost > best[i]) continue;
            int x = i / sy, y = i % sy;
            // Cells leave the queue in order of cost, so the first time the target comes out its
            // cost is the lowest possible.
            if (Cell{x, y} == to) return cost;
            for (int dx = -1; dx <= 1; ++dx)
                for (int dy = -1; dy <= 1; ++dy)
                {
                    int nx = x + dx, ny = y + dy;
                    if ((dx == 0 && dy == 0) || nx < 0 || ny < 0 || nx >= sx || ny >= sy) continue;
                    if (!grid->grid[nx][ny].walkable) continue;
                    // A straight step costs 10 and a diagonal one 14, the same scale as
                    // GetDistance, so the two costs can be compared directly.
                    int c = cost + (dx != 0 && dy != 0 ? 14 : 10);
                    if (c < best[nx * sy + ny])
                    {
                        best[nx * sy + ny] = c;
                        queue.push({c, nx * sy + ny});
                    }
                }
        }
        return -1;
    }
};
} // namespace

TEST_F(PathFindingTest, DistanceIsOctile)
{
    struct Case
    {
        Cell a, b;
        int distance;
    };
    // Diagonal steps cover the shorter side and straight ones the rest. From (5, 1) to (1, 3) the
    // sides are 4 and 2: 2 * 14 + 2 * 10 = 48.
    const Case cases[] = {{{0, 0}, {0, 0}, 0},  {{0, 0}, {3, 0}, 30}, {{0, 0}, {0, 2}, 20},
                          {{1, 1}, {2, 2}, 14}, {{5, 1}, {1, 3}, 48}, {{2, 7}, {4, 0}, 78}};
    for (const Case& c : cases)
    {
        Node a(true, {}, c.a.first, c.a.second), b(true, {}, c.b.first, c.b.second);
        EXPECT_EQ(PathFinding::GetDistance(a, b), c.distance);
        EXPECT_EQ(PathFinding::GetDistance(b, a), c.distance);
    }
}

TEST_F(PathFindingTest, PathRunsFromTheFirstStepThroughTheTarget)
{
    Build(6, 3);
    // The start cell is left out of the path and the target is included.
    EXPECT_EQ(Find({0, 1}, {4, 1}), (std::vector<Cell>{{1, 1}, {2, 1}, {3, 1}, {4, 1}}));
    // The diagonal between two blocked cells is taken.
    blocked = {{1, 0}, {0, 1}};
    Build(2, 2);
    EXPECT_EQ(Find({0, 0}, {1, 1}), (std::vector<Cell>{{1, 1}}));
}

TEST_F(PathFindingTest, StartAndEndInOneCellGiveAnEmptyPath)
{
    Build(5, 5);
    // Leaves a path behind first, so that the empty result below is a real change.
    ASSERT_FALSE(Find({0, 0}, {4, 4}).empty());
    // The shift stays under half a cell, so both points fall in the same cell.
    finder->FindPath(At(2, 2), At(2, 2) + Vector3(0.3f, 0, -0.2f));
    EXPECT_TRUE(grid->path.empty());
}

TEST_F(PathFindingTest, UnreachableTargetKeepsThePreviousPath)
{
    // The cell (4, 4) is walled in.
    blocked = {{3, 3}, {3, 4}, {3, 5}, {4, 3}, {4, 5}, {5, 3}, {5, 4}, {5, 5}};
    Build(7, 7);
    std::vector<Cell> before = Find({0, 0}, {6, 0});
    ASSERT_EQ(before.size(), 6u);
    // Keeps the node pointers as well, to show that the list itself stayed as it was.
    std::vector<Node*> kept = grid->path;
    EXPECT_EQ(Find({0, 6}, {4, 4}), before);
    EXPECT_EQ(grid->path, kept);
    // A blocked target is as unreachable as an enclosed one.
    EXPECT_EQ(Find({0, 6}, {3, 3}), before);
}

TEST_F(PathFindingTest, EqualRoutesPreferLowerHCostThenEarlierInsertion)
{
    // From (0, 0) to (2, 1): via (1, 0) or (1, 1) both cost 24; (1, 1) is nearer the target.
    Build(3, 2);
    // Both first steps total 24, as 10 + 14 and 14 + 10. The remaining cost of 10 from (1, 1)
    // beats the 14 from (1, 0).
    EXPECT_EQ(Find({0, 0}, {2, 1}), (std::vector<Cell>{{1, 1}, {2, 1}}));
    // Round a block from (1, 0) to (1, 2): (0, 1) and (2, 1) tie in both costs; (0, 1) was opened first.
    blocked = {{1, 1}};
    Build(3, 3);
    EXPECT_EQ(Find({1, 0}, {1, 2}), (std::vector<Cell>{{0, 1}, {1, 2}}));
    // The way back also passes column 0, so the tie follows the order in which neighbours are
    // opened and not the direction of travel.
    EXPECT_EQ(Find({1, 2}, {1, 0}), (std::vector<Cell>{{0, 1}, {1, 0}}));
}

TEST_F(PathFindingTest, OffGridTargetSnapsToTheEdgeCell)
{
    Build(8, 4);
    // x = 500 is held to the last column, 7. z = 1.9 lies inside the floor, and 1.9 + 2 = 3.9
    // gives row 3.
    finder->FindPath(At(1, 1), {500, 0, 1.9f});
    std::vector<Cell> path = Path();
    ASSERT_FALSE(path.empty());
    EXPECT_EQ(path.back(), (Cell{7, 3}));
    // Six columns and two rows apart, so six steps, two of them diagonal.
    EXPECT_EQ(path.size(), 6u);
}

TEST_F(PathFindingTest, RepeatedSearchesOnAClutteredFloorFindCheapestValidWays)
{
    // Costs and parents stay in the cells between searches; every later search must still be right.
    Random::InitState(7);
    const int size = 16;
    for (int x = 0; x < size; ++x)
        for (int y = 0; y < size; ++y)
            if (Random::Range(0, 100) < 25) blocked.insert({x, y});
    Build(size, size);
    int found = 0;
    for (int i = 0; i < 40; ++i)
    {
        Cell from{Random::Range(0, size), Random::Range(0, size)};
        Cell to{Random::Range(0, size), Random::Range(0, size)};
        // A start inside a block or on the target has no ordinary route to compare.
        if (blocked.contains(from) || from == to) continue;
        std::vector<Node*> previous = grid->path;
        finder->FindPath(At(from.first, from.second), At(to.first, to.second));
        int reference = blocked.contains(to) ? -1 : ReferenceCost(from, to);
        SCOPED_TRACE(testing::Message() << "search " << i);
        if (reference < 0)
        {
            EXPECT_EQ(grid->path, previous);
            continue;
        }
        ++found;
        ASSERT_FALSE(grid->path.empty());
        EXPECT_EQ(Path().back(), to);
        int cost = 0;
        Cell at = from;
        for (Cell step : Path())
        {
            int dx = std::abs(step.first - at.first), dy = std::abs(step.second - at.second);
            ASSERT_LE(std::max(dx, dy), 1) << "steps go to a neighbour";
            ASSERT_FALSE(blocked.contains(step));
            // A diagonal step changes both column and row, so the sum is 2.
            cost += dx + dy == 2 ? 14 : 10;
            at = step;
        }
        // Compares costs and not cells, because several routes may be equally cheap.
        EXPECT_EQ(cost, reference);
    }
    // Makes sure that enough of the 40 searches really compared a route and were not skipped or
    // blocked.
    EXPECT_GT(found, 20);
}

TEST_F(PathFindingTest, ComponentSearchesEveryFrameBetweenItsMarkers)
{
    grid->worldGridSize = {6, 6};
    grid->nodeRadius = 0.5f;
    grid->checkSphere = [](Vector3, float, int) { return false; };
    GameObject* a = GameObject::Create("Start");
    GameObject* b = GameObject::Create("End");
    finder->start = a->transform();
    finder->end = b->transform();
    a->transform()->SetPosition({-2.5f, 0, -2.5f});
    b->transform()->SetPosition({-2.5f, 0, 0.5f});
    engine.Step(kFrame);
    // Neither Init nor _grid was set by hand here, so the components have to prepare themselves
    // within one frame.
    ASSERT_EQ(finder->_grid, grid);
    // The markers stand in cells (0, 0) and (0, 3), three straight steps apart. Moving the end to
    // (5, 5) makes it five diagonal ones in the next frame.
    EXPECT_EQ(grid->path.size(), 3u);
    b->transform()->SetPosition({2.5f, 0, 2.5f});
    engine.Step(kFrame);
    ASSERT_EQ(grid->path.size(), 5u);
    EXPECT_EQ(grid->path.back(), &grid->grid[5][5]);
}
