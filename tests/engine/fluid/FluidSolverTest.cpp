/*
 * Runs small particle scenes through FluidSolver::Step and checks what can be observed afterwards:
 * positions, velocities, densities, contact events and logged errors. A typical scene sets the
 * solver's options, registers colliders by address, creates an actor with a particle budget, fills
 * it and steps. Colliders belong to the test, which may move or reshape them between steps, while
 * actors belong to the solver and are reached through plain pointers. Tables of named cases repeat
 * one scene over containers, kernels or motions.
 */
#include "FluidScenes.h"
#include "engine/core/Log.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <gtest/gtest.h>
#include <memory>
#include <string>
#include <vector>

using namespace engine;
using namespace fluidtest;

namespace
{
enum class Container
{
    Cavity,     // a closed outline with a floor
    SolidWalls, // a floor box and four wall boxes
};

struct SettleCase
{
    const char* name;
    Container container;
    bool isWide;
    float dropHeight;
};

// Builds the same 640-particle column in either container, so one set of limits judges both ways
// of describing a wall.
class FluidSettleTest : public ::testing::TestWithParam<SettleCase>
{
protected:
    static constexpr int nx = 8, ny = 10, nz = 8;
    static constexpr float half = nx * spacing / 2; // the box's inner half width: the column just fits

    void SetUp() override
    {
        solver.UseWideKernels(GetParam().isWide);
        actor = solver.CreateActor(Water(), nx * ny * nz);
        // Centres start one radius off the walls: half is 8 * 0.05 / 2 = 0.2, so x runs from
        // -0.175 to 0.175 in steps of 0.05. dropHeight only lifts this block; at 0 the lowest
        // layer already touches the floor.
        FillBlock(*actor, {-half + radius, radius + GetParam().dropHeight, -half + radius}, nx, ny, nz);
        if (GetParam().container == Container::Cavity)
        {
            auto box = std::make_unique<FluidCollider>();
            box->SetCavity(Rectangle(half, half), 0.0f, 2.0f);
            colliders.push_back(std::move(box));
        }
        else
        {
            const float t = 0.1f; // wall thickness
            auto add = [&](Vector3 centre, Vector3 extents)
            {
                auto c = std::make_unique<FluidCollider>();
                c->SetBox(extents);
                c->position = centre;
                colliders.push_back(std::move(c));
            };
            // The placement relies on extents being half sizes: the floor centred at -0.1 then has
            // its top at 0, and a wall centred at 0.2 + 0.1 has its inner face at 0.2, the same
            // space as the cavity. The lengths of half + 2 * t reach the outer faces of the
            // neighbouring walls, so no gap opens at the corners.
            add({0, -t, 0}, {half + 2 * t, t, half + 2 * t});
            add({half + t, 1, 0}, {t, 1, half + 2 * t});
            add({-half - t, 1, 0}, {t, 1, half + 2 * t});
            add({0, 1, half + t}, {half + 2 * t, 1, t});
            add({0, 1, -half - t}, {half + 2 * t, 1, t});
        }
        for (auto& c : colliders)
            solver.AddCollider(c.get());
    }

