/*
 * Checks physics from the side of game code: objects get colliders and rigid bodies, the engine
 * runs whole frames, and results are read from transforms, contact messages and queries. Game code
 * acts only through transforms and component fields, so the tests also cover how changes made
 * between frames reach the simulation. A probe component counts the messages an object receives.
 * Expected heights follow from the shapes, as the top of the support plus the distance from the
 * body's centre to its underside.
 */
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/CapsuleCollider.h"
#include "engine/physics/Collision.h"
#include "engine/physics/MeshCollider.h"
#include "engine/physics/Physics.h"
#include "engine/physics/PhysicsSystem.h"
#include "engine/physics/Rigidbody.h"
#include "engine/physics/SphereCollider.h"
#include "engine/platform/EngineSetup.h"

#include <gtest/gtest.h>
#include <map>
#include <string>
#include <vector>

using namespace engine;

namespace
{
constexpr float frame = 1.0f / 30.0f;

/// Counts the physics messages its object receives, by kind and by the other object's name.
class ContactProbe : public Component
{
public:
    // Keys join the kind of message and the other object's name, such as "enter:Ball", so two
    // objects with the same name would share a count.
    std::map<std::string, int> counts;
    // Filled by stay messages only, so the last entry belongs to the latest step that still had
    // contact.
    std::vector<Vector3> normals;
    void OnCollisionEnter(const Collision& c) override { Count("enter", c); }
    void OnCollisionStay(const Collision& c) override
    {
        Count("stay", c);
        for (const ContactPoint& p : c.contacts)
            normals.push_back(p.normal);
    }
    void OnCollisionExit(const Collision& c) override { Count("exit", c); }
    void OnTriggerEnter(Collider* other) override { ++counts["triggerEnter:" + other->gameObject()->name]; }
    void OnTriggerStay(Collider* other) override { ++counts["triggerStay:" + other->gameObject()->name]; }
    void OnTriggerExit(Collider* other) override { ++counts["triggerExit:" + other->gameObject()->name]; }
    int Get(const std::string& key) const
    {
        // Looks the key up without operator[], which would insert a missing one and is not
        // available in a const method. An unseen key reads as 0.
        auto it = counts.find(key);
        return it == counts.end() ? 0 : it->second;
    }

private:
    void Count(const char* kind, const Collision& c)
    {
        ++counts[std::string(kind) + ":" + c.gameObject->name];
    }
};

class PhysicsComponentsTest : public ::testing::Test
{
protected:
    // Runs before each test body, so the physics is installed before the first object is created.
    void SetUp() override { EngineSetup::InstallAll(engine, true); }
    void Frames(int n)
    {
        for (int i = 0; i < n; ++i)
            engine.Step(frame);
    }
    // Has a collider but no Rigidbody, so it stays where its transform puts it. With the default
    // scale its top face is at y = 0.5.
    GameObject* Ground(Vector3 scale = {4, 1, 4})
    {
        GameObject* g = GameObject::Create("Ground");
        g->transform()->SetLocalScale(scale);
        g->AddComponent<BoxCollider>();
        return g;
    }
    // The ball falls freely once frames run. It comes to rest with its centre one radius above
    // whatever holds it.
    GameObject* Ball(Vector3 at, float radius = 0.25f)
    {
        GameObject* b = GameObject::Create("Ball");
        b->transform()->SetPosition(at);
        b->AddComponent<SphereCollider>()->radius = radius;
        b->AddComponent<Rigidbody>();
        return b;
    }
    Engine engine;
};

TEST_F(PhysicsComponentsTest, ABallDroppedOnAScaledBoxRestsOnItsTopAndItsObjectFollows)
{
    Ground({4, 1, 4}); // the unit box scaled: its top face is at 0.5
    GameObject* ball = Ball({0.5f, 3, 0});
    Frames(90);
    // The top face at 0.5 plus the radius of 0.25.
    EXPECT_NEAR(ball->transform()->position().y, 0.75f, 0.02f);
    EXPECT_NEAR(ball->transform()->position().x, 0.5f, 0.02f);
    EXPECT_LT(ball->GetComponent<Rigidbody>()->velocity().Magnitude(), 0.02f);
}

TEST_F(PhysicsComponentsTest, BothObjectsHearOfTheContactEveryStepUntilTheyPart)
{
    GameObject* ground = Ground();
    // Starts 0.01 above its resting height of 0.75, so contact begins almost at once.
    GameObject* ball = Ball({0, 0.76f, 0});
    auto* onGround = ground->AddComponent<ContactProbe>();
    auto* onBall = ball->AddComponent<ContactProbe>();
    Frames(30); // 60 physics steps at the default fixed rate
    EXPECT_EQ(onGround->Get("enter:Ball"), 1);
    EXPECT_EQ(onBall->Get("enter:Ground"), 1);
    // Leaves up to two of the 60 steps for the ball to close the gap. The next check requires both
    // sides to have counted the same number.
    EXPECT_GE(onBall->Get("stay:Ground"), 58);
    EXPECT_EQ(onBall->Get("stay:Ground"), onGround->Get("stay:Ball"));
    ASSERT_FALSE(onBall->normals.empty());
    // Each receiver gets the normal turned toward itself, so the same contact reads +1 in y on the
    // ball and -1 on the ground.
    EXPECT_NEAR(onBall->normals.back().y, 1, 1e-3f) << "toward the ball, for the ball";
    EXPECT_NEAR(onGround->normals.back().y, -1, 1e-3f) << "toward the ground, for the ground";

    ground->transform()->SetPosition({0, -5, 0}); // the ground is taken away by game code
    // Contact can only end once the simulation has taken over the new position, so frames have to
    // run before the exit is checked.
    Frames(2);
    EXPECT_EQ(onBall->Get("exit:Ground"), 1);
    EXPECT_EQ(onGround->Get("exit:Ball"), 1);
    const int stays = onBall->Get("stay:Ground");
    Frames(5);
    EXPECT_EQ(onBall->Get("stay:Ground"), stays) << "no messages after they parted";
}

TEST_F(PhysicsComponentsTest, AKinematicBodyMovedByItsObjectPushesADynamicOne)
{
    // Lowered by half its height, which puts the top face at y = 0. Boxes half a unit high then
    // stand on it with their centres at 0.25.
    Ground({10, 1, 10})->transform()->SetPosition({0, -0.5f, 0});
    GameObject* pusher = GameObject::Create("Pusher");
    pusher->transform()->SetPosition({-1, 0.25f, 0});
    pusher->AddComponent<BoxCollider>()->size = {0.5f, 0.5f, 1};
    pusher->AddComponent<Rigidbody>()->isKinematic = true;
    GameObject* crate = GameObject::Create("Crate");
    crate->transform()->SetPosition({0, 0.25f, 0});
    crate->AddComponent<BoxCollider>()->size = {0.5f, 0.5f, 0.5f};
    crate->AddComponent<Rigidbody>();
    for (int f = 1; f <= 45; ++f)
    {
        // Moved as a tween would move it: by its transform, once a frame.
        pusher->transform()->SetPosition({-1 + 2.0f * f / 45, 0.25f, 0});
        engine.Step(frame);
        EXPECT_NEAR(pusher->transform()->position().x, -1 + 2.0f * f / 45, 1e-5f)
            << "the simulation leaves it be";
    }
    // With the faces touching, the centres are 0.5 apart, so a pusher at x = 1 puts the crate at
    // about 1.5. The bound leaves 0.1 for overlap.
    EXPECT_GT(crate->transform()->position().x, 1.4f);
}

TEST_F(PhysicsComponentsTest, TriggersTellBothObjectsWithoutStoppingTheBall)
{
    GameObject* zone = GameObject::Create("Zone");
    // Scales the unit box to a slab from y = -0.2 to 0.2. The ball has a radius of 0.1, so it
    // overlaps while its centre is between 0.3 and -0.3.
    zone->transform()->SetLocalScale({2, 0.4f, 2});
    zone->AddComponent<BoxCollider>()->isTrigger = true;
    auto* onZone = zone->AddComponent<ContactProbe>();
    GameObject* ball = Ball({0, 1, 0}, 0.1f);
    auto* onBall = ball->AddComponent<ContactProbe>();
    Frames(45);
    EXPECT_EQ(onZone->Get("triggerEnter:Ball"), 1);
    EXPECT_EQ(onBall->Get("triggerEnter:Zone"), 1);
    EXPECT_GT(onZone->Get("triggerStay:Ball"), 2);
    EXPECT_EQ(onZone->Get("triggerExit:Ball"), 1);
    EXPECT_EQ(onBall->Get("enter:Zone"), 0) << "a trigger sends no collision messages";
    // Well below the slab, which shows that the ball was not held up.
    EXPECT_LT(ball->transform()->position().y, -1.0f);
}

TEST_F(PhysicsComponentsTest, QueriesSeeObjectsWhereGameCodePutThemThisFrame)
{
    Physics::SetLayerName(8, "coneIceCream");
    GameObject* near = GameObject::Create("Near");
    near->AddComponent<BoxCollider>();
    GameObject* far = GameObject::Create("Far");
    far->layer = 8;
    far->AddComponent<SphereCollider>();
    // Lets the physics see both objects at the origin first, so the queries below would find old
    // positions if they did not pick up the moves.
    Frames(1);
    near->transform()->SetPosition({0, 0, 3}); // moved after the last physics step
    far->transform()->SetPosition({0, 0, 6});

    RaycastHit hit;
    ASSERT_TRUE(Physics::Raycast(Ray({0, 0, 0}, {0, 0, 1}), hit, 100));
    EXPECT_EQ(hit.transform, near->transform());
    // The box is centred at z = 3 and reaches 0.5 toward the ray.
    EXPECT_NEAR(hit.distance, 2.5f, 1e-3f);
    // The mask leaves out the nearer box on the default layer, so the ray passes through it and
    // reaches the sphere.
    ASSERT_TRUE(Physics::Raycast(Ray({0, 0, 0}, {0, 0, 1}), hit, 100, Physics::GetMask({"coneIceCream"})));
    EXPECT_EQ(hit.collider->gameObject(), far);
    std::vector<RaycastHit> all = Physics::RaycastAll(Ray({0, 0, 0}, {0, 0, 1}), 100);
    ASSERT_EQ(all.size(), 2u);
    EXPECT_LT(all[0].distance, all[1].distance);

    std::vector<Collider*> around = Physics::OverlapSphere({0, 0, 6}, 1, 1u << 8);
    ASSERT_EQ(around.size(), 1u);
    EXPECT_EQ(around[0]->gameObject(), far);
    // Same place, but the mask names layer 0 only, and the sphere is on layer 8.
    EXPECT_TRUE(Physics::OverlapSphere({0, 0, 6}, 1, 1u << 0).empty());

    far->SetActive(false);
    EXPECT_TRUE(Physics::OverlapSphere({0, 0, 6}, 1, 1u << 8).empty()) << "an inactive object is not found";
    // Removed at once, since no frame runs before the next query. With the other object inactive,
    // nothing is left for the ray to hit.
    GameObject::DestroyImmediate(near);
    EXPECT_FALSE(Physics::Raycast(Ray({0, 0, 0}, {0, 0, 1}), hit, 100));
}

TEST_F(PhysicsComponentsTest, ChangedSizesAndScaleReshapeTheBody)
{
    GameObject* ground = Ground({4, 1, 4});
    GameObject* ball = Ball({0, 1, 0});
    Frames(30);
    ASSERT_NEAR(ball->transform()->position().y, 0.75f, 0.02f);
    // No call announces the change, so the collider's field has to be noticed by the simulation
    // itself. The bigger ball rests at 0.5 + 0.5 = 1.
    ball->GetComponent<SphereCollider>()->radius = 0.5f; // a field changed by game code
    Frames(30);
    EXPECT_NEAR(ball->transform()->position().y, 1.0f, 0.02f);
    // The ground grows into the resting ball, which has to be pushed up by half a unit to 1.5. The
    // allowance is wider here.
    ground->transform()->SetLocalScale({4, 2, 4}); // the top face rises to 1
    Frames(30);
    EXPECT_NEAR(ball->transform()->position().y, 1.5f, 0.05f);
}

TEST_F(PhysicsComponentsTest, AConvexMeshColliderFromRunTimeVerticesStopsABall)
{
    GameObject* block = GameObject::Create("Block");
    std::vector<Vector3> points;
    // The three low bits of k choose the signs of x, y and z, which gives the eight corners: k = 5
    // is (1, -0.2, 1).
    for (int k = 0; k < 8; ++k)
        points.push_back({k & 1 ? 1.0f : -1.0f, k & 2 ? 0.2f : -0.2f, k & 4 ? 1.0f : -1.0f});
    block->AddComponent<MeshCollider>()->SetVertices(points);
    GameObject* ball = Ball({0, 2, 0});
    Frames(60);
    // The top of the block at 0.2 plus the ball's radius of 0.25.
    EXPECT_NEAR(ball->transform()->position().y, 0.45f, 0.02f);
}
} // namespace
