#include "FluidScenes.h"

#include <atomic>
#include <cstdlib>
#include <gtest/gtest.h>
#include <new>

// Counts the heap allocations made while a test asks for it (every thread's).
namespace
{
std::atomic<bool> isCounting{false};
std::atomic<long> allocations{0};
} // namespace

// Kept out of line, as are the deletes: GCC 12 inlines a new expression's malloc and its delete's free and
// warns that the pair is mismatched (-Wmismatched-new-delete) where they are in fact the same allocator.
__attribute__((noinline)) void* operator new(std::size_t size)
{
    if (isCounting.load(std::memory_order_relaxed)) allocations.fetch_add(1, std::memory_order_relaxed);
    if (void* p = std::malloc(size ? size : 1)) return p;
    throw std::bad_alloc();
}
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
using namespace fluidtest;

struct AllocationCase
{
    const char* name;
    int threads;
    bool isWide;
};

class FluidAllocationTest : public ::testing::TestWithParam<AllocationCase>
{
};

TEST_P(FluidAllocationTest, AStepAllocatesNothingOnceTheParticlesAreIn)
{
    // A block falling into a round mould and splashing: full searches, refreshed lists and wall contacts
    // all happen while it is counted.
    FluidSolver solver;
    solver.SetThreadCount(GetParam().threads);
    solver.UseWideKernels(GetParam().isWide);
    FluidCollider mould;
    ASSERT_TRUE(mould.SetCavity(Circle(0.2f), 0.0f, 1.0f));
    solver.AddCollider(&mould);
    FluidActor* a = solver.CreateActor(Water(), 6 * 8 * 6);
    FillBlock(*a, {-5 * radius, 0.3f, -5 * radius}, 6, 8, 6);
    StepFrames(solver, 2); // grows the working set

    allocations = 0;
    isCounting = true;
    StepFrames(solver, 40);
    isCounting = false;
    EXPECT_EQ(allocations.load(), 0);
    float lowest = 1;
    for (int i = 0; i < a->ParticleCount(); ++i)
        lowest = std::min(lowest, a->ParticlePosition(i).y);
    EXPECT_LT(lowest, 2 * radius) << "the block has landed, so the counted steps did the real work";
}

INSTANTIATE_TEST_SUITE_P(Solvers, FluidAllocationTest,
                         ::testing::Values(AllocationCase{"Wide", 1, true},
                                           AllocationCase{"Portable", 1, false},
                                           AllocationCase{"TwoThreads", 2, true}),
                         [](const auto& info) { return std::string(info.param.name); });
} // namespace
