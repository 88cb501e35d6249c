/*
 * Tests how an actor emits particles from a disk: how many, where, how fast and in which colour. A
 * test sets the emitter's values on the actor, steps the solver and reads the particles back by
 * index. New particles are appended, so an index tells the order of emission, and the colour and
 * speed tests rely on that. The budget is a ceiling on the particle count, for emitted particles
 * and for those added by hand.
 */
#include "FluidScenes.h"
#include "engine/core/Log.h"

#include <gtest/gtest.h>
#include <string>

using namespace engine;
using namespace fluidtest;

namespace
{
struct BudgetCase
{
    const char* name;
    int budget;
    float diskRadius;
    float speed;
};

class FluidEmitterBudgetTest : public ::testing::TestWithParam<BudgetCase>
{
};

TEST_P(FluidEmitterBudgetTest, EmitsExactlyItsBudgetAndThenStops)
{
    const BudgetCase& c = GetParam();
    FluidSolver solver;
    // Without gravity the particles move away from the disk by their emission speed alone.
    solver.gravity = Vector3::zero();
    FluidActor* a = solver.CreateActor(Water(), c.budget);
    a->emitterPosition = {0, 1, 0};
    a->emitterRotation = Quaternion::Euler(90, 0, 0); // forward points down
    a->emitterRadius = c.diskRadius;
    a->speed = c.speed;
    // Starts at -1 so that the loop runs although the count is still 0.
    int previous = -1;
    // Runs until three frames add nothing, with 600 rounds as a stop. Three frames are 0.1
    // seconds; at the slowest speed here, 2, a particle covers one spacing of 0.05 in 0.025
    // seconds, so a pause that long means emission has ended.
    for (int f = 0; f < 600 && a->ParticleCount() != previous; ++f)
    {
        previous = a->ParticleCount();
        StepFrames(solver, 3);
    }
    EXPECT_EQ(a->ParticleCount(), c.budget);
    EXPECT_EQ(a->ActiveParticleCount(), c.budget);
    StepFrames(solver, 10);
    EXPECT_EQ(a->ParticleCount(), c.budget) << "emitted past its budget";
}

// The sizes include a budget of one and, in Thread, a disk of 0.01 that is narrower than a
// particle's radius of 0.025.
INSTANTIATE_TEST_SUITE_P(Budgets, FluidEmitterBudgetTest,
                         ::testing::Values(BudgetCase{"Single", 1, 0.1f, 2.0f},
                                           BudgetCase{"Odd", 7, 0.1f, 2.0f},
                                           BudgetCase{"PopsicleRegion", 252, 0.15f, 2.4f},
                                           BudgetCase{"SundaeCream", 350, 0.22f, 2.5f},
                                           BudgetCase{"Thread", 40, 0.01f, 3.0f}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(FluidEmitter, ParticlesLeaveTheDiskAlongTheForwardAxisAtTheSpeed)
{
    FluidSolver solver;
    solver.gravity = Vector3::zero();
    FluidActor* a = solver.CreateActor(Water(0.0f), 500);
    a->emitterPosition = {1, 2, 3};
    a->emitterRotation = Quaternion::Euler(0, 90, 0); // forward is +x
    a->emitterRadius = 0.2f;
    a->speed = 1.5f;
    solver.Step(frame / 3); // one sub-step's worth: the first layer only
    StepFrames(solver, 1);
    ASSERT_GT(a->ParticleCount(), 10);
    for (int i = 0; i < a->ParticleCount(); ++i)
    {
        Vector3 p = a->ParticlePosition(i) - a->emitterPosition;
        EXPECT_GT(p.x, 0.0f) << "in front of the emitter";
        // Two frames of travel plus one spacing, 0.1 + 0.05 = 0.15, is more than the one and a
        // third frames stepped can cover.
        EXPECT_LT(p.x, 1.5f * 2 * frame + spacing);
        // Forward is x, so y and z measure the distance from the disk's axis.
        EXPECT_LE(std::sqrt(p.y * p.y + p.z * p.z), 0.2f + 1e-4f) << "within the disk";
    }
    // Fresh particles that have not met others yet still move at the emitter's speed.
    Vector3 v = a->ParticleVelocity(a->ParticleCount() - 1);
    EXPECT_NEAR(v.x, 1.5f, 0.3f);
}

TEST(FluidEmitter, NoSpeedOrNoBudgetEmitsNothing)
{
    FluidSolver solver;
    FluidActor* stopped = solver.CreateActor(Water(), 100);
    stopped->speed = 0;
    FluidActor* empty = solver.CreateActor(Water(), 0);
    empty->speed = 2;
    StepFrames(solver, 30);
    EXPECT_EQ(stopped->ParticleCount(), 0);
    EXPECT_EQ(empty->ParticleCount(), 0);
}

TEST(FluidEmitter, EachParticleKeepsTheColourItWasEmittedWith)
{
    FluidSolver solver;
    FluidActor* a = solver.CreateActor(Water(), 400);
    a->speed = 2;
    a->emitterRadius = 0.1f;
    a->color = Color::red();
    StepFrames(solver, 5);
    // This count marks the change of colour: indices below it were emitted red, those from it on
    // blue.
    const int reds = a->ParticleCount();
    ASSERT_GT(reds, 0);
    a->color = Color::blue();
    StepFrames(solver, 5);
    ASSERT_GT(a->ParticleCount(), reds);
    for (int i = 0; i < a->ParticleCount(); ++i)
        EXPECT_EQ(a->ParticleColor(i), i < reds ? Color::red() : Color::blue()) << "particle " << i;
    FluidDrawData draw;
    a->radiusScale = 2.25f;
    a->GetDrawData(draw);
    EXPECT_EQ(draw.colors.size(), static_cast<size_t>(a->ParticleCount()));
    EXPECT_FLOAT_EQ(draw.radius, radius * 2.25f);
}

TEST(FluidEmitter, LoweringTheBudgetStopsFurtherEmission)
{
    FluidSolver solver;
    FluidActor* a = solver.CreateActor(Water(), 1000);
    a->speed = 2;
    a->emitterRadius = 0.1f;
    StepFrames(solver, 5);
    const int sofar = a->ParticleCount();
    // Half the current count puts the budget below what is already out, which must neither remove
    // particles nor let new ones in.
    a->SetBudget(sofar / 2);
    StepFrames(solver, 5);
    EXPECT_EQ(a->ParticleCount(), sofar) << "particles already out stay; none is added";
    // A full actor refuses a particle added by hand as well and returns -1 in place of an index.
    EXPECT_EQ(a->AddParticle({}, {}, Color::white()), -1);
}
} // namespace