    FluidSolver solver;
    FluidActor* actor = nullptr;
    // The solver is given raw addresses, so each collider has its own heap allocation: the vector
    // may grow and move its pointers without moving a collider.
    std::vector<std::unique_ptr<FluidCollider>> colliders;
};

TEST_P(FluidSettleTest, ColumnSettlesWithoutLeakingAtRestDensity)
{
    StepFrames(solver, 150); // five seconds at the game's frame rate

    const float tolerance = 1e-3f;
    float top = 0;
    for (int i = 0; i < actor->ParticleCount(); ++i)
    {
        Vector3 p = actor->ParticlePosition(i);
        // The centre is held to the wall itself, not to one radius inside it, so an x of up to
        // 0.201 passes. ASSERT stops at the first escape, because the density average below means
        // little once fluid has leaked.
        ASSERT_LE(std::fabs(p.x), half + tolerance) << "particle " << i << " left through a side wall";
        ASSERT_LE(std::fabs(p.z), half + tolerance) << "particle " << i << " left through a side wall";
        ASSERT_GE(p.y, -tolerance) << "particle " << i << " left through the floor";
        top = std::max(top, p.y);
    }
    // The bulk: particles whose whole kernel lies in the fluid (a particle near the free surface or a wall
    // has part of its neighbourhood empty or replaced by the wall).
    const float kernel = 4 * radius;
    // On the undropped starting lattice the side test keeps the centres at 0.025 and 0.075 either
    // side of the middle, 16 of the 64 in a layer, and the height test removes about two layers at
    // the bottom and two at the top. That leaves about 96 particles.
    double sum = 0;
    int bulk = 0;
    for (int i = 0; i < actor->ParticleCount(); ++i)
    {
        Vector3 p = actor->ParticlePosition(i);
        if (std::fabs(p.x) > half - kernel || std::fabs(p.z) > half - kernel || p.y < kernel ||
            p.y > top - kernel)
            continue;
        sum += actor->ParticleDensity(i);
        ++bulk;
    }
    // Keeps the division below from running on zero or on a handful of samples.
    ASSERT_GT(bulk, 20);
    const float rest = actor->Material().restDensity;
    EXPECT_NEAR(sum / bulk, rest, 0.03 * rest);
    EXPECT_LT(RmsSpeed(solver), 0.1f) << "the column is still moving";
}

INSTANTIATE_TEST_SUITE_P(Containers, FluidSettleTest,
                         ::testing::Values(SettleCase{"CavityWide", Container::Cavity, true, 0.0f},
                                           SettleCase{"CavityPortable", Container::Cavity, false, 0.0f},
                                           SettleCase{"CavityDropped", Container::Cavity, true, 0.5f},
                                           SettleCase{"SolidWallsWide", Container::SolidWalls, true, 0.0f},
                                           SettleCase{"SolidWallsDropped", Container::SolidWalls, true,
                                                      0.5f}),
                         [](const auto& info) { return std::string(info.param.name); });

struct RoundMouldCase
{
    const char* name;
    bool isWide;
    int outlinePoints;
    bool isPoured; // from an emitter above, otherwise a column let go at rest
};

class FluidRoundMouldTest : public ::testing::TestWithParam<RoundMouldCase>
{
};

// A column much taller than the mould is wide: the deep fluid presses hard on a curved wall, which once kept
// it circling the mould at a couple of metres a second instead of settling.
TEST_P(FluidRoundMouldTest, ATallNarrowColumnComesToRestWithoutCirclingOrLeaking)
{
    const RoundMouldCase& m = GetParam();
    const float mouldRadius = 0.142f;
    // Sixteen particles in a layer and 24 layers make 384, a column about 1.2 high in a mould
    // 0.284 across. Its corner centres lie 0.075 * sqrt(2) = 0.106 from the axis, within the 0.117
    // that leaves one radius to the nominal circle.
    const int nx = 4, ny = 24, nz = 4;
    FluidSolver solver;
    solver.UseWideKernels(m.isWide);
    FluidCollider mould;
    ASSERT_TRUE(mould.SetCavity(Circle(mouldRadius, m.outlinePoints), 0.0f, 1.5f));
    solver.AddCollider(&mould);
    FluidActor* a = solver.CreateActor(Water(), nx * ny * nz);
    if (m.isPoured)
    {
        // Here the actor releases its budget itself while the solver steps. The emitter's radius
        // of 0.07 is half the mould's, and its height of 1.3 lies below the cavity's top at 1.5,
        // so the stream starts inside the mould.
        a->emitterPosition = {0, 1.3f, 0};
        a->emitterRotation = Quaternion::Euler(Vector3{90, 0, 0}); // forward points down
        a->emitterRadius = 0.07f;
        a->speed = 2.0f;
    }
    else
        FillBlock(*a, {-(nx - 1) * radius, radius, -(nz - 1) * radius}, nx, ny, nz);

    StepFrames(solver, 240); // eight seconds

    // In the poured case this requires the emitter to have released its whole budget within the
    // eight seconds; otherwise the averages below would describe a part-filled mould.
    ASSERT_EQ(a->ParticleCount(), nx * ny * nz);
    // The spin sum is signed, so particles jostling in opposite directions cancel while a common
    // rotation adds up. A particle 0.1 from the axis moving around it at 0.1 contributes 0.01, the
    // limit set for the mean. The speed sum is unsigned and catches the jostling.
    double speed = 0, spin = 0;
    for (int i = 0; i < a->ParticleCount(); ++i)
    {
        const Vector3 p = a->ParticlePosition(i), v = a->ParticleVelocity(i);
        float gx, gz;
        ASSERT_LT(mould.OutlineDistance(p.x, p.z, gx, gz), 1e-3f) << "particle " << i << " left the mould";
        ASSERT_GT(p.y, -1e-3f) << "particle " << i << " fell through the floor";
        speed += v.Magnitude();
        spin += p.z * v.x - p.x * v.z; // angular momentum about the mould's axis, per unit mass
    }
    const int n = a->ParticleCount();
    EXPECT_LT(speed / n, 0.15) << "the column is still moving";
    EXPECT_LT(std::fabs(spin / n), 0.01) << "the fluid circles the mould";
}

INSTANTIATE_TEST_SUITE_P(Columns, FluidRoundMouldTest,
                         ::testing::Values(RoundMouldCase{"DroppedWide", true, 32, false},
                                           RoundMouldCase{"DroppedPortable", false, 32, false},
                                           RoundMouldCase{"DroppedFinerOutline", true, 64, false},
                                           RoundMouldCase{"Poured", true, 32, true}),
                         [](const auto& info) { return std::string(info.param.name); });

/// A block falling into a closed box, the shape of the benchmark scene.
std::unique_ptr<FluidSolver> DamBreak(int threads, bool isWide, FluidCollider& box)
{
    auto solver = std::make_unique<FluidSolver>();
    solver->SetThreadCount(threads);
    solver->UseWideKernels(isWide);
    // The 252 particles span 0.025 to 0.275 in x inside a box 0.7 long, but nearly fill its 0.35
    // in z, so the block spreads mainly along x. Its lowest layer starts 0.1 above its resting
    // height.
    FluidActor* a = solver->CreateActor(Water(0.0f), 6 * 7 * 6);
    FillBlock(*a, {radius, radius + 0.1f, radius}, 6, 7, 6);
    box.SetCavity({{0, 0}, {0.7f, 0}, {0.7f, 0.35f}, {0, 0.35f}}, 0, 0.8f, true);
    // The solver gets only the address of the caller's box, so the box has to outlive every later
    // Step of the returned solver.
    solver->AddCollider(&box);
    return solver;
}

std::vector<Vector3> Positions(const FluidSolver& solver)
{
    return solver.Actors()[0]->Positions();
}

// Two single-threaded runs expose state that varies from run to run. The three-thread run exposes
// results that depend on how the work is divided, such as floating-point sums added in a different
// order.
TEST(FluidSolverDeterminism, SameInputsGiveTheSameParticlesOnAnyThreadCount)
{
    for (bool isWide : {true, false})
    {
        // One box per solver keeps the three runs from sharing collider state.
        FluidCollider boxA, boxB, boxC;
        auto a = DamBreak(1, isWide, boxA), b = DamBreak(1, isWide, boxB), c = DamBreak(3, isWide, boxC);
        for (int f = 0; f < 45; ++f)
        {
            a->Step(frame);
            b->Step(frame);
            c->Step(frame);
        }
        std::vector<Vector3> pa = Positions(*a), pb = Positions(*b), pc = Positions(*c);
        ASSERT_EQ(pa.size(), pc.size());
        for (size_t i = 0; i < pa.size(); ++i)
        {
            // Bit for bit: no tolerance.
            ASSERT_EQ(pa[i], pb[i]) << "run to run, particle " << i << (isWide ? " (wide)" : " (portable)");
            ASSERT_EQ(pa[i], pc[i]) << "one thread against three, particle " << i;
        }
        // The block has really fallen and spread, so the comparison covered a moving fluid.
        float maxX = 0;
        for (const Vector3& p : pa)
            maxX = std::max(maxX, p.x);
        // The furthest centre starts at 0.275, so passing 0.35 means the front has travelled at
        // least 0.075, one and a half spacings.
        EXPECT_GT(maxX, 6 * spacing + 0.05f);
    }
}

// The floor's top face is at y = 0 and the lowest layer starts at 0.225, which leaves it 0.2 to
// fall before it rests one radius up. That is twice the drop demanded of live particles in the
// test below.
class FluidParticleSwitchTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        Log::SetEcho(false);
        floor.SetBox({1, 0.1f, 1});
        floor.position = {0, -0.1f, 0};
        floor.tag = "floor";
        solver.AddCollider(&floor);
        actor = solver.CreateActor(Water(), 4 * 3 * 4);
        FillBlock(*actor, {0, radius + 0.2f, 0}, 4, 3, 4);
    }
    FluidSolver solver;
    FluidCollider floor;
    FluidActor* actor = nullptr;
};

