/*
 * Runs the fluid through scene objects: collider, emitter and solver components on GameObjects,
 * advanced by Engine::Step. The fixture builds moulds and downward emitters, and its containment
 * check maps particles back into the mould's own frame. An emitter gets its actor at the first
 * step, either in a solver above it in the hierarchy or in one of its own, so the tests step once
 * before they look at either. The rest covers contacts, drawing, switching parts off and a stopped
 * clock.
 */
#include "FluidScenes.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/fluid/FluidColliderComponent.h"
#include "engine/fluid/FluidEmitter.h"
#include "engine/fluid/FluidSolverComponent.h"
#include "engine/platform/EngineSetup.h"
#include "engine/render/ParticleRenderer.h"

#include <gtest/gtest.h>
#include <vector>

using namespace engine;
using namespace fluidtest;

namespace
{
class FluidComponentsTest : public ::testing::Test
{
protected:
    void SetUp() override { EngineSetup::InstallAll(engine, true); }
    void Frames(int n)
    {
        for (int i = 0; i < n; ++i)
            engine.Step(frame);
    }
    /// A round mould whose cavity is 0.15 wide (times the object's scale) and 0.6 deep.
    GameObject* Mould(Vector3 at, std::string tag = "mould")
    {
        GameObject* m = GameObject::Create("Mould");
        m->tag = std::move(tag);
        m->transform()->SetPosition(at);
        auto* c = m->AddComponent<FluidColliderComponent>();
        c->shape = FluidColliderShape::Cavity;
        // The component's outline lies in the XZ plane, so the circle's second coordinate goes
        // into z.
        for (const Vector2& p : Circle(0.15f))
            c->outline.push_back({p.x, 0, p.y});
        c->bottom = 0;
        c->top = 0.6f;
        return m;
    }
    /// An emitter pointing down, at height above at.
    FluidEmitter* Emitter(Transform* parent, Vector3 at, int budget)
    {
        GameObject* e = GameObject::Create("Emitter", parent);
        // Set as a world position after parenting, so the emitter stands at the given point
        // wherever its parent is.
        e->transform()->SetPosition(at);
        e->transform()->SetRotation(Quaternion::Euler(90, 0, 0));
        auto* emitter = e->AddComponent<FluidEmitter>();
        emitter->material = Water();
        emitter->budget = budget;
        emitter->emitterRadius = 0.06f;
        emitter->speed = 1.5f;
        return emitter;
    }
    // Needs an emitter that has its actor, thus at least one step. It tests the walls and the
    // floor with a slack of 0.001 and sets no limit at the open top.
    bool AllInside(const FluidEmitter& emitter, const GameObject& mould) const
    {
        const FluidCollider& c = mould.GetComponent<FluidColliderComponent>()->collider();
        // The pose is read from the collider itself, the one the solver works with, and not from
        // the object's transform.
        Quaternion inverse = Quaternion::Inverse(c.rotation);
        for (const Vector3& p : emitter.actor()->Positions())
        {
            Vector3 l = inverse * (p - c.position);
            float gx, gz;
            if (c.OutlineDistance(l.x, l.z, gx, gz) > 1e-3f || l.y < -1e-3f) return false;
        }
        return true;
    }
    Engine engine;
};

TEST_F(FluidComponentsTest, AnEmitterJoinsTheSolverAboveItAndPoursIntoAMouldThatCarriesIt)
{
    GameObject* root = GameObject::Create("Fluid");
    auto* solver = root->AddComponent<FluidSolverComponent>();
    GameObject* mould = Mould({0, 0, 0});
    FluidEmitter* emitter = Emitter(root->transform(), {0, 0.5f, 0}, 120);
    EXPECT_EQ(emitter->actor(), nullptr) << "made at the first step";
    Frames(1);
    // Comparing addresses proves that the emitter joined the solver on its parent and did not make
    // another.
    ASSERT_EQ(emitter->solver(), &solver->solver());
    // With the first frame this makes two seconds, time enough to pour out the budget of 120
    // before the mould moves.
    Frames(59);
    EXPECT_EQ(emitter->ParticleCount(), 120);
    EXPECT_TRUE(AllInside(*emitter, *mould));
    for (int f = 0; f < 30; ++f)
    {
        // The mould goes from x = 0 at f = 0 to x = 0.4 at f = 29, starting and stopping gently.
        // Containment is checked after each step, so a brief leak fails as well.
        mould->transform()->SetPosition({0.4f * Maths::SmoothStep(0, 1, f / 29.0f), 0, 0});
        engine.Step(frame);
        ASSERT_TRUE(AllInside(*emitter, *mould)) << "frame " << f;
    }
}

TEST_F(FluidComponentsTest, ContactsNameTheTaggedObjectOfTheCollider)
{
    GameObject* root = GameObject::Create("Fluid");
    auto* solver = root->AddComponent<FluidSolverComponent>();
    GameObject* mould = Mould({0, 0, 0});
    GameObject* body = GameObject::Create("Body");
    body->tag = "test";
    body->transform()->SetPosition({0, 0.05f, 0});
    auto* sphere = body->AddComponent<FluidColliderComponent>();
    sphere->shape = FluidColliderShape::Sphere;
    sphere->radius = 0.05f;
    Emitter(root->transform(), {0, 0.5f, 0}, 150);
    solver->solver().SetContactOffset(0.01f);
    int touches = 0, mouldContacts = 0;
    // The handler refers to locals of this test while the engine outlives them, so no step may run
    // once the test body has returned.
    solver->solver().AddCollisionHandler(
        [&](FluidSolver&, const std::vector<FluidContact>& contacts)
        {
            for (const FluidContact& c : contacts)
            {
                // The cast is right only as long as the component stores its GameObject in
                // userData; the comparisons with body and mould check that.
                auto* object = static_cast<GameObject*>(c.collider->userData);
                if (c.distance < 0.01f && c.collider->tag == "test")
                {
                    EXPECT_EQ(object, body);
                    ++touches;
                }
                if (object == mould) ++mouldContacts;
            }
        });
    Frames(60);
    EXPECT_GT(touches, 0);
    EXPECT_GT(mouldContacts, 0);
}

TEST_F(FluidComponentsTest, AnEmitterWithoutASolverBringsItsOwnThatSeesTheSceneColliders)
{
    GameObject* mould = Mould({1, 0, 0});
    FluidEmitter* emitter = Emitter(nullptr, {1, 0.5f, 0}, 60);
    // One step is needed before the emitter has a solver to ask for.
    Frames(1);
    ASSERT_NE(emitter->solver(), nullptr);
    Frames(44);
    EXPECT_EQ(emitter->ParticleCount(), 60);
    EXPECT_TRUE(AllInside(*emitter, *mould));
}

TEST_F(FluidComponentsTest, ParticlesAreDrawnThroughTheRendererWithTheirRadiusScale)
{
    FluidEmitter* emitter = Emitter(nullptr, {0, 0.5f, 0}, 40);
    Mould({0, 0, 0});
    auto* renderer = emitter->gameObject()->AddComponent<ParticleRenderer>();
    emitter->radiusScale = 2.25f;
    emitter->color = Color::red();
    Frames(30);
    FluidDrawData draw;
    renderer->GetDrawData(draw);
    // One second is enough for the full budget of 40, and each particle is drawn.
    EXPECT_EQ(draw.positions.size(), 40u);
    EXPECT_FLOAT_EQ(draw.radius, radius * 2.25f);
    EXPECT_EQ(draw.colors.front(), Color::red());
}

TEST_F(FluidComponentsTest, SwitchingOffTheEmitterOrTheSolverIsSafe)
{
    GameObject* root = GameObject::Create("Fluid");
    auto* solver = root->AddComponent<FluidSolverComponent>();
    Mould({0, 0, 0});
    FluidEmitter* emitter = Emitter(root->transform(), {0, 0.5f, 0}, 80);
    Frames(20);
    ASSERT_GT(emitter->ParticleCount(), 0);
    emitter->gameObject()->SetActive(false);
    // The actor is gone as soon as the object is switched off; the solver's own count is read
    // after one more step.
    EXPECT_EQ(emitter->actor(), nullptr);
    Frames(1);
    EXPECT_EQ(solver->solver().ActiveParticleCount(), 0) << "an inactive emitter's particles are gone";
    emitter->gameObject()->SetActive(true);
    Frames(10);
    EXPECT_GT(emitter->ParticleCount(), 0);
    // The solver and emitter pointers are invalid from here on. The two frames that follow pass by
    // running through without touching what was destroyed.
    GameObject::DestroyImmediate(root); // the solver goes first, the emitter under it with it
    Frames(2);
}

TEST_F(FluidComponentsTest, AStoppedClockStopsTheFluid)
{
    FluidEmitter* emitter = Emitter(nullptr, {0, 0.5f, 0}, 80);
    Frames(10);
    const int count = emitter->ParticleCount();
    std::vector<Vector3> before = emitter->actor()->Positions();
    // The time scale is static and would carry over into later tests, so it goes back to 1 before
    // the expectations.
    Time::timeScale = 0;
    Frames(10);
    Time::timeScale = 1;
    EXPECT_EQ(emitter->ParticleCount(), count);
    // Compared exactly: with the clock stopped no position may change even by rounding, and the
    // count above shows that emission stops too.
    EXPECT_EQ(emitter->actor()->Positions(), before);
}
} // namespace
