/*
 * Checks where layout groups place and size their children. Each test builds a group with
 * MakeGroup, adjusts its settings, calls UISystem::Layout and then compares the children's world
 * rectangles with sums worked out by hand. Layout has to be called again after any later change,
 * as the tests that hide a child or switch the corner do. World y runs upwards, so "first from the
 * top" means the largest yMax.
 */
#include "engine/ui/LayoutGroup.h"

#include "UiFixture.h"
#include "engine/ui/LayoutElement.h"

using namespace engine;

class LayoutGroupTest : public UiFixture
{
protected:
    GameObject* group = nullptr;
    // In creation order, which is also the order the groups place them in. MakeGroup appends
    // without clearing, so call it once per test.
    std::vector<RectTransform*> kids;

    template <class G> G* MakeGroup(Vector2 size, int children)
    {
        group = GameObject::Create("Group", canvas->transform());
        auto* rt = RectTransform::Ensure(group);
        // Anchors, pivot and position all at zero put the group's lower-left corner on the
        // canvas's, so expected positions can be counted from that corner.
        rt->SetAnchors({0, 0}, {0, 0});
        rt->SetPivot({0, 0});
        rt->SetSizeDelta(size);
        rt->SetAnchoredPosition({0, 0});
        G* g = group->AddComponent<G>();
        for (int i = 0; i < children; ++i)
        {
            GameObject* c = GameObject::Create("Child" + std::to_string(i), group->transform());
            auto* crt = RectTransform::Ensure(c);
            // The size a child keeps when the group does not control it.
            crt->SetSizeDelta({50, 50});
            kids.push_back(crt);
        }
        return g;
    }
};

TEST_F(LayoutGroupTest, HorizontalSplitsTheWidthWithSpacingAndPadding)
{
    auto* g = MakeGroup<HorizontalLayoutGroup>({620, 100}, 3);
    g->spacing = 10;
    g->padding = {10, 10, 0, 0};
    UISystem::Layout();
    // (620 - 20 padding - 20 spacing) / 3 = 193.33 each.
    for (int i = 0; i < 3; ++i)
    {
        Rect r = kids[static_cast<size_t>(i)]->WorldRect();
        EXPECT_NEAR(r.width, 580.0f / 3, 0.01f);
        // Each child starts one width plus one gap after the last: 10, 213.33, 416.67.
        EXPECT_NEAR(r.x, 10 + i * (580.0f / 3 + 10), 0.01f);
        EXPECT_NEAR(r.height, 100, 0.01f);
    }
}

TEST_F(LayoutGroupTest, HorizontalWithoutControlKeepsSizesAndAligns)
{
    auto* g = MakeGroup<HorizontalLayoutGroup>({600, 100}, 2);
    // With control and expansion both off, the children stay 50 by 50 and alignment decides where
    // the block goes.
    g->childControlWidth = g->childControlHeight = false;
    g->childForceExpandWidth = g->childForceExpandHeight = false;
    g->spacing = 20;
    g->childAlignment = TextAnchor::MiddleCenter;
    UISystem::Layout();
    Rect a = kids[0]->WorldRect(), b = kids[1]->WorldRect();
    EXPECT_NEAR(a.width, 50, 0.01f);
    // The block is 50 + 20 + 50 = 120 wide, leaving 240 on each side; the second child starts 70
    // further on, at 310.
    EXPECT_NEAR(a.x, (600 - 120) / 2.0f, 0.01f);
    EXPECT_NEAR(b.x, a.x + 70, 0.01f);
    EXPECT_NEAR(a.y, 25, 0.01f) << "centred vertically";
}

TEST_F(LayoutGroupTest, VerticalHonoursPreferredSizesAndSkipsIgnoredOrInactive)
{
    auto* g = MakeGroup<VerticalLayoutGroup>({200, 400}, 3);
    // Without expansion the preferred heights stand as given: 80 + 120 uses 200 of the 400.
    g->childForceExpandHeight = false;
    kids[0]->gameObject()->AddComponent<LayoutElement>()->preferredHeight = 80;
    kids[1]->gameObject()->AddComponent<LayoutElement>()->ignoreLayout = true;
    kids[2]->gameObject()->AddComponent<LayoutElement>()->preferredHeight = 120;
    UISystem::Layout();
    Rect a = kids[0]->WorldRect(), c = kids[2]->WorldRect();
    EXPECT_NEAR(a.height, 80, 0.01f);
    EXPECT_NEAR(a.yMax(), 400, 0.01f) << "from the top";
    EXPECT_NEAR(c.height, 120, 0.01f);
    EXPECT_NEAR(c.yMax(), 400 - 80, 0.01f) << "the ignored child takes no place";
    kids[0]->gameObject()->SetActive(false);
    // With the first child inactive and the second ignored, the third moves up from 320 to the
    // top.
    UISystem::Layout();
    EXPECT_NEAR(kids[2]->WorldRect().yMax(), 400, 0.01f);
}

TEST_F(LayoutGroupTest, GridFillsRowsFromItsStartCorner)
{
    auto* g = MakeGroup<GridLayoutGroup>({300, 300}, 5);
    g->cellSize = {100, 100};
    g->constraint = GridLayoutGroup::Constraint::FixedColumnCount;
    g->constraintCount = 3;
    UISystem::Layout();
    EXPECT_NEAR(kids[0]->WorldRect().x, 0, 0.01f);
    EXPECT_NEAR(kids[0]->WorldRect().yMax(), 300, 0.01f);
    EXPECT_NEAR(kids[2]->WorldRect().x, 200, 0.01f);
    // Index 3 with three columns wraps to column 0 of row 1, whose top is 300 - 100 = 200.
    EXPECT_NEAR(kids[3]->WorldRect().x, 0, 0.01f);
    EXPECT_NEAR(kids[3]->WorldRect().yMax(), 200, 0.01f) << "the fourth starts the second row";
    g->startCorner = GridLayoutGroup::Corner::LowerRight;
    UISystem::Layout();
    EXPECT_NEAR(kids[0]->WorldRect().xMax(), 300, 0.01f);
    // The corner changes the filling order inside the block, not the block's place: two rows of
    // 100 still hang from the top, so the lower one starts at y = 100.
    EXPECT_NEAR(kids[0]->WorldRect().y, 100, 0.01f) << "two rows, the first at the bottom";
}
