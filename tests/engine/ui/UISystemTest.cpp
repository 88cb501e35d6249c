/*
 * Drives the interface through simulated pointer input and checks which graphic is hit and what
 * the widgets do about it. The early tests call RaycastAt() directly to fix the rules on draw
 * order, inactive graphics and canvas groups. The later ones set the pointer and button and run
 * frames, since presses, clicks and dropdown choices are worked out while the engine steps.
 * Positions are screen pixels from the bottom left, which match canvas units at the fixture's
 * screen size.
 */
#include "UiFixture.h"
#include "engine/ui/Button.h"
#include "engine/ui/Dropdown.h"
#include "engine/ui/Text.h"

using namespace engine;

using UISystemTest = UiFixture;

TEST_F(UISystemTest, HitTestFindsTheTopMostTargetAndSkipsWhatCannotBeHit)
{
    Image* back = Box("Back", 300, 300, 200, 200);
    Image* front = Box("Front", 350, 300, 100, 100);
    Image* ghost = Box("Ghost", 300, 300, 50, 50);
    ghost->raycastTarget = false;
    Image* hidden = Box("Hidden", 100, 100, 80, 80);
    hidden->gameObject()->SetActive(false);

    EXPECT_EQ(UISystem::RaycastAt({350, 300}), front); // later sibling draws on top
    // Three active graphics cover this point. Ghost is drawn last but takes no hits, and x = 300
    // is exactly the left edge of Front (350 - 50), so a point on the edge counts as inside.
    EXPECT_EQ(UISystem::RaycastAt({300, 300}), front) << "a graphic that takes no hits must not block";
    EXPECT_EQ(UISystem::RaycastAt({220, 300}), back);
    EXPECT_EQ(UISystem::RaycastAt({100, 100}), nullptr) << "inactive graphics take no hits";
    EXPECT_EQ(UISystem::RaycastAt({600, 600}), nullptr);

    // Front moves below Back in the draw order, and Back also covers (350, 300), so it now takes
    // the hit.
    front->transform()->SetAsFirstSibling();
    EXPECT_EQ(UISystem::RaycastAt({350, 300}), back) << "draw order follows sibling order";
}

TEST_F(UISystemTest, OpacityGroupsThatDoNotBlockLetHitsThrough)
{
    Image* back = Box("Back", 300, 300, 200, 200);
    GameObject* panel = GameObject::Create("Panel", canvas->transform());
    auto* prt = RectTransform::Ensure(panel);
    // The panel fills the canvas, so its bottom-left corner is the canvas's and the coordinates
    // given to Box() below are still screen pixels.
    prt->SetAnchors({0, 0}, {1, 1});
    prt->SetSizeDelta({0, 0});
    prt->SetAnchoredPosition({0, 0});
    auto* group = panel->AddComponent<CanvasGroup>();
    Box("Over", 300, 300, 100, 100, panel);
    // The flag sits on the parent group, yet it decides whether the child image "Over" can be hit.
    group->blocksRaycasts = false;
    EXPECT_EQ(UISystem::RaycastAt({300, 300}), back);
    group->blocksRaycasts = true;
    group->alpha = 0; // invisible but still in the way, as a transparent panel is
    EXPECT_NE(UISystem::RaycastAt({300, 300}), back);
}

TEST_F(UISystemTest, PointerOverInterfaceComesFromTheHitTest)
{
    Box("Panel", 375, 100, 750, 200);
    Input::SetPointer({375, 50});
    // The pointer state is read only after a frame has run with the new position. The panel covers
    // y from 0 to 200, so 50 is over it and 900 is not.
    Frame();
    EXPECT_TRUE(Input::IsPointerOverUI());
    Input::SetPointer({375, 900});
    Frame();
    EXPECT_FALSE(Input::IsPointerOverUI());
}

TEST_F(UISystemTest, TapOnAButtonClicksItOnceAndPressShrinksIt)
{
    Image* img = Box("Button", 375, 200, 200, 100);
    auto* button = img->gameObject()->AddComponent<Button>();
    int clicks = 0;
    button->onClick.AddListener([&] { ++clicks; });

    Input::SetPointer({375, 200});
    Input::SetButton(0, true);
    Frame();
    EXPECT_TRUE(button->isPressed());
    EXPECT_EQ(clicks, 0) << "a press alone is not a click";
    // The shrink is spread over frames, so the scale is read after six held frames (0.2 s), and
    // the return to full size after eleven released ones.
    for (int i = 0; i < 5; ++i)
        Frame();
    EXPECT_LT(button->transform()->localScale().x, 0.99f);
    Input::SetButton(0, false);
    Frame();
    EXPECT_EQ(clicks, 1);
    for (int i = 0; i < 10; ++i)
        Frame();
    EXPECT_FLOAT_EQ(button->transform()->localScale().x, 1.0f) << "released buttons return to their size";
}