TEST_F(FluidParticleSwitchTest, SwitchedOffParticlesStayPutAndAreLeftOutOfEverything)
{
    std::vector<int> off;
    // FillBlock runs x fastest in rows of four, so the even indices are two whole x planes of the
    // block: 24 of the 48 particles, with live planes beside them.
    for (int i = 0; i < actor->ParticleCount(); i += 2)
        off.push_back(i);
    for (int i : off)
        actor->SetParticleActive(i, false);
    std::vector<Vector3> before = actor->Positions();
    std::vector<FluidContact> seen;
    // Contacts are gathered over all 30 steps rather than read after the last, so a switched-off
    // particle reported in a single step is enough to fail.
    solver.AddCollisionHandler([&](FluidSolver&, const std::vector<FluidContact>& c)
                               { seen.insert(seen.end(), c.begin(), c.end()); });
    solver.SetContactOffset(0.01f);

    StepFrames(solver, 30);

    EXPECT_EQ(actor->ActiveParticleCount(), actor->ParticleCount() - static_cast<int>(off.size()));
    EXPECT_EQ(solver.ActiveParticleCount(), actor->ActiveParticleCount());
    for (int i = 0; i < actor->ParticleCount(); ++i)
    {
        bool isOff = i % 2 == 0;
        EXPECT_EQ(actor->IsParticleActive(i), !isOff);
        if (isOff)
            EXPECT_EQ(actor->ParticlePosition(i), before[i]) << "a switched-off particle moved";
        else
            EXPECT_LT(actor->ParticlePosition(i).y, before[i].y - 0.1f) << "a live particle did not fall";
    }
    FluidDrawData draw;
    actor->GetDrawData(draw);
    // Draw data is packed: 24 entries for 48 particles here, so an index into it is not a particle
    // index once particles are off.
    EXPECT_EQ(draw.positions.size(), static_cast<size_t>(actor->ActiveParticleCount()));
    ASSERT_FALSE(seen.empty());
    for (const FluidContact& c : seen)
        EXPECT_TRUE(actor->IsParticleActive(c.particle)) << "contact of particle " << c.particle;

    // Switched on again, a particle rejoins the fluid and falls from where it was.
    actor->SetParticleActive(0, true);
    Vector3 was = actor->ParticlePosition(0);
    StepFrames(solver, 10);
    EXPECT_LT(actor->ParticlePosition(0).y, was.y - 0.05f);
}

