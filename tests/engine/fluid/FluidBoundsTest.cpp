// Radii that cannot size the solver's tables are refused where they are set, so a solver never spins on
// them (a radius of 1e19 used to make the wall tables loop for ever).
#include "engine/core/Log.h"
#include "engine/fluid/FluidSolver.h"

#include <gtest/gtest.h>
#include <limits>

using namespace engine;

TEST(FluidBounds, AParticleRadiusOutsideItsRangeFallsBackToTheDefaultWithAnError)
{
    Log::SetEcho(false);
    const float bad[] = {1e19f,
                         std::numeric_limits<float>::infinity(),
                         std::numeric_limits<float>::quiet_NaN(),
                         std::numeric_limits<float>::max(),
                         0.0f,
                         -0.05f,
                         1e-30f,
                         FluidMaterial::kMaxParticleRadius * 2};
    for (float r : bad)
    {
        SCOPED_TRACE(r);
        Log::Clear();
        FluidSolver solver;
        FluidMaterial m;
        m.particleRadius = r;
        FluidActor* actor = solver.CreateActor(m, 10);
        ASSERT_NE(actor, nullptr);
        EXPECT_EQ(actor->Material().particleRadius, FluidMaterial{}.particleRadius);
        EXPECT_EQ(solver.ParticleRadius(), FluidMaterial{}.particleRadius);
        EXPECT_EQ(Log::Count(LogLevel::Error), 1);
        EXPECT_TRUE(Log::Contains(LogLevel::Error, "particle radius"));
    }
}

TEST(FluidBounds, RadiiAtTheEdgesOfTheRangeAreKept)
{
    Log::SetEcho(false);
    for (float r : {FluidMaterial::kMinParticleRadius, 0.025f, FluidMaterial::kMaxParticleRadius})
    {
        SCOPED_TRACE(r);
        Log::Clear();
        FluidSolver solver;
        FluidMaterial m;
        m.particleRadius = r;
        solver.CreateActor(m, 10);
        EXPECT_EQ(solver.ParticleRadius(), r);
        EXPECT_EQ(Log::Count(LogLevel::Error), 0);
    }
}