TEST_F(UISystemTest, NoClickWhenReleasedElsewhereOrNotInteractable)
{
    Image* img = Box("Button", 375, 200, 200, 100);
    auto* button = img->gameObject()->AddComponent<Button>();
    int clicks = 0;
    button->onClick.AddListener([&] { ++clicks; });

    Input::SetPointer({375, 200});
    Input::SetButton(0, true);
    Frame();
    // The pointer moves away and the button goes up within the same frame, so the release is seen
    // at y = 800, well outside the button's 150 to 250.
    Input::SetPointer({375, 800});
    Input::SetButton(0, false);
    Frame();
    EXPECT_EQ(clicks, 0) << "sliding off a button before releasing cancels the click";

    button->SetInteractable(false);
    Tap({375, 200});
    EXPECT_EQ(clicks, 0);
    EXPECT_FALSE(button->CanClick());

    button->SetInteractable(true);
    // The group is on the canvas, an ancestor of the button, so the button is blocked while its
    // own interactable flag is true.
    auto* group = canvas->AddComponent<CanvasGroup>();
    group->interactable = false;
    Tap({375, 200});
    EXPECT_EQ(clicks, 0) << "a non-interactable group above disables its buttons";
    group->interactable = true;
    // This last tap shows that the listener still works, so the zero counts above come from the
    // flags.
    Tap({375, 200});
    EXPECT_EQ(clicks, 1);
}

TEST_F(UISystemTest, ButtonsUnderTheirOwnTextStillClickAndCoveredOnesCannot)
{
    Image* img = Box("Button", 375, 200, 200, 100);
    auto* button = img->gameObject()->AddComponent<Button>();
    int clicks = 0;
    button->onClick.AddListener([&] { ++clicks; });
    GameObject* label = GameObject::Create("Text", img->transform());
    auto* lrt = RectTransform::Ensure(label);
    // The label is stretched over the whole button and drawn after it, so it lies between the
    // pointer and the button's own image.
    lrt->SetAnchors({0, 0}, {1, 1});
    lrt->SetSizeDelta({0, 0});
    lrt->SetAnchoredPosition({0, 0});
    label->AddComponent<Text>()->text = "OK";

    EXPECT_TRUE(button->CanClick());
    Tap({375, 200});
    EXPECT_EQ(clicks, 1) << "the hit on the button's text reaches the button";

    Box("Cover", 375, 200, 300, 300); // a panel drawn over it
    // Nothing on the button itself has changed: CanClick() also turns false when another graphic
    // covers the button.
    EXPECT_FALSE(button->CanClick());
    Tap({375, 200});
    EXPECT_EQ(clicks, 1);
}

TEST_F(UISystemTest, DropdownOpensListsAndChoosesByTaps)
{
    Image* img = Box("Language", 375, 600, 300, 60);
    auto* dd = img->gameObject()->AddComponent<Dropdown>();
    GameObject* caption = GameObject::Create("Label", img->transform());
    RectTransform::Ensure(caption);
    dd->captionText = caption->AddComponent<Text>();
    dd->options = {"English", "中文"};
    dd->itemHeight = 60;
    // -1 is no option's index, so a change to any option, even the first, would show.
    int changed = -1;
    dd->onValueChanged.AddListener([&](int v) { changed = v; });
    // The caption takes the selected option's text by the end of this frame.
    Frame();
    EXPECT_EQ(dd->captionText->text, "English");

    Tap({375, 600});
    ASSERT_TRUE(dd->isExpanded());
    // The list hangs below: the second item's centre is 1.5 items under the dropdown's bottom edge.
    Tap({375, 570 - 60 - 30});
    EXPECT_FALSE(dd->isExpanded());
    EXPECT_EQ(dd->value(), 1);
    EXPECT_EQ(changed, 1);
    EXPECT_EQ(dd->captionText->text, "中文");

    Tap({375, 600});
    ASSERT_TRUE(dd->isExpanded());
    Tap({100, 1200}); // outside: closes without choosing
    EXPECT_FALSE(dd->isExpanded());
    EXPECT_EQ(dd->value(), 1);
}