TEST(FluidParticleSwitch, ASwitchedOffParticleNoLongerCrowdsItsNeighbours)
{
    // A resting block with one particle too many in its middle: the block spreads only while it is on.
    for (bool isExtraOn : {true, false})
    {
        FluidSolver solver;
        solver.gravity = Vector3::zero();
        FluidActor* a = solver.CreateActor(Water(0.0f), 5 * 5 * 5 + 1);
        FillBlock(*a, {0, 0, 0}, 5, 5, 5);
        const Vector3 middle{2 * spacing, 2 * spacing, 2 * spacing};
        // The extra lies 0.3 * 0.025 = 0.0075 from the middle particle, far closer than the 0.05
        // spacing. It is added last and takes index 125, so the loop below can stop at extra and
        // measure the lattice alone.
        const int extra = a->AddParticle(middle + Vector3{0.3f * radius, 0, 0}, {}, Color::white());
        a->SetParticleActive(extra, isExtraOn);
        std::vector<Vector3> before = a->Positions();
        StepFrames(solver, 5);
        // Without gravity or colliders, crowding is what can set the block moving. The run with
        // the extra switched off is the control: unless the lattice holds still to 1e-5 by itself,
        // movement in the other run proves nothing.
        float moved = 0;
        for (int i = 0; i < extra; ++i)
            moved = std::max(moved, (a->ParticlePosition(i) - before[i]).Magnitude());
        if (isExtraOn)
            EXPECT_GT(moved, 0.1f * radius);
        else
            EXPECT_LT(moved, 1e-5f);
    }
}

