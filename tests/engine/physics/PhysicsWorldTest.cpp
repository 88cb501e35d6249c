/*
 * Tests the physics world directly, without engine objects: bodies are created from settings, the
 * world is stepped by hand, and positions, queries and contact events are read back. The world
 * owns its bodies, and the tests only hold pointers that last as long as it does. Contact events
 * describe the latest step, so they have to be read after each step and added up by the test.
 * Further tests cover layer masks, repeatable runs and bad input, which must be logged and leave
 * the state finite.
 */
#include "engine/physics/PhysicsWorld.h"

#include "engine/core/Log.h"

#include <cmath>
#include <gtest/gtest.h>
#include <string>
#include <vector>

using namespace engine;

namespace
{
constexpr float step = 1.0f / 60.0f;

// Takes half sizes, so Box({2, 0.5f, 2}) is one unit high, and at the origin its top face is at y
// = 0.5.
PhysicsShape Box(Vector3 half)
{
    PhysicsShape s;
    s.type = PhysicsShapeType::Box;
    s.halfExtents = half;
    return s;
}

PhysicsShape Sphere(float r)
{
    PhysicsShape s;
    s.type = PhysicsShapeType::Sphere;
    s.radius = r;
    return s;
}

// Sets only what the tests vary; the other settings keep their defaults, and a test that needs
// more changes the returned struct before creating the body.
PhysicsBodySettings Body(PhysicsShape shape, PhysicsBodyType type, Vector3 position, int layer = 0)
{
    PhysicsBodySettings b;
    b.shape = std::move(shape);
    b.type = type;
    b.position = position;
    b.layer = layer;
    return b;
}

void StepFor(PhysicsWorld& world, int steps)
{
    for (int i = 0; i < steps; ++i)
        world.Step(step);
}

struct DropCase
{
    const char* name;
    PhysicsShape shape;
    float restHeight; // of the body's origin above the box's top face
    bool canRoll;     // a round side may keep it rolling along the face
};

class PhysicsDropTest : public ::testing::TestWithParam<DropCase>
{
};

TEST_P(PhysicsDropTest, ADroppedBodyComesToRestOnTheBoxTopFace)
{
    PhysicsWorld world;
    world.CreateBody(Body(Box({2, 0.5f, 2}), PhysicsBodyType::Static, {0, 0, 0}));
    PhysicsBody* body = world.CreateBody(Body(GetParam().shape, PhysicsBodyType::Dynamic, {0.3f, 3, -0.2f}));
    // 300 steps are five simulated seconds, time to fall from y = 3 and settle.
    StepFor(world, 300);
    EXPECT_NEAR(body->Position().y, 0.5f + GetParam().restHeight, 0.02f);
    // Vertical speed is checked for each shape. The full speed is checked further down only for
    // shapes that cannot roll.
    EXPECT_LT(std::fabs(body->Velocity().y), 0.02f);
    EXPECT_LT(std::fabs(body->Position().x), 2.0f) << "it is still on the box";
    if (!GetParam().canRoll)
    {
        EXPECT_LT(body->Velocity().Magnitude(), 0.02f) << "still moving";
    }
}

// The bits of k pick the sign of each coordinate, so the eight points are the corners of a cube.
// It goes in as a convex mesh, not as a box.
PhysicsShape Cube(float half)
{
    PhysicsShape s;
    s.type = PhysicsShapeType::ConvexMesh;
    for (int k = 0; k < 8; ++k)
        s.points.push_back({k & 1 ? half : -half, k & 2 ? half : -half, k & 4 ? half : -half});
    return s;
}

PhysicsShape Capsule(float r, float h, int direction)
{
    PhysicsShape s;
    s.type = PhysicsShapeType::Capsule;
    s.radius = r;
    s.height = h;
    s.direction = direction;
    return s;
}

// Each rest height is the distance from centre to underside once the body has settled. The box
// must land on its flat side to rest at 0.1, and the capsule lies down, so its radius counts and
// not its height.
INSTANTIATE_TEST_SUITE_P(Shapes, PhysicsDropTest,
                         ::testing::Values(DropCase{"Sphere", Sphere(0.25f), 0.25f, false},
                                           DropCase{"Box", Box({0.2f, 0.1f, 0.3f}), 0.1f, false},
                                           DropCase{"ConvexMesh", Cube(0.15f), 0.15f, false},
                                           DropCase{"LyingCapsule", Capsule(0.1f, 0.6f, 0), 0.1f, true}),
                         [](const auto& info) { return std::string(info.param.name); });

class PhysicsQueryTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // Three walls across the +x axis at 2, 5 and 8, the middle one on layer 3, and a trigger at 6.5.
        near = world.CreateBody(Body(Box({0.5f, 1, 1}), PhysicsBodyType::Static, {2.5f, 0, 0}, 0));
        middle = world.CreateBody(Body(Box({0.5f, 1, 1}), PhysicsBodyType::Static, {5.5f, 0, 0}, 3));
        far = world.CreateBody(Body(Box({0.5f, 1, 1}), PhysicsBodyType::Static, {8.5f, 0, 0}, 0));
        PhysicsBodySettings t = Body(Box({0.25f, 1, 1}), PhysicsBodyType::Static, {6.5f, 0, 0}, 0);
        t.isTrigger = true;
        trigger = world.CreateBody(t);
    }
    PhysicsWorld world;
    PhysicsBody *near = nullptr, *middle = nullptr, *far = nullptr, *trigger = nullptr;
};

