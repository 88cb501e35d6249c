// The particle fluid: one game frame (1/30 s) of the poured liquids at rest in their moulds, and a dam break
// with fixed work (6 sub-steps, 4 density iterations), each on one and two threads.

#include "engine/fluid/FluidSolver.h"

#include <benchmark/benchmark.h>
#include <chrono>
#include <cmath>
#include <memory>
#include <vector>

using namespace engine;

namespace
{
constexpr float frameTime = 1.0f / 30.0f;
constexpr float radius = 0.025f;
constexpr float spacing = 2 * radius;

/// Fills an axis-aligned block of the given particle counts, one spacing apart, starting at corner.
void FillBlock(FluidActor& actor, Vector3 corner, int nx, int ny, int nz, Color color)
{
    for (int k = 0; k < nz; ++k)
        for (int j = 0; j < ny; ++j)
            for (int i = 0; i < nx; ++i)
                actor.AddParticle(corner + Vector3{i * spacing, j * spacing, k * spacing}, {}, color);
}

/// A rounded popsicle outline (a stadium) of the given half width and half length, in the XZ plane.
std::vector<Vector2> PopsicleOutline(float halfWidth, float halfLength)
{
    std::vector<Vector2> points;
    const int arc = 16;
    const float straight = halfLength - halfWidth;
    for (int end = 0; end < 2; ++end)
        for (int k = 0; k <= arc; ++k)
        {
            float a = Maths::PI * (end + float(k) / arc);
            float cz = end == 0 ? straight : -straight;
            points.push_back({halfWidth * std::cos(a), cz + halfWidth * std::sin(a)});
        }
    return points;
}

std::vector<Vector2> CircleOutline(float r)
{
    std::vector<Vector2> points;
    for (int k = 0; k < 32; ++k)
    {
        float a = 2 * Maths::PI * k / 32;
        points.push_back({r * std::cos(a), r * std::sin(a)});
    }
    return points;
}

/// Three popsicle regions settled in a mould and the sundae cream settled in a cup, scaled so that the
/// scene holds about `particles` particles (1106 is the game's case: 3 x 252 + 350).
struct GameScene
{
    FluidSolver solver;
    FluidCollider mould, cup;
    int particles = 0;