TEST(FluidContacts, ContactsNameTheTaggedColliderAndTheirDistance)
{
    FluidSolver solver;
    solver.SetContactOffset(0.02f);
    int marker = 0;
    FluidCollider body, floor;
    body.SetSphere(0.1f);
    body.position = {0, 0.1f, 0};
    body.tag = "test";
    body.userData = &marker;
    // A cup around the sphere, filled past the sphere's top.
    floor.SetCavity(Rectangle(0.15f, 0.15f), 0.0f, 1.0f);
    floor.tag = "floor";
    solver.AddCollider(&body);
    solver.AddCollider(&floor);
    FluidActor* a = solver.CreateActor(Water(0.5f), 6 * 7 * 6);
    // The block is 0.3 wide, exactly the width of the cup, and its lowest centres start 0.05 above
    // the sphere's top at 0.2, so nothing overlaps before the first step.
    FillBlock(*a, {-2.5f * spacing, 0.25f, -2.5f * spacing}, 6, 7, 6);
    int events = 0;
    std::vector<FluidContact> last;
    const int id = solver.AddCollisionHandler(
        [&](FluidSolver& sender, const std::vector<FluidContact>& contacts)
        {
            EXPECT_EQ(&sender, &solver);
            ++events;
            last = contacts;
        });
    StepFrames(solver, 30);
    EXPECT_EQ(events, 30) << "one event per step";

    int touchingBody = 0, touchingFloor = 0;
    for (const FluidContact& c : last)
    {
        ASSERT_NE(c.collider, nullptr);
        ASSERT_EQ(c.actor, a);
        ASSERT_TRUE(c.particle >= 0 && c.particle < a->ParticleCount());
        EXPECT_LT(c.distance, solver.ContactOffset());
        Vector3 p = a->ParticlePosition(c.particle);
        if (c.collider->tag == "test")
        {
            EXPECT_EQ(c.collider->userData, &marker);
            // The distance is the gap between surfaces: a centre 0.13 from the sphere's centre
            // gives 0.13 - 0.1 - 0.025 = 0.005. As p is read after the step, matching to 1e-4 also
            // requires contacts computed from the positions the step ends with.
            EXPECT_NEAR(c.distance, (p - body.position).Magnitude() - 0.1f - radius, 1e-4f);
            // The normal points from the collider towards the particle, and 0.999 allows it to be
            // about 2.6 degrees off.
            EXPECT_GT(Vector3::Dot(c.normal, (p - body.position).Normalized()), 0.999f);
            touchingBody += c.distance < 0.01f;
        }
        else
        {
            EXPECT_EQ(c.collider->tag, "floor");
            touchingFloor += c.distance < 0.01f;
        }
    }
    EXPECT_GT(touchingBody, 0) << "particles rest against the tagged sphere";
    EXPECT_GT(touchingFloor, touchingBody);

    // Without handlers there is no event (and no contact search).
    solver.RemoveCollisionHandler(id);
    StepFrames(solver, 2);
    EXPECT_EQ(events, 30);
    // The list has to be emptied, not left as the last event had it, or it would describe
    // particles that have since moved.
    EXPECT_TRUE(solver.Contacts().empty());
}

TEST(FluidContacts, HandlersMayRemoveThemselvesOrAddOthersWhileTheEventIsRaised)
{
    FluidSolver solver;
    FluidCollider floor;
    floor.SetBox({1, 0.1f, 1});
    floor.position = {0, -0.1f, 0};
    solver.AddCollider(&floor);
    FluidActor* a = solver.CreateActor(Water(), 1);
    a->AddParticle({0, radius, 0}, {}, Color::white());
    int first = 0, second = 0, added = 0, id = 0;
    // The handler captures id by reference because the value is known only once
    // AddCollisionHandler has returned; the handler first reads it later, during a step.
    id = solver.AddCollisionHandler(
        [&](FluidSolver& s, const std::vector<FluidContact>&)
        {
            ++first;
            // The handler goes on using its captures after removing itself, so the solver must
            // keep the running callable alive until it returns. Step 1 calls the first and second
            // handlers, steps 2 and 3 the second and the added one, hence counts of 1, 3 and 2.
            s.RemoveCollisionHandler(id);
            s.AddCollisionHandler([&](FluidSolver&, const std::vector<FluidContact>&) { ++added; });
        });
    solver.AddCollisionHandler([&](FluidSolver&, const std::vector<FluidContact>&) { ++second; });
    StepFrames(solver, 3);
    EXPECT_EQ(first, 1);
    EXPECT_EQ(second, 3);
    EXPECT_EQ(added, 2) << "a handler added during the event hears the following steps";
}

struct MoveCase
{
    const char* name;
    Vector3 shift;       // over one second
    Vector3 turnDegrees; // over one second
    bool isEased;        // as a tween moves it; otherwise at full speed from the first frame
    bool hasLid;
};

class FluidCavityMoveTest : public ::testing::TestWithParam<MoveCase>
{
};

