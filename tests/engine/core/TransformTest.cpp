/*
 * Checks the rotation convention and how transforms combine through a hierarchy. The quaternion
 * tests work on plain values, while the transform tests build objects in an engine and compare
 * world and local placement after moves and changes of parent. The last test changes flags and
 * parents step by step to catch stale active states.
 */
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"

#include <functional>
#include <gtest/gtest.h>

using namespace engine;

namespace
{
void ExpectNear(Vector3 a, Vector3 b, float eps = 1e-4f)
{
    EXPECT_NEAR(a.x, b.x, eps);
    EXPECT_NEAR(a.y, b.y, eps);
    EXPECT_NEAR(a.z, b.z, eps);
}
} // namespace

// The rows with two angles pin the order. For {90, 90, 0}, X first turns forward to down, which Y
// then leaves alone; with Y first, the result would be right.
TEST(Quaternion, EulerRotatesInTheGameConvention)
{
    struct Case
    {
        Vector3 euler, v, expected;
    };
    // Left-handed, Y up, Z forward; applied about Z, then X, then Y.
    const Case cases[] = {
        {{0, 90, 0}, Vector3::forward(), Vector3::right()},
        {{90, 0, 0}, Vector3::forward(), Vector3::down()},
        {{0, 0, 90}, Vector3::right(), Vector3::up()},
        {{90, 90, 0}, Vector3::forward(), Vector3::down()},
        {{0, 90, 90}, Vector3::up(), Vector3::forward()},
        {{0, 180, 0}, {1, 2, 3}, {-1, 2, -3}},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(testing::Message() << c.euler.x << "," << c.euler.y << "," << c.euler.z);
        ExpectNear(Quaternion::Euler(c.euler) * c.v, c.expected);
    }
}

TEST(Quaternion, EulerAnglesRoundTrip)
{
    const Vector3 cases[] = {{10, 20, 30}, {0, 270, 0}, {45, 0, 300}, {350, 10, 5}, {80, 100, 200}};
    for (Vector3 e : cases)
    {
        Vector3 back = Quaternion::Euler(e).EulerAngles();
        // Different angles can describe the same rotation, so the rotated vectors are compared for
        // every case. The angles themselves are compared only where x is below 90, which leaves
        // out the 350 row.
        ExpectNear(Quaternion::Euler(back) * Vector3{1, 2, 3}, Quaternion::Euler(e) * Vector3{1, 2, 3});
        if (e.x < 90) ExpectNear(back, e, 1e-2f);
    }
}

TEST(Quaternion, LookRotationFacesTheTarget)
{
    // The direction has length √2, so this also covers input that is not normalized.
    Quaternion q = Quaternion::LookRotation({1, 0, 1});
    ExpectNear(q * Vector3::forward(), Vector3{1, 0, 1}.Normalized());
    ExpectNear(q * Vector3::up(), Vector3::up());
}

class TransformTest : public testing::Test
{
protected:
    // GameObject::Create is given no engine or scene, so this one must exist before a test body
    // runs. Its active scene is there without loading anything.
    Engine engine;
};

TEST_F(TransformTest, ChildWorldPlacementFollowsParent)
{
    GameObject* parent = GameObject::Create("Parent");
    GameObject* child = GameObject::Create("Child", parent->transform());
    parent->transform()->SetLocalPosition({1, 2, 3});
    parent->transform()->SetLocalEulerAngles({0, 90, 0});
    parent->transform()->SetLocalScale({2, 2, 2});
    child->transform()->SetLocalPosition({0, 0, 1});
    // Scale, then rotation, then translation: (0, 0, 1) doubles to (0, 0, 2), the quarter turn
    // about Y makes it (2, 0, 0), and adding (1, 2, 3) gives (3, 2, 3).
    ExpectNear(child->transform()->position(), {3, 2, 3});
    ExpectNear(child->transform()->forward(), Vector3::right());
    ExpectNear(parent->transform()->InverseTransformPoint({3, 2, 3}), {0, 0, 1});
    // Directions ignore the parent's scale of 2 and its position, so the result keeps length one.
    ExpectNear(parent->transform()->TransformDirection(Vector3::forward()), Vector3::right());
    ExpectNear(parent->transform()->InverseTransformDirection(Vector3::right()), Vector3::forward());
    // Moving the parent again moves the cached child.
    parent->transform()->SetLocalPosition({0, 0, 0});
    ExpectNear(child->transform()->position(), {2, 0, 0});
}

