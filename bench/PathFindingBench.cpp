// FindPath corner to corner over square floors with a fifth of the cells blocked at random (fixed seed).
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "guests/Grid.h"
#include "guests/PathFinding.h"

#include <benchmark/benchmark.h>
#include <string>
#include <vector>

using namespace engine;
using Vondra::AStarPathFinding::Grid;
using Vondra::AStarPathFinding::PathFinding;

namespace
{
void BM_FindPath(benchmark::State& state)
{
    const int size = static_cast<int>(state.range(0));
    Engine engine;
    GameObject* floor = GameObject::Create("Floor");
    Grid* grid = floor->AddComponent<Grid>();
    PathFinding* finder = floor->AddComponent<PathFinding>();
    finder->_grid = grid;

    // Unit cells centred on the origin; the two corners are kept free.
    Random::InitState(20240501u);
    std::vector<char> blocked(static_cast<size_t>(size) * size);
    for (int i = 0; i < size * size; ++i)
        blocked[i] = Random::Range(0, 100) < 20;
    blocked[0] = blocked[size * size - 1] = 0;
    grid->worldGridSize = {static_cast<float>(size), static_cast<float>(size)};
    grid->nodeRadius = 0.5f;
    grid->checkSphere = [&](Vector3 c, float, int)
    {
        int x = static_cast<int>(c.x + size / 2.0f), y = static_cast<int>(c.z + size / 2.0f);
        return blocked[x * size + y] != 0;
    };
    grid->Init();

    Vector3 from = grid->grid[0][0].worldPos;
    Vector3 to = grid->grid[size - 1][size - 1].worldPos;
    finder->FindPath(from, to);
    if (grid->path.empty() || grid->path.back() != &grid->grid[size - 1][size - 1])
    {
        state.SkipWithError("no way between the corners with this seed");
        return;
    }
    const double steps = static_cast<double>(grid->path.size());
    // How many cells one search opens: mark every cell, search once, count the rewritten ones.
    for (auto& column : grid->grid)
        for (auto& node : column)
            node.hCost = -1;
    finder->FindPath(from, to);
    double opened = 0;
    for (auto& column : grid->grid)
        for (auto& node : column)
            opened += node.hCost >= 0;
    for (auto _ : state)
    {
        finder->FindPath(from, to);
        benchmark::DoNotOptimize(grid->path.data());
    }
    state.counters["cells"] = size * size;
    state.counters["pathSteps"] = steps;
    state.counters["opened"] = opened;
    state.SetComplexityN(size * size);
}
} // namespace

BENCHMARK(BM_FindPath)->Arg(32)->Arg(64)->Arg(128)->Unit(benchmark::kMicrosecond)->Complexity();

BENCHMARK_MAIN();