TEST_P(FluidCavityMoveTest, TheOutlineHoldsItsParticlesWhileItsObjectMoves)
{
    FluidSolver solver;
    FluidCollider mould;
    const MoveCase& m = GetParam();
    mould.SetCavity(Circle(0.15f), 0.0f, 0.6f, m.hasLid);
    solver.AddCollider(&mould);
    FluidActor* a = solver.CreateActor(Water(0.2f), 5 * 5 * 5);
    FillBlock(*a, {-2 * spacing, radius, -2 * spacing}, 5, 5, 5);
    // The block's corner centres start 0.1 * sqrt(2) = 0.141 from the axis, inside the 0.15
    // outline but less than a radius from it. These frames let the walls push them in and the
    // fluid settle before the mould moves.
    StepFrames(solver, 30);

    Vector3 start = mould.position;
    for (int f = 1; f <= 30; ++f)
    {
        // The pose is worked out from the start each frame, so no rounding builds up. Without
        // easing the first frame already covers a thirtieth of the shift: 2 / 30 = 0.067 in x for
        // JerkedWithLid, more than a particle spacing.
        float t = m.isEased ? Maths::SmoothStep(0, 1, f / 30.0f) : f / 30.0f;
        mould.position = start + m.shift * t;
        mould.rotation = Quaternion::Euler(m.turnDegrees * t);
        solver.Step(frame);
        Quaternion inverse = Quaternion::Inverse(mould.rotation);
        for (int i = 0; i < a->ParticleCount(); ++i)
        {
            // Undoing the translation and then the rotation brings the particle into the mould's
            // own frame, where outline, floor and lid stand still however the mould has turned.
            // OutlineDistance is negative inside the outline.
            Vector3 l = inverse * (a->ParticlePosition(i) - mould.position);
            float gx, gz;
            ASSERT_LT(mould.OutlineDistance(l.x, l.z, gx, gz), 1e-3f)
                << "particle " << i << " left at frame " << f;
            ASSERT_GT(l.y, -1e-3f) << "particle " << i << " fell through the floor at frame " << f;
            if (m.hasLid)
            {
                ASSERT_LT(l.y, mould.Top() + 1e-3f) << "particle " << i << " went through the lid";
            }
        }
    }
}

// The half turn needs its lid: an open mould would rightly pour its fluid out when upside down, so
// holding the particles could not be demanded of it.
INSTANTIATE_TEST_SUITE_P(Moves, FluidCavityMoveTest,
                         ::testing::Values(MoveCase{"Slide", {0.6f, 0, 0}, {0, 0, 0}, true, false},
                                           MoveCase{"FastSlide", {2.0f, 0, 1.0f}, {0, 0, 0}, true, false},
                                           MoveCase{"JerkedWithLid", {2.0f, 0, 1.0f}, {0, 0, 0}, false, true},
                                           MoveCase{"Lift", {0, 1.0f, 0}, {0, 0, 0}, false, false},
                                           MoveCase{"Spin", {0, 0, 0}, {0, 180, 0}, true, false},
                                           MoveCase{"SlideAndTilt", {0.5f, 0, 0}, {15, 0, 0}, true, false},
                                           MoveCase{"TurnedOverWithLid", {0, 0, 0}, {180, 0, 0}, true, true}),
                         [](const auto& info) { return std::string(info.param.name); });

// A resting fluid keeps its walls from one sub-step to the next; a mould that stops, rests and is jerked on
// again, or is given a new outline where it stands, must not leave particles with walls it no longer has.
TEST(FluidCavityStopAndGo, ParticlesStayInsideAMouldThatRestsBetweenSuddenMoves)
{
    for (bool isWide : {true, false})
    {
        FluidSolver solver;
        solver.UseWideKernels(isWide);
        FluidCollider mould;
        mould.SetCavity(Circle(0.15f), 0.0f, 0.6f);
        solver.AddCollider(&mould);
        FluidActor* a = solver.CreateActor(Water(0.2f), 5 * 5 * 5);
        FillBlock(*a, {-2 * spacing, radius, -2 * spacing}, 5, 5, 5);
        StepFrames(solver, 30);
        for (int f = 1; f <= 90; ++f)
        {
            // Eight frames at rest, then one frame's jump of a fifth of the width, alternately left and
            // right.
            if (f % 9 == 0) mould.position.x += (f % 18 == 0 ? -0.03f : 0.03f);
            // Narrower where it stands: the particles by the wall are still inside, but too close to it.
            if (f == 50) mould.SetCavity(Circle(0.15f - 0.5f * radius), 0.0f, 0.6f);
            // Jumps alternate between 0.03 and 0, so the mould does not wander off. Frame 50 falls
            // between the jumps at 45 and 54, so the narrower outline meets resting fluid. It
            // lowers the furthest allowed centre from about 0.125 to 0.1125, and this one step
            // must already bring the particles within it.
            solver.Step(frame);
            for (int i = 0; i < a->ParticleCount(); ++i)
            {
                Vector3 l = a->ParticlePosition(i) - mould.position;
                float gx, gz;
                // Centres are kept a radius inside the outline and above the floor.
                ASSERT_LT(mould.OutlineDistance(l.x, l.z, gx, gz), -radius + 1e-3f)
                    << "particle " << i << " at frame " << f << (isWide ? " (wide)" : " (portable)");
                ASSERT_GT(l.y, radius - 1e-3f) << "particle " << i << " sank into the floor at frame " << f;
            }
        }
    }
}