TEST_F(PhysicsQueryTest, RaycastAllReturnsHitsInDistanceOrderWithinTheMask)
{
    struct Case
    {
        uint32_t mask;
        float maxDistance;
        bool triggers;
        std::vector<PhysicsBody*> expected;
        std::vector<float> distances;
    };
    // The rows cover no filter, triggers left out, one layer removed, one layer alone, a reach of
    // 4.5 that ends before the wall at 5, and an empty mask that matches nothing.
    const std::vector<Case> cases = {
        {PhysicsLayers::everything, 100, true, {near, middle, trigger, far}, {2, 5, 6.25f, 8}},
        {PhysicsLayers::everything, 100, false, {near, middle, far}, {2, 5, 8}},
        {~(1u << 3), 100, true, {near, trigger, far}, {2, 6.25f, 8}},
        {1u << 3, 100, true, {middle}, {5}},
        {PhysicsLayers::everything, 4.5f, true, {near}, {2}},
        {0, 100, true, {}, {}},
    };
    for (const Case& c : cases)
    {
        // Cast from the far side too: the order must follow distance, not creation.
        std::vector<PhysicsRaycastHit> hits =
            world.RaycastAll({0, 0.3f, 0.2f}, {2, 0, 0}, c.maxDistance, c.mask, c.triggers);
        // Stops the test on a mismatch, since the loop below indexes both expected lists by hit
        // number.
        ASSERT_EQ(hits.size(), c.expected.size()) << "mask " << c.mask;
        for (size_t k = 0; k < hits.size(); ++k)
        {
            EXPECT_EQ(hits[k].body, c.expected[k]) << "hit " << k << " mask " << c.mask;
            EXPECT_NEAR(hits[k].distance, c.distances[k], 1e-3f);
            // The ray starts at x = 0 and runs along +x, so the hit's x equals its distance.
            EXPECT_NEAR(hits[k].point.x, c.distances[k], 1e-3f);
            EXPECT_NEAR(hits[k].normal.x, -1, 1e-3f);
        }
    }
    std::vector<PhysicsRaycastHit> back =
        world.RaycastAll({10, 0, 0}, {-1, 0, 0}, 100, PhysicsLayers::everything, false);
    // The trigger is left out, so three walls remain. Seen from x = 10, the far wall comes first,
    // at distance 1.
    ASSERT_EQ(back.size(), 3u);
    EXPECT_EQ(back[0].body, far);
    EXPECT_EQ(back[2].body, near);
}

TEST_F(PhysicsQueryTest, RaycastGivesTheNearestHitOnTheMaskedLayers)
{
    PhysicsRaycastHit hit;
    ASSERT_TRUE(world.Raycast({0, 0, 0}, {1, 0, 0}, 100, PhysicsLayers::everything, hit));
    EXPECT_EQ(hit.body, near);
    // The wall on layer 0 stands in front but is not in the mask, so the ray passes through it.
    ASSERT_TRUE(world.Raycast({0, 0, 0}, {1, 0, 0}, 100, 1u << 3, hit));
    EXPECT_EQ(hit.body, middle);
    EXPECT_NEAR(hit.distance, 5, 1e-3f);
    EXPECT_FALSE(world.Raycast({0, 0, 0}, {1, 0, 0}, 1.5f, PhysicsLayers::everything, hit)) << "out of reach";
    EXPECT_FALSE(world.Raycast({0, 0, 0}, {0, 1, 0}, 100, PhysicsLayers::everything, hit)) << "nothing above";
    near->SetEnabled(false);
    // Mask 1 is layer 0 alone. With the near wall disabled and the middle one on layer 3, the next
    // body is the trigger, which also shows that this call reports triggers.
    ASSERT_TRUE(world.Raycast({0, 0, 0}, {1, 0, 0}, 100, 1u, hit));
    EXPECT_EQ(hit.body, trigger) << "a disabled body is not hit";
}