TEST_F(TransformTest, SetParentKeepsWorldPlacementOrLocalValues)
{
    GameObject* a = GameObject::Create("A");
    a->transform()->SetLocalPosition({5, 0, 0});
    a->transform()->SetLocalEulerAngles({0, 0, 90});
    GameObject* kept = GameObject::Create("Kept");
    kept->transform()->SetLocalPosition({5, 1, 0});
    GameObject* local = GameObject::Create("Local");
    local->transform()->SetLocalPosition({5, 1, 0});

    kept->transform()->SetParent(a->transform(), true);
    ExpectNear(kept->transform()->position(), {5, 1, 0});
    // Kept lies (0, 1, 0) from A in the world; undoing A's quarter turn about Z makes that (1, 0,
    // 0).
    ExpectNear(kept->transform()->localPosition(), {1, 0, 0});
    ExpectNear(kept->transform()->up(), Vector3::up());

    local->transform()->SetParent(a->transform(), false);
    ExpectNear(local->transform()->localPosition(), {5, 1, 0});
    // The unchanged local (5, 1, 0) turns into (-1, 5, 0) under A's rotation, and A's position
    // brings it to (4, 5, 0).
    ExpectNear(local->transform()->position(), {4, 5, 0});

    kept->transform()->SetParent(nullptr, true);
    ExpectNear(kept->transform()->position(), {5, 1, 0});
    EXPECT_EQ(engine.activeScene()->Find("Kept"), kept);
    EXPECT_EQ(engine.activeScene()->Find("A/Local"), local);
}

TEST_F(TransformTest, SetParentRefusesACycle)
{
    GameObject* a = GameObject::Create("A");
    GameObject* b = GameObject::Create("B", a->transform());
    // B is already A's child, so accepting this would make a loop that a walk up the parents never
    // leaves. The refusal must leave both links as they were.
    a->transform()->SetParent(b->transform());
    EXPECT_EQ(a->transform()->parent(), nullptr);
    EXPECT_EQ(b->transform()->parent(), a->transform());
}

TEST_F(TransformTest, ActiveInHierarchyFollowsEveryChangeOfFlagsAndParents)
{
    // A - B - C, and D on its own; each step changes the hierarchy after C was asked, so a kept answer
    // that missed the change shows.
    GameObject* a = GameObject::Create("A");
    GameObject* b = GameObject::Create("B", a->transform());
    GameObject* c = GameObject::Create("C", b->transform());
    GameObject* d = GameObject::Create("D");
    struct Step
    {
        const char* what;
        std::function<void()> change;
        bool cActive, bActive;
    };
    // The steps build on each other and cannot be reordered: C becomes active under D while B is
    // still off, and B can come back on only because A was switched on earlier.
    const Step steps[] = {
        {"at the start", [] {}, true, true},
        {"the root switched off", [&] { a->SetActive(false); }, false, false},
        {"the root back on", [&] { a->SetActive(true); }, true, true},
        {"the middle off", [&] { b->SetActive(false); }, false, false},
        {"C moved under D", [&] { c->transform()->SetParent(d->transform()); }, true, false},
        {"D off", [&] { d->SetActive(false); }, false, false},
        {"C taken out to the root", [&] { c->transform()->SetParent(nullptr); }, true, false},
        {"C under the inactive B again", [&] { c->transform()->SetParent(b->transform()); }, false, false},
        {"B on", [&] { b->SetActive(true); }, true, true},
        {"C itself off", [&] { c->SetActive(false); }, false, true},
    };
    for (const Step& s : steps)
    {
        s.change();
        // Asking both objects after every step gives any remembered answer the chance to go stale
        // before the next change.
        EXPECT_EQ(c->activeInHierarchy(), s.cActive) << s.what;
        EXPECT_EQ(b->activeInHierarchy(), s.bActive) << s.what;
    }
}