struct FallCase
{
    const char* name;
    // The share of gravity cancelled: 1 leaves a particle weightless, 1.5 makes it rise at half of
    // gravity, and a negative value adds weight.
    float buoyancy;
    float damping;
    Vector3 launch;
    float ownDamping = 0; // the fluid's own, on top of the solver's
};

class FluidFallTest : public ::testing::TestWithParam<FallCase>
{
};

TEST_P(FluidFallTest, AFreeParticleFollowsGravityBuoyancyAndDamping)
{
    const FallCase& c = GetParam();
    FluidSolver solver;
    solver.gravity = {0, -6, 0};
    solver.SetDamping(c.damping);
    FluidMaterial m = Water(0.0f);
    m.buoyancy = c.buoyancy;
    m.damping = c.ownDamping;
    FluidActor* a = solver.CreateActor(m, 1);
    a->AddParticle({0, 0, 0}, c.launch, Color::white());
    StepFrames(solver, 30);
    // One second: the velocity is the launch plus gravity scaled by (1 - buoyancy), less what damping took.
    const float g = -6 * (1 - c.buoyancy);
    // Damping is the share of speed lost in one second, and the two shares combine by
    // multiplication: 0.5 in the solver and 0.5 in the fluid keep 0.25, so a throw at 2 ends at
    // 0.5.
    const float keep = (1 - c.damping) * (1 - c.ownDamping);
    Vector3 v = a->ParticleVelocity(0);
    EXPECT_NEAR(v.x, c.launch.x * keep, 0.02f * std::max(1.0f, std::fabs(c.launch.x)));
    if (c.damping == 0 && c.ownDamping == 0)
    {
        EXPECT_NEAR(v.y, g, 0.01f);
        // For plain weight the exact height is -3 and the tolerance 0.72, since stepping only
        // approximates the parabola. The max keeps a margin when g is 0.
        EXPECT_NEAR(a->ParticlePosition(0).y, 0.5f * g, 0.12f * std::max(1.0f, std::fabs(g)));
    }
    else if (g != 0)
    {
        EXPECT_LT(std::fabs(v.y), std::fabs(g) * 0.9f) << "damping slows the fall";
    }
}