TEST(PhysicsOverlap, OverlapSphereFindsMaskedLayersOnly)
{
    PhysicsWorld world;
    // The closest point of this sphere is 0.1 from the origin, and that of the box below is 0.3. A
    // query radius of 0.4 reaches both, and 0.05 neither.
    PhysicsBody* onEight = world.CreateBody(Body(Sphere(0.5f), PhysicsBodyType::Static, {0.6f, 0, 0}, 8));
    PhysicsBody* onNine =
        world.CreateBody(Body(Box({0.3f, 0.3f, 0.3f}), PhysicsBodyType::Static, {-0.6f, 0, 0}, 9));
    world.CreateBody(Body(Sphere(0.5f), PhysicsBodyType::Static, {5, 0, 0}, 8)); // out of reach
    struct Case
    {
        uint32_t mask;
        std::vector<PhysicsBody*> expected;
    };
    const std::vector<Case> cases = {
        {1u << 8, {onEight}}, {1u << 9, {onNine}}, {(1u << 8) | (1u << 9), {onEight, onNine}}, {1u << 0, {}}};
    for (const Case& c : cases)
        EXPECT_EQ(world.OverlapSphere({0, 0, 0}, 0.4f, c.mask), c.expected) << "mask " << c.mask;
    EXPECT_TRUE(world.OverlapSphere({0, 0, 0}, 0.05f, PhysicsLayers::everything).empty());
}

struct Tally
{
    int enter = 0, stay = 0, exit = 0;
};

// Counts one pair's events from the latest step. The pair matches in either order, so callers need
// not know which body the world lists first.
Tally Count(const PhysicsWorld& world, const PhysicsBody* a, const PhysicsBody* b)
{
    Tally t;
    for (const PhysicsContactEvent& e : world.Events())
    {
        if (!((e.first == a && e.second == b) || (e.first == b && e.second == a))) continue;
        // A comparison is worth 1 or 0, so each event raises exactly the counter of its phase.
        t.enter += e.phase == PhysicsContactPhase::Enter;
        t.stay += e.phase == PhysicsContactPhase::Stay;
        t.exit += e.phase == PhysicsContactPhase::Exit;
    }
    return t;
}

TEST(PhysicsContacts, ContactsAreReportedEveryStepWhileTouchingAndStopAfterSeparating)
{
    PhysicsWorld world;
    PhysicsBody* ground = world.CreateBody(Body(Box({2, 0.5f, 2}), PhysicsBodyType::Static, {0, 0, 0}));
    PhysicsBody* ball = world.CreateBody(Body(Sphere(0.25f), PhysicsBodyType::Dynamic, {0, 1, 0}));
    int enters = 0, stays = 0, firstTouch = -1;
    for (int i = 0; i < 120; ++i)
    {
        world.Step(step);
        Tally t = Count(world, ground, ball);
        enters += t.enter;
        stays += t.stay;
        EXPECT_EQ(t.exit, 0);
        // Remembers the first step with a stay event. From then on each step must bring exactly
        // one, so a bounce or a brief gap would fail.
        if (t.stay && firstTouch < 0) firstTouch = i;
        if (firstTouch >= 0)
        {
            EXPECT_EQ(t.stay, 1) << "a stay every step while touching, step " << i;
        }
    }
    ASSERT_GE(firstTouch, 0);
    EXPECT_EQ(enters, 1);
    // Steps firstTouch to 119 make 120 - firstTouch stays: a first touch at step 13 would give
    // 107.
    EXPECT_EQ(stays, 120 - firstTouch);
    // Looks at the events of the last step, with the ball at rest. The normal points toward the
    // first body, and the contact point lies on the top face at 0.5.
    for (const PhysicsContactEvent& e : world.Events())
    {
        ASSERT_FALSE(e.points.empty());
        EXPECT_EQ(e.first, ground) << "the body made first comes first";
        EXPECT_NEAR(e.points[0].normal.y, -1, 1e-3f) << "from the ball toward the ground";
        EXPECT_NEAR(e.points[0].point.y, 0.5f, 0.02f);
    }

    // Without gravity the ball cannot fall back and start a second contact, so anything reported
    // after the exit is an error.
    ball->SetUseGravity(false);
    ball->SetVelocity({0, 4, 0});
    int exits = 0, later = 0;
    for (int i = 0; i < 30; ++i)
    {
        world.Step(step);
        Tally t = Count(world, ground, ball);
        exits += t.exit;
        // The step that reports the exit is not counted itself, only the steps after it.
        if (exits && !t.exit) later += t.enter + t.stay + t.exit;
    }
    EXPECT_EQ(exits, 1);
    EXPECT_EQ(later, 0) << "nothing after the exit";
}

