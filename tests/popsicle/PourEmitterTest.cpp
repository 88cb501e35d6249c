// The pouring emitter hands what it was given before it joined a solver (the chocolate pool is coloured
// when the scene loads, and joins only when the mould opens) to the particles it then emits.
#include "popsicle/PourEmitter.h"

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/fluid/FluidDrawData.h"
#include "engine/fluid/FluidSolver.h"
#include "engine/platform/EngineSetup.h"
#include "engine/render/ParticleRenderer.h"

#include <gtest/gtest.h>
#include <memory>

using namespace engine;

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

    ASSERT_GT(pour->Actor()->ParticleCount(), 0);
    FluidDrawData drawn;
    renderer->GetDrawData(drawn);
    ASSERT_EQ(drawn.colors.size(), static_cast<size_t>(pour->Actor()->ParticleCount()));
    for (const Color& c : drawn.colors)
        EXPECT_EQ(c, brown);
    EXPECT_FLOAT_EQ(pour->Actor()->radiusScale, 2.5f);
}