    explicit GameScene(int target, int settleFrames = 60)
    {
        const float scale = std::cbrt(target / 1106.0f);
        const int region = static_cast<int>(std::lround(252 * scale * scale * scale));
        const int cream = target == 1106 ? 350 : target - 3 * region;
        FluidMaterial water;
        water.particleRadius = radius;
        water.viscosity = 0.05f;
        FluidMaterial creamMaterial = water;
        creamMaterial.viscosity = 0.5f;
        creamMaterial.buoyancy = -0.4f;

        // The mould: a stadium about as wide as six particles per unit of scale.
        const float halfWidth = 0.16f * scale, halfLength = 0.3f * scale;
        mould.SetCavity(PopsicleOutline(halfWidth, halfLength), 0.0f, 2.0f * scale);
        mould.position = {-0.6f * scale, 0, 0};
        const float cupRadius = 0.22f * scale;
        cup.SetCavity(CircleOutline(cupRadius), 0.0f, 1.5f * scale);
        cup.position = {0.6f * scale, 0, 0};
        solver.AddCollider(&mould);
        solver.AddCollider(&cup);

        // Blocks that fit inside the outlines, stacked one region above the other as they are poured.
        const int across = std::max(1, static_cast<int>(2 * halfWidth * 0.68f / spacing));
        const int along = std::max(1, static_cast<int>(2 * halfLength * 0.8f / spacing));
        float y = radius;
        for (int r = 0; r < 3; ++r)
        {
            FluidActor* actor = solver.CreateActor(water, region);
            const int layers = (region + across * along - 1) / (across * along);
            Vector3 corner =
                mould.position + Vector3{-(across - 1) * spacing / 2, y, -(along - 1) * spacing / 2};
            FillBlock(*actor, corner, across, layers, along, Color(0.2f * r, 0.5f, 0.8f));
            y += layers * spacing;
        }
        const int side = std::max(1, static_cast<int>(2 * cupRadius * 0.7f / spacing));
        FluidActor* creamActor = solver.CreateActor(creamMaterial, cream);
        const int layers = (cream + side * side - 1) / (side * side);
        Vector3 corner = cup.position + Vector3{-(side - 1) * spacing / 2, radius, -(side - 1) * spacing / 2};
        FillBlock(*creamActor, corner, side, layers, side, Color::white());
        particles = solver.ActiveParticleCount();
        for (int f = 0; f < settleFrames; ++f)
            solver.Step(frameTime); // let it come to rest first
    }
};

void BM_FluidGameFrame(benchmark::State& state)
{
    GameScene scene(static_cast<int>(state.range(0)));
    scene.solver.SetThreadCount(static_cast<int>(state.range(1)));
    double seconds = 0;
    for (auto _ : state)
    {
        auto start = std::chrono::steady_clock::now();
        scene.solver.Step(frameTime);
        seconds += std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    }
    const double frames = double(state.iterations());
    state.counters["particles"] = scene.particles;
    state.counters["sub_steps"] = scene.solver.SubSteps();
    // Not "iterations" nor "threads": the benchmark library writes its own under those keys.
    state.counters["density_iterations"] = scene.solver.Iterations();
    state.counters["solver_threads"] = scene.solver.ThreadCount();
    state.counters["ms_per_frame"] = 1e3 * seconds / frames;
    state.counters["particle_iterations_per_s"] =
        double(scene.particles) * scene.solver.SubSteps() * scene.solver.Iterations() * frames / seconds;
}
BENCHMARK(BM_FluidGameFrame)
    ->ArgNames({"particles", "threads"})
    ->Args({1106, 1})
    ->Args({1106, 2})
    ->Args({10000, 1})
    ->Args({10000, 2})
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();

/// A block of nx x ny x nz particles dropped into a closed box twice as long as the block: 6 sub-steps and
/// 4 density iterations per 1/30 s frame, 10 s simulated per benchmark iteration.
void BM_FluidDamBreak(benchmark::State& state)
{
    const int threads = static_cast<int>(state.range(0));
    const bool big = state.range(1) != 0;
    const int nx = big ? 20 : 10, ny = big ? 25 : 11, nz = big ? 20 : 10;
    const int frames = 300;
    double seconds = 0, simulated = 0;
    int particles = 0;
    for (auto _ : state)
    {
        state.PauseTiming();
        auto solver = std::make_unique<FluidSolver>();
        solver->SetThreadCount(threads);
        solver->SetSubSteps(6);
        solver->SetIterations(4);
        FluidMaterial water;
        water.particleRadius = radius;
        FluidActor* actor = solver->CreateActor(water, nx * ny * nz);
        FillBlock(*actor, {radius, radius + 2 * spacing, radius}, nx, ny, nz, Color::blue());
        const float w = 2.4f * nx * spacing, d = 1.2f * nz * spacing, h = 2.0f * ny * spacing;
        FluidCollider box;
        box.SetCavity({{0, 0}, {w, 0}, {w, d}, {0, d}}, 0, h, true);
        solver->AddCollider(&box);
        particles = solver->ActiveParticleCount();
        state.ResumeTiming();
        auto start = std::chrono::steady_clock::now();
        for (int f = 0; f < frames; ++f)
            solver->Step(frameTime);
        seconds += std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
        simulated += frames;
        state.PauseTiming();
        solver.reset();
        state.ResumeTiming();
    }
    state.counters["particles"] = particles;
    state.counters["solver_threads"] = threads;
    state.counters["ms_per_frame"] = 1e3 * seconds / simulated;
    state.counters["particle_iterations_per_s"] = double(particles) * 6 * 4 * simulated / seconds;
}
BENCHMARK(BM_FluidDamBreak)
    ->ArgNames({"threads", "big"})
    ->Args({1, 0})
    ->Args({2, 0})
    ->Args({1, 1})
    ->Args({2, 1})
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();
} // namespace

BENCHMARK_MAIN();