TEST(PhysicsContacts, AKinematicBodyMovedByItsOwnerPushesADynamicOne)
{
    PhysicsWorld world;
    // The top face is at y = 0, so boxes with a half height of 0.25 stand on it when centred at
    // 0.25.
    world.CreateBody(Body(Box({5, 0.5f, 5}), PhysicsBodyType::Static, {0, -0.5f, 0}));
    PhysicsBody* pusher =
        world.CreateBody(Body(Box({0.25f, 0.25f, 0.5f}), PhysicsBodyType::Kinematic, {-1, 0.25f, 0}));
    PhysicsBody* crate =
        world.CreateBody(Body(Box({0.25f, 0.25f, 0.25f}), PhysicsBodyType::Dynamic, {0, 0.25f, 0}));
    int touching = 0;
    for (int i = 1; i <= 90; ++i)
    {
        Vector3 target{-1 + 2.0f * i / 90, 0.25f, 0}; // one unit a second, to x = 1
        // The owner sets the pose before each step, and the world must leave it there. The target
        // is x = 0 at i = 45 and x = 1 at the end.
        pusher->SetPose(target, Quaternion::identity());
        world.Step(step);
        EXPECT_NEAR(pusher->Position().x, target.x, 1e-4f) << "nothing pushes a kinematic body back";
        touching += Count(world, pusher, crate).stay;
    }
    // The faces meet when the pusher reaches x = -0.5, about step 23, which leaves some 67 steps
    // of contact. The bound is loose, so short gaps are tolerated.
    EXPECT_GT(touching, 30);
    // Touching centres are 0.5 apart, so 0.45 allows an overlap of 0.05.
    EXPECT_GT(crate->Position().x, pusher->Position().x + 0.45f) << "the crate stays ahead of the pusher";
    EXPECT_GT(crate->Position().x, 1.4f);
}

TEST(PhysicsContacts, TriggersReportOverlapsWithoutStoppingAnything)
{
    PhysicsWorld world;
    PhysicsBodySettings zone = Body(Box({1, 0.2f, 1}), PhysicsBodyType::Static, {0, 0, 0});
    zone.isTrigger = true;
    PhysicsBody* trigger = world.CreateBody(zone);
    PhysicsBody* ball = world.CreateBody(Body(Sphere(0.1f), PhysicsBodyType::Dynamic, {0, 1, 0}));
    // Stands inside the zone but clear of the ball's path: its near side is at x = 0.4, and the
    // ball reaches only to 0.1. No solid contact should therefore occur, and each event must be a
    // trigger event.
    PhysicsBody* wall =
        world.CreateBody(Body(Box({0.1f, 0.1f, 0.1f}), PhysicsBodyType::Static, {0.5f, 0, 0}));
    Tally total;
    for (int i = 0; i < 60; ++i)
    {
        world.Step(step);
        Tally t = Count(world, trigger, ball);
        // Added up over the steps, because the next step's events replace these.
        total.enter += t.enter, total.stay += t.stay, total.exit += t.exit;
        for (const PhysicsContactEvent& e : world.Events())
            EXPECT_TRUE(e.isTrigger);
        EXPECT_EQ(Count(world, trigger, wall).stay, 0) << "two static bodies never meet";
    }
    EXPECT_EQ(total.enter, 1);
    EXPECT_EQ(total.exit, 1);
    EXPECT_GT(total.stay, 3);
    EXPECT_LT(ball->Position().y, -1.0f) << "fell through the trigger";
}