INSTANTIATE_TEST_SUITE_P(Cases, FluidFallTest,
                         ::testing::Values(FallCase{"PlainWeight", 0, 0, {}},
                                           FallCase{"Weightless", 1, 0, {}},
                                           FallCase{"Heavier", -0.4f, 0, {}}, FallCase{"Rising", 1.5f, 0, {}},
                                           FallCase{"DampedThrow", 1, 0.5f, {2, 0, 0}},
                                           FallCase{"StronglyDamped", 0, 0.99f, {1, 0, 0}},
                                           FallCase{"ThickFluid", 1, 0, {2, 0, 0}, 0.5f},
                                           FallCase{"ThickFluidInADampedSolver", 1, 0.5f, {2, 0, 0}, 0.5f},
                                           FallCase{"ThickFluidFalling", 0, 0, {}, 0.99f}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(FluidActors, EachFluidKeepsItsOwnDampingInASharedSolver)
{
    // A thick liquid and a thin one poured into the same solver: only the thick one crawls.
    FluidSolver solver;
    solver.gravity = {0, 0, 0};
    FluidMaterial thin = Water(0.0f), thick = Water(0.0f);
    thick.damping = 0.9f;
    FluidActor* a = solver.CreateActor(thin, 1);
    FluidActor* b = solver.CreateActor(thick, 1);
    a->AddParticle({0, 0, 0}, {1, 0, 0}, Color::white());
    b->AddParticle({0, 5, 0}, {1, 0, 0}, Color::white());
    StepFrames(solver, 30);
    EXPECT_NEAR(a->ParticleVelocity(0).x, 1.0f, 0.02f);
    EXPECT_NEAR(b->ParticleVelocity(0).x, 0.1f, 0.02f);
    // The thin particle travels about 1. The thick one's speed falls as 0.1 to the power t, which
    // covers 0.9 / ln 10 = 0.39 in the second, a ratio of about 2.56.
    EXPECT_GT(a->ParticlePosition(0).x, 2.5f * b->ParticlePosition(0).x);
}

TEST(FluidSolverSwitch, ADisabledSolverKeepsItsParticlesAndRaisesNoEvent)
{
    FluidSolver solver;
    FluidActor* a = solver.CreateActor(Water(), 1);
    a->AddParticle({0, 1, 0}, {}, Color::white());
    int events = 0;
    solver.AddCollisionHandler([&](FluidSolver&, const std::vector<FluidContact>&) { ++events; });
    solver.isEnabled = false;
    StepFrames(solver, 10);
    EXPECT_EQ(a->ParticlePosition(0), Vector3(0, 1, 0));
    EXPECT_EQ(events, 0);
    solver.isEnabled = true;
    StepFrames(solver, 1);
    EXPECT_LT(a->ParticlePosition(0).y, 1.0f);
    // The scene has no collider, so this also requires the event to be raised on a step that
    // touches nothing.
    EXPECT_EQ(events, 1);
}

TEST(FluidActors, ADestroyedActorStopsAtOnceAndTheOthersCarryOn)
{
    FluidSolver solver;
    FluidActor* gone = solver.CreateActor(Water(), 3);
    FluidActor* kept = solver.CreateActor(Water(), 3);
    for (int i = 0; i < 3; ++i)
    {
        gone->AddParticle({i * 0.5f, 0, 0}, {}, Color::white());
        kept->AddParticle({i * 0.5f, 1, 0}, {}, Color::white());
    }
    solver.DestroyActor(gone);
    // Destruction takes two stages: the particles stop counting at once, but the object must
    // survive the call for this read to be valid. The next step drops it from Actors(), and gone
    // is not used after that.
    EXPECT_TRUE(gone->IsDestroyed());
    EXPECT_EQ(solver.ActiveParticleCount(), 3);
    StepFrames(solver, 1);
    ASSERT_EQ(solver.Actors().size(), 1u);
    EXPECT_EQ(solver.Actors()[0].get(), kept);
    EXPECT_LT(kept->ParticlePosition(0).y, 1.0f);
}

TEST(FluidSolverInput, BadValuesAreLoggedAndNeverCrash)
{
    Log::SetEcho(false);
    // The log is shared between tests, so errors left by earlier ones would count towards the
    // total below.
    Log::Clear();
    FluidSolver solver;
    solver.SetSubSteps(0);
    EXPECT_EQ(solver.SubSteps(), 1);
    solver.SetIterations(-3);
    EXPECT_EQ(solver.Iterations(), 1);
    solver.SetDamping(2);
    EXPECT_EQ(solver.Damping(), 1);
    solver.SetContactOffset(NAN);
    EXPECT_EQ(solver.ContactOffset(), 0);
    FluidMaterial bad;
    bad.particleRadius = 0;
    bad.restDensity = -1;
    bad.viscosity = NAN;
    bad.damping = 3;
    FluidActor* a = solver.CreateActor(bad, -5);
    // A negative budget becomes 0, which puts the index 7 used below out of range: the setter must
    // ignore it and the getter return zero.
    EXPECT_EQ(a->Budget(), 0);
    EXPECT_GT(a->Material().particleRadius, 0);
    EXPECT_GT(a->Material().restDensity, 0);
    EXPECT_EQ(a->Material().viscosity, FluidMaterial{}.viscosity);
    EXPECT_EQ(a->Material().damping, 1);
    a->SetParticleActive(7, false);
    EXPECT_EQ(a->ParticlePosition(7), Vector3::zero());
    solver.Step(NAN);
    solver.Step(-1);
    solver.Step(INFINITY);
    solver.AddCollider(nullptr);
    FluidSolver other;
    other.DestroyActor(a); // not its actor
    // Sixteen bad values go in: four solver settings, four material fields, a budget, two indices,
    // three time steps, a null collider and a foreign actor. The limit is a lower bound and does
    // not fix the number of messages for each.
    EXPECT_GE(Log::Count(LogLevel::Error), 12);
    EXPECT_TRUE(Log::Contains(LogLevel::Error, "sub-step"));
    EXPECT_TRUE(Log::Contains(LogLevel::Error, "SetParticleActive"));
    EXPECT_TRUE(Log::Contains(LogLevel::Error, "time step"));
    EXPECT_TRUE(Log::Contains(LogLevel::Error, "damping must lie"));
}
} // namespace
