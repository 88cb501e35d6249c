// The pouring emitter hands what it was given before it joined a solver (the chocolate pool is coloured
// when the scene loads, and joins only when the mould opens) to the particles it then emits.
#include "popsicle/PourEmitter.h"

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/fluid/FluidActor.h"
#include "engine/fluid/FluidCollider.h"
#include "engine/fluid/FluidDrawData.h"
#include "engine/fluid/FluidSolver.h"
#include "engine/platform/EngineSetup.h"
#include "engine/render/ParticleRenderer.h"

#include <gtest/gtest.h>
#include <memory>
#include <string>

using namespace engine;

// Colour and drawn size are set while the emitter has no solver yet, and are read back from the
// particles made after Join, so the test fails if Join starts from default values.
TEST(PourEmitter, ColourAndDrawnSizeGivenBeforeJoiningReachItsParticles)
{
    Engine engine;
    EngineSetup::InstallAll(engine, true);
    GameObject* e = GameObject::Create("Chocolate");
    e->transform()->SetRotation(Quaternion::Euler(90, 0, 0));
    auto* renderer = e->AddComponent<ParticleRenderer>();
    auto* pour = e->AddComponent<PourEmitter>();
    const Color brown = Color::FromBytes(0x6B, 0x3A, 0x22, 0xFF);
    pour->budget = 40;
    pour->SetColor(brown);
    pour->SetRenderScale(2.5f);

    auto solver = std::make_shared<FluidSolver>();
    pour->Join(solver);
    ASSERT_NE(pour->Actor(), nullptr);
    pour->SetRadius(0.05f);
    pour->SetSpeed(1.5f);
    for (int i = 0; i < 20; ++i)
        solver->Step(1.0f / 30.0f);

    // Without this check an emitter that let nothing out would pass, since the colour loop below
    // would have nothing to compare.
    ASSERT_GT(pour->Actor()->ParticleCount(), 0);
    FluidDrawData drawn;
    renderer->GetDrawData(drawn);
    ASSERT_EQ(drawn.colors.size(), static_cast<size_t>(pour->Actor()->ParticleCount()));
    for (const Color& c : drawn.colors)
        EXPECT_EQ(c, brown);
    EXPECT_FLOAT_EQ(pour->Actor()->radiusScale, 2.5f);
}

namespace
{
// One row of the setting test. A landingSpeed of 0 is the row that never sets, although its whole
// budget is out.
struct SetCase
{
    const char* name;
    float landingSpeed;
    int unpoured; // budget still to leave the outlet
    bool isSetting;
};

class PourEmitterSetTest : public ::testing::TestWithParam<SetCase>
{
};
} // namespace

TEST_P(PourEmitterSetTest, TheLiquidSetsOnceItsLastDropHasLanded)
{
    const SetCase& c = GetParam();
    Engine engine;
    EngineSetup::InstallAll(engine, true);
    GameObject* e = GameObject::Create("Emitter");
    auto* pour = e->AddComponent<PourEmitter>();
    pour->material.particleRadius = 0.025f;
    pour->landingSpeed = c.landingSpeed;
    pour->setWeight = 0.05f;
    // A pool resting on the mould's floor, the last drop of the stream on its way down, and a drop that ran
    // over the rim, falling beside the mould.
    const int pool = 5 * 5;
    // With unpoured 0 the budget is 27, exactly the 25 pool drops and two single drops added by
    // hand below. With unpoured 1 it is 28, so one drop is still owed and the liquid must stay
    // liquid.
    pour->budget = pool + 2 + c.unpoured;
    auto solver = std::make_shared<FluidSolver>();
    solver->gravity = {0, -6, 0};
    FluidCollider mould;
    ASSERT_TRUE(mould.SetCavity({{-0.3f, -0.3f}, {0.3f, -0.3f}, {0.3f, 0.3f}, {-0.3f, 0.3f}}, 0.0f, 1.0f));
    solver->AddCollider(&mould);
    pour->Join(solver);
    FluidActor* a = pour->Actor();
    ASSERT_NE(a, nullptr);
    for (int row = 0; row < 5; ++row)
        for (int col = 0; col < 5; ++col)
            a->AddParticle(
                {-0.1f + 0.05f * static_cast<float>(col), 0.03f, -0.1f + 0.05f * static_cast<float>(row)}, {},
                Color::white());
    const int stream = a->AddParticle({0, 0.9f, 0}, {0, -2, 0}, Color::white());
    const int overRim = a->AddParticle({2, -0.5f, 0}, {0, -2, 0}, Color::white());

    // Stays -1 if the liquid never sets within the 60 frames (2 s); otherwise the loop ends at the
    // first set frame.
    int setFrame = -1;
    for (int f = 0; f < 60 && setFrame < 0; ++f)
    {
        // The solver and the emitter are driven by hand here: the step moves the drops first, then
        // Update judges where they are.
        solver->Step(1.0f / 30.0f);
        pour->Update();
        if (!pour->IsSet()) continue;
        setFrame = f;
        EXPECT_LT(a->ParticlePosition(stream).y, 0.3f) << "set while the last drop was still above the pool";
    }
    // The solver was given the address of a local, so the mould is taken out ahead of both ways
    // out below.
    solver->RemoveCollider(&mould);
    if (!c.isSetting)
    {
        EXPECT_FALSE(pour->IsSet());
        EXPECT_FLOAT_EQ(a->Material().buoyancy, 0.0f);
        // The stray drop is removed only as part of setting, so it must still be there when the
        // liquid has not set.
        EXPECT_TRUE(a->IsParticleActive(overRim));
        return;
    }
    ASSERT_GE(setFrame, 0) << "never set";
    // Frame 3 is the fourth step, 0.13 s in. In free fall the drop has then come down about 0.32
    // from 0.9, to roughly 0.58, still well above the pool.
    EXPECT_GT(setFrame, 3) << "set before the stream came down";
    // Buoyancy becomes 1 - setWeight, here 1 - 0.05 = 0.95.
    EXPECT_NEAR(a->Material().buoyancy, 0.95f, 1e-5f) << "a twentieth of its weight left";
    EXPECT_TRUE(a->IsParticleActive(stream));
    EXPECT_FALSE(a->IsParticleActive(overRim)) << "a drop that ran over the rim would hang in the air";
}

INSTANTIATE_TEST_SUITE_P(Cases, PourEmitterSetTest,
                         ::testing::Values(SetCase{"AllPoured", 1.0f, 0, true},
                                           SetCase{"SomeStillInTheJar", 1.0f, 1, false},
                                           SetCase{"NeverSets", 0.0f, 0, false}),
                         [](const auto& info) { return std::string(info.param.name); });
