/*
 * Checks how anchors, pivot, size delta and anchored position turn into a rectangle in screen
 * pixels, on the canvas that the fixture builds. A table of anchor layouts goes through the
 * setters, a layout pass and WorldRect(), and separate tests cover screen scaling, resizing a
 * parent, moves made through the plain Transform, and rotation. At 750 x 1334 one canvas unit is
 * one pixel, so the expected numbers can be worked out by hand.
 */
#include "UiFixture.h"

using namespace engine;

using RectTransformTest = UiFixture;

TEST_F(RectTransformTest, RootCanvasCoversTheScreenAndScalesWithIt)
{
    UISystem::Layout();
    auto* rt = canvas->GetComponent<RectTransform>();
    // The local rectangle is measured from the pivot in the middle, hence minus half the size,
    // while the world corners run from (0, 0) at index 0 to the top right at index 2.
    EXPECT_EQ(rt->rect(), Rect(-375, -667, 750, 1334));
    Vector3 c[4];
    rt->GetWorldCorners(c);
    EXPECT_NEAR(c[0].x, 0, 1e-3);
    EXPECT_NEAR(c[0].y, 0, 1e-3);
    EXPECT_NEAR(c[2].x, 750, 1e-3);
    EXPECT_NEAR(c[2].y, 1334, 1e-3);

    // A screen twice the reference width, matched by width: two pixels per canvas unit.
    Screen::width = 1500;
    Screen::height = 2668;
    // 1500 / 750 = 2, and the new factor is expected even before the next layout pass.
    EXPECT_FLOAT_EQ(canvas->GetComponent<Canvas>()->ScaleFactor(), 2.0f);
    UISystem::Layout();
    rt->GetWorldCorners(c);
    EXPECT_NEAR(c[2].x, 1500, 1e-2);
    // Only the world corners grow with the screen; the size in canvas units stays at the
    // reference.
    EXPECT_EQ(rt->rect().size(), Vector2(750, 1334));
}

struct RectCase
{
    const char* name;
    Vector2 anchorMin, anchorMax, pivot, sizeDelta, anchoredPosition;
    Rect expectedWorld; // on the 750 x 1334 screen
};

class RectCases : public UiFixture, public ::testing::WithParamInterface<RectCase>
{
};

TEST_P(RectCases, PlacesTheRectangleInScreenPixels)
{
    const RectCase& c = GetParam();
    GameObject* go = GameObject::Create(c.name, canvas->transform());
    auto* rt = RectTransform::Ensure(go);
    rt->SetAnchors(c.anchorMin, c.anchorMax);
    rt->SetPivot(c.pivot);
    rt->SetSizeDelta(c.sizeDelta);
    rt->SetAnchoredPosition(c.anchoredPosition);
    UISystem::Layout();
    Rect r = rt->WorldRect();
    EXPECT_NEAR(r.x, c.expectedWorld.x, 1e-2);
    EXPECT_NEAR(r.y, c.expectedWorld.y, 1e-2);
    EXPECT_NEAR(r.width, c.expectedWorld.width, 1e-2);
    EXPECT_NEAR(r.height, c.expectedWorld.height, 1e-2);
    EXPECT_NEAR(rt->anchoredPosition().x, c.anchoredPosition.x, 1e-3);
    EXPECT_NEAR(rt->anchoredPosition().y, c.anchoredPosition.y, 1e-3);
}

// On a stretched axis the size is the anchor span plus the delta. For insetStretch the width is
// 750 - 100 = 650 and the pivot sits at 375 + 10 = 385, so the left edge is 385 - 325 = 60. For
// topLeft the pivot is the top edge at 1334 - 200 = 1134, so the bottom is 1134 - 120 = 1014.
INSTANTIATE_TEST_SUITE_P(
    Anchors, RectCases,
    ::testing::Values(
        RectCase{"centre", {0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, {100, 50}, {0, 0}, {325, 642, 100, 50}},
        RectCase{"topLeft", {0, 1}, {0, 1}, {0, 1}, {200, 120}, {30, -200}, {30, 1014, 200, 120}},
        RectCase{"bottomRight", {1, 0}, {1, 0}, {1, 0}, {80, 40}, {-10, 10}, {660, 10, 80, 40}},
        RectCase{"stretchBottom", {0, 0}, {1, 0}, {0.5f, 0}, {-60, 120}, {0, 50}, {30, 50, 690, 120}},
        RectCase{"fullScreen", {0, 0}, {1, 1}, {0.5f, 0.5f}, {0, 0}, {0, 0}, {0, 0, 750, 1334}},
        RectCase{"insetStretch", {0, 0}, {1, 1}, {0.5f, 0.5f}, {-100, -200}, {10, 0}, {60, 100, 650, 1134}}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(RectTransformTest, ResizingAParentKeepsItsChildrenAnchored)
{
    GameObject* parent = GameObject::Create("Panel", canvas->transform());
    auto* prt = RectTransform::Ensure(parent);
    prt->SetSizeDelta({400, 400});
    GameObject* child = GameObject::Create("Corner", parent->transform());
    auto* crt = RectTransform::Ensure(child);
    crt->SetAnchors({1, 1}, {1, 1});
    crt->SetPivot({1, 1});
    crt->SetSizeDelta({50, 50});
    crt->SetAnchoredPosition({-10, -10});
    // The panel now spans x 75 to 675 and y 567 to 767, which puts the child's top-right corner at
    // (665, 757). No layout pass runs before the child is read.
    prt->SetSizeDelta({600, 200});
    EXPECT_EQ(crt->anchoredPosition(), Vector2(-10, -10));
    Rect r = crt->WorldRect();
    EXPECT_NEAR(r.xMax(), 375 + 300 - 10, 1e-3) << "still 10 from the right edge of the wider parent";
    EXPECT_NEAR(r.yMax(), 667 + 100 - 10, 1e-3);
}

TEST_F(RectTransformTest, TransformMovesAndAnchoredPositionAgree)
{
    GameObject* go = GameObject::Create("Thing", canvas->transform());
    auto* rt = RectTransform::Ensure(go);
    rt->SetAnchors({0, 0}, {0, 0});
    rt->SetAnchoredPosition({100, 100});
    go->transform()->SetLocalPosition(go->transform()->localPosition() + Vector3(5, -5, 0));
    EXPECT_EQ(rt->anchoredPosition(), Vector2(105, 95));
    go->transform()->SetPosition({400, 300, 0}); // screen pixels under a screen canvas
    EXPECT_NEAR(rt->anchoredPosition().x, 400, 1e-3);
    EXPECT_NEAR(rt->anchoredPosition().y, 300, 1e-3);
}

TEST_F(RectTransformTest, RotatedRectanglesAreHitInsideTheirTurnedShape)
{
    Image* img = Box("Diamond", 375, 667, 200, 200);
    // The half diagonal of a 200 square is about 141, so a point 130 above the centre is now
    // inside. The point (90, 90) is about 127 away, in a direction where the turned side is only
    // 100 away.
    img->transform()->SetLocalEulerAngles({0, 0, 45});
    auto* rt = img->rectTransform();
    EXPECT_TRUE(rt->ContainsWorldPoint({375, 667 + 130})) << "a corner of the turned square reaches up there";
    EXPECT_FALSE(rt->ContainsWorldPoint({375 + 90, 667 + 90})) << "the unturned corner is now outside";
}
