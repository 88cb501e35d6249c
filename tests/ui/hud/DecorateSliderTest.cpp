// The decoration's timing bar on the shipped HUD: zone fills, the arrow's sweep and the sway of the
// decoration, and stopping it through the HUD.
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/ui/Image.h"
#include "ui/DecorateSliderController.h"
#include "ui/hud/HudFixture.h"

namespace
{
class DecorateSliderTest : public hudtest::HudScene
{
protected:
    void SetUp() override
    {
        HudScene::SetUp();
        LoadAt(1);
        ASSERT_NE(hud()->decorateSliderController, nullptr);
        slider = hud()->decorateSliderController->GetComponent<DecorateSliderController>();
        ASSERT_NE(slider, nullptr);
        spoonPos = engine::GameObject::Create("spoonPos");
    }
    void StartBar()
    {
        hud()->decorateSliderController->SetActive(true);
        slider->OnInit(0.3f, 0.45f, 0.6f, 0.75f, spoonPos->transform());
    }
    DecorateSliderController* slider = nullptr;
    engine::GameObject* spoonPos = nullptr;
};

// The bar hides itself when it first starts, which is when the HUD comes up.
TEST_F(DecorateSliderTest, StartsHiddenWithItsSweepLengths)
{
    Seconds(5);
    EXPECT_FALSE(hud()->decorateSliderController->activeSelf());
    EXPECT_FLOAT_EQ(slider->jiantouMoveLength, 324);
    EXPECT_FLOAT_EQ(slider->spoonMoveLength, -1);
}

TEST_F(DecorateSliderTest, ZonesFillFromTheFarEndOfEachLimit)
{
    StartBar();
    ASSERT_TRUE(slider->frontGoodTiao && slider->perfectTiao && slider->backGoodTiao && slider->endWhiteTiao);
    EXPECT_FLOAT_EQ(slider->frontGoodTiao->fillAmount(), 0.7f);
    EXPECT_FLOAT_EQ(slider->perfectTiao->fillAmount(), 0.55f);
    EXPECT_FLOAT_EQ(slider->backGoodTiao->fillAmount(), 0.4f);
    EXPECT_FLOAT_EQ(slider->endWhiteTiao->fillAmount(), 0.25f);
}

// The arrow starts at the left end, reaches the right end after 2 s and is back after 4 s, while the
// decoration's holder sways one unit to -x and back; the bar stays up (a started bar is not hidden by
// its own late start).
TEST_F(DecorateSliderTest, ArrowSweepsEndToEndEveryTwoSecondsWithTheSway)
{
    StartBar();
    struct Mark
    {
        float seconds, percent, sway;
    };
    const Mark marks[] = {{0, 0, 0}, {1, 0.5f, -0.5f}, {2, 1, -1}, {3, 0.5f, -0.5f}, {4, 0, 0}, {6, 1, -1}};
    float at = 0;
    for (const Mark& m : marks)
    {
        Seconds(m.seconds - at);
        at = m.seconds;
        EXPECT_NEAR(slider->GetCurPercent(), m.percent, 0.01f) << "at " << m.seconds << " s";
        EXPECT_NEAR(spoonPos->transform()->localPosition().x, m.sway, 0.01f) << "at " << m.seconds << " s";
        EXPECT_TRUE(hud()->decorateSliderController->activeSelf());
    }
}

// The HUD's stop freezes the arrow and the decoration where they are and hides the bar half a second
// later; the percent it returns is the arrow's.
TEST_F(DecorateSliderTest, StopFreezesArrowAndSwayThenHidesTheBar)
{
    StartBar();
    Seconds(1.5f);
    const float before = slider->GetCurPercent();
    const float sway = spoonPos->transform()->localPosition().x;
    const float percent = hud()->StopLocateAndGetPercent();
    EXPECT_FLOAT_EQ(percent, before);
    EXPECT_GT(percent, 0.5f);
    EXPECT_LT(percent, 1.0f);
    Seconds(0.3f);
    EXPECT_FLOAT_EQ(slider->GetCurPercent(), before);
    EXPECT_FLOAT_EQ(spoonPos->transform()->localPosition().x, sway);
    EXPECT_TRUE(hud()->decorateSliderController->activeSelf());
    Seconds(0.4f);
    EXPECT_FALSE(hud()->decorateSliderController->activeSelf());
}
} // namespace
