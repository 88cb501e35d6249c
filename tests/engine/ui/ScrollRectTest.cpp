// A page taller than its window follows the finger and stops at its top and its end.
#include "engine/ui/ScrollRect.h"

#include "UiFixture.h"
#include "engine/ui/Button.h"

using namespace engine;

namespace
{
class ScrollRectTest : public UiFixture
{
protected:
    /// A 400 x 600 window at (375, 600) over a 400 x 1000 page anchored at its top.
    void SetUp() override
    {
        UiFixture::SetUp();
        Image* view = Box("View", 375, 600, 400, 600);
        scroll = view->gameObject()->AddComponent<ScrollRect>();
        GameObject* page = GameObject::Create("Page", view->transform());
        content = RectTransform::Ensure(page);
        content->SetAnchors({0.5f, 1}, {0.5f, 1});
        content->SetPivot({0.5f, 1});
        content->SetSizeDelta({400, 1000});
        content->SetAnchoredPosition({0, 0});
        scroll->content = content;
        Frame();
    }
    /// Presses at (375, y0), moves to y1 over a few frames and lets go.
    void Drag(float y0, float y1)
    {
        Input::SetPointer({375, y0});
        Input::SetButton(0, true);
        Frame();
        for (int k = 1; k <= 4; ++k)
        {
            Input::SetPointer({375, y0 + (y1 - y0) * static_cast<float>(k) / 4});
            Frame();
        }
        Input::SetButton(0, false);
        Frame();
    }
    ScrollRect* scroll = nullptr;
    RectTransform* content = nullptr;
};

TEST_F(ScrollRectTest, TheContentFollowsTheFingerBetweenItsTopAndItsEnd)
{
    EXPECT_FLOAT_EQ(scroll->MaxScroll(), 400);
    Drag(500, 650); // finger up: the page comes up with it
    EXPECT_NEAR(content->anchoredPosition().y, 150, 0.01);
    Drag(500, 1100); // far past the end
    EXPECT_NEAR(content->anchoredPosition().y, 400, 0.01);
    Drag(700, 100); // far past the top
    EXPECT_NEAR(content->anchoredPosition().y, 0, 0.01);
    // Moving the pointer without a press scrolls nothing.
    Input::SetPointer({375, 900});
    Frame();
    EXPECT_NEAR(content->anchoredPosition().y, 0, 0.01);
}

TEST_F(ScrollRectTest, APressOnAButtonOnThePageDoesNotScroll)
{
    Image* knob = Box("Knob", 200, 800, 100, 100, content->gameObject());
    knob->gameObject()->AddComponent<Button>();
    RectTransform::Ensure(knob->gameObject())->SetAnchors({0.5f, 1}, {0.5f, 1});
    RectTransform::Ensure(knob->gameObject())->SetAnchoredPosition({0, -100});
    Frame();
    Vector2 at = RectTransform::Ensure(knob->gameObject())->WorldRect().center();
    Drag(at.y, at.y + 200);
    EXPECT_NEAR(content->anchoredPosition().y, 0, 0.01);
}

TEST_F(ScrollRectTest, APageShorterThanItsWindowStays)
{
    content->SetSizeDelta({400, 300});
    EXPECT_FLOAT_EQ(scroll->MaxScroll(), 0);
    Drag(500, 800);
    EXPECT_NEAR(content->anchoredPosition().y, 0, 0.01);
}
} // namespace
