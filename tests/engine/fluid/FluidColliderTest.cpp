/*
 * Checks the signed distances a FluidCollider reports, negative inside and positive outside. Solid
 * shapes are compared with hand-worked distances and normals. Cavity outlines are sampled at
 * pseudo-random points, where the quick look-up is held against the exact distance, first for its
 * value and gradient, then for the radius within which it promises a flat wall. Outlines that
 * cannot form a cavity must be refused, logged and then have no effect in a solver.
 */
#include "FluidScenes.h"
#include "engine/core/Log.h"

#include <cmath>
#include <gtest/gtest.h>
#include <string>
#include <vector>

using namespace engine;
using namespace fluidtest;

namespace
{
struct SolidCase
{
    const char* name;
    FluidColliderShape shape;
    Vector3 point;
    float distance;
    Vector3 normal;
};

class FluidSolidDistanceTest : public ::testing::TestWithParam<SolidCase>
{
};

TEST_P(FluidSolidDistanceTest, SignedDistanceAndOutwardNormal)
{
    const SolidCase& c = GetParam();
    FluidCollider collider;
    // The table is worked out for these sizes. The box takes half extents, so {4, 6, 0} lies 3 and
    // 4 beyond its faces, at distance 5 with normal (0.6, 0.8, 0). The capsule's height of 3
    // includes its caps, so its top is at 1.5 and {0, 2, 0} is 0.5 away.
    if (c.shape == FluidColliderShape::Box) collider.SetBox({1, 2, 3});
    if (c.shape == FluidColliderShape::Sphere) collider.SetSphere(0.5f);
    if (c.shape == FluidColliderShape::Capsule) collider.SetCapsule(0.5f, 3.0f);
    Vector3 n;
    EXPECT_NEAR(collider.SolidDistance(c.point, n), c.distance, 1e-5f);
    EXPECT_NEAR(n.x, c.normal.x, 1e-5f);
    EXPECT_NEAR(n.y, c.normal.y, 1e-5f);
    EXPECT_NEAR(n.z, c.normal.z, 1e-5f);
}

INSTANTIATE_TEST_SUITE_P(
    Shapes, FluidSolidDistanceTest,
    ::testing::Values(SolidCase{"BoxFace", FluidColliderShape::Box, {2, 0, 0}, 1, {1, 0, 0}},
                      SolidCase{"BoxEdge", FluidColliderShape::Box, {4, 6, 0}, 5, {0.6f, 0.8f, 0}},
                      SolidCase{"BoxInside", FluidColliderShape::Box, {0, 1.5f, 0}, -0.5f, {0, 1, 0}},
                      SolidCase{"SphereOutside", FluidColliderShape::Sphere, {0, 0, -2}, 1.5f, {0, 0, -1}},
                      SolidCase{"SphereInside", FluidColliderShape::Sphere, {0.25f, 0, 0}, -0.25f, {1, 0, 0}},
                      SolidCase{"CapsuleSide", FluidColliderShape::Capsule, {1, 0.5f, 0}, 0.5f, {1, 0, 0}},
                      SolidCase{"CapsuleCap", FluidColliderShape::Capsule, {0, 2.0f, 0}, 0.5f, {0, 1, 0}}),
    [](const auto& info) { return std::string(info.param.name); });

struct OutlineCase
{
    const char* name;
    std::vector<Vector2> outline;
};

class FluidOutlineTest : public ::testing::TestWithParam<OutlineCase>
{
};

TEST_P(FluidOutlineTest, LookUpMatchesTheExactDistanceNearTheWalls)
{
    FluidCollider c;
    ASSERT_TRUE(c.SetCavity(GetParam().outline, 0, 1));
    Vector3 lo, hi;
    c.LocalBounds(lo, hi);
    uint32_t seed = 12345;
    // A fixed seed makes each run test the same points. The upper 24 bits divided by 2^24 give a
    // value from 0 up to but not including 1, which a float holds exactly.
    auto next = [&]
    {
        seed = seed * 1664525u + 1013904223u;
        return (seed >> 8) / 16777216.0f;
    };
    int near = 0;
    for (int k = 0; k < 20000; ++k)
    {
        float x = lo.x + (hi.x - lo.x) * next(), z = lo.z + (hi.z - lo.z) * next();
        float exact = c.ExactOutlineDistance(x, z);
        if (std::fabs(exact) > 0.03f) continue; // where particles meet the walls
        ++near;
        float gx, gz;
        float d = c.OutlineDistance(x, z, gx, gz);
        ASSERT_NEAR(d, exact, 5e-4f) << "at (" << x << ", " << z << ")"; // a fiftieth of a particle radius
        // The gradient points the way the distance grows.
        const float e = 1e-4f;
        Vector2 slope{c.ExactOutlineDistance(x + e, z) - c.ExactOutlineDistance(x - e, z),
                      c.ExactOutlineDistance(x, z + e) - c.ExactOutlineDistance(x, z - e)};
        // The differences span 2e, so where the distance grows at rate 1 the slope has length 2e.
        // It falls short of that when the samples on either side have different nearest walls, and
        // the direction means little there.
        if (slope.Magnitude() > 1.9f * e) // away from the corners' creases
        {
            // Both vectors are normalized, so this judges direction alone: a dot product of 0.99
            // allows about 8 degrees.
            ASSERT_GT(Vector2::Dot(slope.Normalized(), Vector2{gx, gz}.Normalized()), 0.99f);
        }
    }
    // Fails the test if too few samples fell near a wall for the loop to have proved much.
    EXPECT_GT(near, 1000);
}

TEST_P(FluidOutlineTest, DistanceStaysOnItsPlaneWithinTheFlatRadius)
{
    // The solver keeps a particle's outline plane while it stays within this radius, instead of looking the
    // wall up again: the distance there must be that plane's, to rounding, all around.
    FluidCollider c;
    ASSERT_TRUE(c.SetCavity(GetParam().outline, 0, 1));
    Vector3 lo, hi;
    c.LocalBounds(lo, hi);
    uint32_t seed = 777;
    auto next = [&]
    {
        seed = seed * 1664525u + 1013904223u;
        return (seed >> 8) / 16777216.0f;
    };
    int flat = 0;
    for (int k = 0; k < 20000; ++k)
    {
        const float x = lo.x + (hi.x - lo.x) * next(), z = lo.z + (hi.z - lo.z) * next();
        float gx, gz, radius;
        const float d = c.OutlineDistance(x, z, gx, gz, radius);
        ASSERT_GE(radius, 0.0f);
        // A radius of zero promises no flat stretch around the point, so there is no plane to
        // check.
        if (radius == 0) continue;
        ++flat;
        // The gradient serves as the plane's normal below, so it must have unit length for the
        // result to be a distance.
        ASSERT_NEAR(gx * gx + gz * gz, 1.0f, 1e-5f);
        for (int m = 0; m < 8; ++m)
        {
            // Eight directions 45 degrees apart: odd m goes out to the full radius, the limit of
            // the promise, and even m to half of it.
            const float a = 2 * Maths::PI * m / 8, s = radius * (m % 2 ? 1.0f : 0.5f);
            const float qx = x + s * std::cos(a), qz = z + s * std::sin(a);
            ASSERT_NEAR(d + gx * (qx - x) + gz * (qz - z), c.ExactOutlineDistance(qx, qz), 2e-6f)
                << "from (" << x << ", " << z << ") within " << radius;
        }
    }
    EXPECT_GT(flat, 200) << "straight stretches of wall are found flat";
}

// Ten corners 36 degrees apart, alternately at 0.4 and 0.15 from the centre. The inner five point
// inwards, which makes the outline concave.
std::vector<Vector2> Star()
{
    std::vector<Vector2> points;
    for (int k = 0; k < 10; ++k)
    {
        float a = Maths::PI * k / 5, r = k % 2 ? 0.15f : 0.4f;
        points.push_back({r * std::cos(a), r * std::sin(a)});
    }
    return points;
}

INSTANTIATE_TEST_SUITE_P(Outlines, FluidOutlineTest,
                         ::testing::Values(OutlineCase{"Square", Rectangle(0.3f, 0.3f)},
                                           OutlineCase{"Clockwise", {{0, 0}, {0, 1}, {1, 1}, {1, 0}}},
                                           OutlineCase{"Circle", Circle(0.25f)},
                                           OutlineCase{"ConcaveStar", Star()}),
                         [](const auto& info) { return std::string(info.param.name); });

struct BadCavityCase
{
    const char* name;
    std::vector<Vector2> outline;
    float bottom, top;
};

class FluidBadCavityTest : public ::testing::TestWithParam<BadCavityCase>
{
};

TEST_P(FluidBadCavityTest, AnUnusableOutlineIsLoggedAndTheColliderStaysInert)
{
    Log::SetEcho(false);
    // Emptied first, so that the error found below must come from this test.
    Log::Clear();
    const BadCavityCase& c = GetParam();
    FluidCollider collider;
    EXPECT_FALSE(collider.SetCavity(c.outline, c.bottom, c.top));
    EXPECT_FALSE(collider.IsValid());
    EXPECT_TRUE(Log::Contains(LogLevel::Error, "cavity"));
    // An inert collider in a solver changes nothing.
    FluidSolver solver;
    solver.AddCollider(&collider);
    FluidActor* a = solver.CreateActor(Water(), 1);
    a->AddParticle({0, 0, 0}, {}, Color::white());
    StepFrames(solver, 3);
    // The particle started at height 0 and has dropped, so no floor held it.
    EXPECT_LT(a->ParticlePosition(0).y, -0.01f);
}

// Each case fails for its own reason: too few corners, no enclosed area, a coordinate that is not
// a number, a top below the bottom, or one corner repeated.
INSTANTIATE_TEST_SUITE_P(Outlines, FluidBadCavityTest,
                         ::testing::Values(BadCavityCase{"TwoPoints", {{0, 0}, {1, 0}}, 0, 1},
                                           BadCavityCase{"Collinear", {{0, 0}, {1, 0}, {2, 0}}, 0, 1},
                                           BadCavityCase{"NotANumber", {{0, 0}, {1, NAN}, {0, 1}}, 0, 1},
                                           BadCavityCase{"UpsideDown", Rectangle(1, 1), 1, 0},
                                           BadCavityCase{"Repeated", {{0, 0}, {0, 0}, {0, 0}, {0, 0}}, 0, 1}),
                         [](const auto& info) { return std::string(info.param.name); });
} // namespace