TEST(PhysicsLayersTest, IgnoredLayerPairsPassThroughEachOther)
{
    PhysicsWorld world;
    world.layers.SetName(8, "coneIceCream");
    world.layers.SetName(9, "McSeasoning");
    EXPECT_EQ(world.layers.NameToLayer("McSeasoning"), 9);
    EXPECT_EQ(world.layers.GetMask({"coneIceCream", "McSeasoning"}), (1u << 8) | (1u << 9));
    // Set before the bodies exist, so the pair is ignored from the first step.
    world.layers.IgnoreCollision(8, 9);
    world.CreateBody(Body(Box({2, 0.5f, 2}), PhysicsBodyType::Static, {0, 0, 0}, 8));
    PhysicsBody* through = world.CreateBody(Body(Sphere(0.2f), PhysicsBodyType::Dynamic, {-1, 2, 0}, 9));
    // The control: it falls from the same height onto the same floor but on layer 0, so it must
    // stop at 0.5 + 0.2 = 0.7. That shows the floor is solid for other layers.
    PhysicsBody* stopped = world.CreateBody(Body(Sphere(0.2f), PhysicsBodyType::Dynamic, {1, 2, 0}, 0));
    StepFor(world, 120);
    EXPECT_LT(through->Position().y, -2.0f);
    EXPECT_NEAR(stopped->Position().y, 0.7f, 0.02f);
}

TEST(PhysicsDeterminism, TheSameBodiesMoveTheSameEveryRun)
{
    // Builds a new world on each call, so nothing carries over from one run to the next.
    auto run = []
    {
        PhysicsWorld world;
        world.CreateBody(Body(Box({3, 0.5f, 3}), PhysicsBodyType::Static, {0, -0.5f, 0}));
        std::vector<PhysicsBody*> pile;
        for (int k = 0; k < 12; ++k)
            pile.push_back(world.CreateBody(Body(k % 2 ? Sphere(0.2f) : Box({0.2f, 0.15f, 0.1f}),
                                                 PhysicsBodyType::Dynamic,
                                                 {0.05f * (k % 3), 0.5f + 0.45f * k, 0.03f * (k % 4)})));
        StepFor(world, 240);
        // Positions are copied out by value, since the bodies go away with the world when the
        // lambda returns.
        std::vector<Vector3> out;
        for (PhysicsBody* b : pile)
            out.push_back(b->Position());
        return out;
    };
    EXPECT_EQ(run(), run());
}

TEST(PhysicsInput, BadValuesAreLoggedAndNeverCrash)
{
    Log::SetEcho(false);
    // The log is shared by the whole process, so it is emptied to keep earlier errors out of the
    // count at the end.
    Log::Clear();
    PhysicsWorld world;
    PhysicsShape bad = Sphere(-1);
    // Layer 40 is outside the 32 bits of a mask, and the body is expected to end up on layer 0.
    PhysicsBodySettings s = Body(bad, PhysicsBodyType::Dynamic, {0, 0, 0}, 40);
    s.mass = 0;
    PhysicsBody* b = world.CreateBody(s);
    EXPECT_EQ(b->Layer(), 0);
    PhysicsShape hull;
    hull.type = PhysicsShapeType::ConvexMesh;
    // Two points span no volume, so no convex hull can be built from them.
    hull.points = {{0, 0, 0}, {1, 0, 0}};
    world.CreateBody(Body(hull, PhysicsBodyType::Static, {3, 0, 0}));
    world.Step(NAN);
    b->SetPose({NAN, 0, 0}, Quaternion::identity());
    b->SetVelocity({INFINITY, 0, 0});
    PhysicsRaycastHit hit;
    // A direction of zero length points nowhere, so the ray must report no hit.
    EXPECT_FALSE(world.Raycast({0, 0, 0}, {0, 0, 0}, 10, PhysicsLayers::everything, hit));
    EXPECT_TRUE(world.OverlapSphere({0, 0, 0}, NAN, PhysicsLayers::everything).empty());
    // The highest valid layer is 31. The name must not be stored, so looking it up gives an empty
    // mask.
    world.layers.SetName(32, "nope");
    EXPECT_EQ(world.layers.GetMask({"nope"}), 0u);
    // A normal step after the bad calls: had a NaN or an infinity got into the body's state, it
    // would show up in the position now.
    world.Step(step);
    EXPECT_TRUE(std::isfinite(b->Position().y));
    // A lower bound, so additional messages do not break the test.
    EXPECT_GE(Log::Count(LogLevel::Error), 10);
}
} // namespace
