// The cone's cream tube: a full-length rebuild (rounding and mesh) of the shipped tube laid along each
// shipped spiral, the largest first. Heap allocations during the timed rebuilds are counted; a rebuild
// that allocates fails the run.

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Prefab.h"
#include "engine/render/MeshFilter.h"
#include "engine/resources/Resources.h"
#include "streams/SpiralCream.h"
#include "streams/TolmCurvedLine3D.h"

#include <atomic>
#include <benchmark/benchmark.h>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <new>
#include <nlohmann/json.hpp>

namespace
{
std::atomic<bool> isCounting{false};
std::atomic<long> allocations{0};
} // namespace

void* operator new(std::size_t size)
{
    if (isCounting.load(std::memory_order_relaxed)) allocations.fetch_add(1, std::memory_order_relaxed);
    if (void* p = std::malloc(size ? size : 1)) return p;
    throw std::bad_alloc();
}
// Kept out of line: inlined where a new expression is freed, the compiler takes the pair for a mismatch.
__attribute__((noinline)) void operator delete(void* p) noexcept
{
    std::free(p);
}
__attribute__((noinline)) void operator delete(void* p, std::size_t) noexcept
{
    std::free(p);
}

namespace
{
using namespace engine;

std::vector<float> ShippedCurve(int id)
{
    std::ifstream in(std::filesystem::path(SWEET_RESOURCE_DIR) / "data" / "game_data.json");
    nlohmann::json data = nlohmann::json::parse(in);
    for (const auto& c : data["coneIceCreamCurves"])
        if (c["id"] == id) return c["curveDatas"].get<std::vector<float>>();
    return {};
}

void BM_ConeTubeFullRebuild(benchmark::State& state)
{
    Log::SetEcho(false);
    Resources::SetSearchPaths(
        {std::filesystem::path(SWEET_RESOURCE_DIR), std::filesystem::path(SWEET_GENERATED_DIR)});
    Engine engine;
    GameObject* cream = Prefab::Instantiate("ScenePrefab/ConeCream");
    if (!cream)
    {
        state.SkipWithError("no ScenePrefab/ConeCream template");
        return;
    }
    auto* spiral = cream->GetComponent<SpiralCream>();
    TolmCurvedLine3D* tube = spiral->GetCurvedLine();
    tube->max_length = 0; // the whole length
    spiral->SetRadius(ShippedCurve(static_cast<int>(state.range(0))));
    tube->SetDyeColor(Color{1, 0.75f, 0.8f, 1}, 0);
    tube->SetDyeColor(Color{1, 1, 1, 1}, tube->TotalDistance() / 2);
    tube->Refresh(); // grows every working list once

    allocations = 0;
    isCounting = true;
    for (auto _ : state)
    {
        tube->Refresh();
        benchmark::DoNotOptimize(tube->mesh->sharedMesh->vertices().data());
    }
    isCounting = false;
    state.counters["allocations"] = static_cast<double>(allocations.load());
    state.counters["rings"] = tube->RingCount();
    state.counters["vertices"] = (tube->numberOfPoints + 1) * tube->RingCount() + 2;
    if (allocations.load() != 0) state.SkipWithError("a rebuild allocated");
}
BENCHMARK(BM_ConeTubeFullRebuild)->Arg(3)->Arg(2)->Arg(4)->Arg(1)->Unit(benchmark::kMicrosecond);
} // namespace

BENCHMARK_MAIN();
