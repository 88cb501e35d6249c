// The HUD around the rows: its state after the build, the "next"-type button animations, the result fade,
// the coin counter, the first-run upgrade buttons, the reward-level banner, the labels and the notice.
#include "HudFixture.h"
#include "data/L.h"
#include "data/Messages.h"
#include "engine/anim/Animator.h"
#include "engine/core/Log.h"
#include "engine/platform/Dump.h"
#include "engine/platform/ads/DesktopAdSdk.h"
#include "engine/render/Camera.h"
#include "engine/render/Material.h"
#include "engine/tween/Tween.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "sdk/SDKManager.h"
#include "ui/SetContentByLanguage.h"
#include "ui/Toast.h"
#include "ui/ToastManager.h"

using engine::GameObject;
using engine::PreferenceStore;
using engine::Vector3;
using hudtest::HudScene;

namespace
{
// The HUD tests load a level through LoadIn, which leaves the HUD built but inactive, and wait
// this long when they need it on screen. They then call the HUD's own methods, let frames or
// seconds pass, and read back its objects, texts and scales. The language texts, the notice
// history and the advertisement settings outlive a scene, so the Hud fixture resets them around
// each test.
constexpr float kAfterGuestArrives = 4.2f; // the HUD is shown 4 s after the load

// Null counts as not shown. Only the object's own flag is read, not its parents', so a child can
// count as shown while the whole HUD is still hidden; the build test relies on this.
bool Shown(const GameObject* go)
{
    return go && go->activeSelf();
}
bool Shown(const engine::Component* c)
{
    return c && c->gameObject()->activeSelf();
}
// A tip is shown and hidden through the box around it, so the parent's flag is read and not that
// of the text.
bool BoxShown(const engine::Component* c)
{
    return c && c->transform()->parent()->gameObject()->activeSelf();
}
// The object must have a first child that carries a Text.
std::string FirstChildText(const GameObject* go)
{
    return go->transform()->GetChild(0)->gameObject()->GetComponent<engine::Text>()->text;
}

// The section's function runs at the moment of the call, so the result is a snapshot and has to be
// fetched again after the HUD changes. An unknown key gives a JSON null.
nlohmann::json Section(const std::string& key)
{
    for (auto& [k, section] : engine::Dump::All())
        if (k == key) return section();
    return nullptr;
}

// Gives each test fresh texts, an empty notice history and advertisements that are ready and
// rewarded.
class Hud : public HudScene
{
protected:
    void SetUp() override
    {
        HudScene::SetUp();
        L::Reset();
        // Tests count the entries in the history, so notices from earlier tests must be gone.
        ToastManager::ClearHistory();
        engine::DesktopAdSdk::Instance().Reset();
        // The defaults are set again after the reset, and a test that needs no advertisement turns
        // this one off before it loads its level.
        engine::DesktopAdSdk::defaultReady = true;
        engine::DesktopAdSdk::defaultReward = true;
    }
    void TearDown() override
    {
        HudScene::TearDown();
        L::Reset();
        SDKManager::Reset();
        // Puts back the default that the test without an advertisement switches off.
        engine::DesktopAdSdk::defaultReady = true;
    }
    void LoadIn(const char* language, int level)
    {
        // The language has to be stored before the texts are reset and the level is loaded,
        // because the HUD fills in its labels while it builds.
        PreferenceStore::SetString(G::LANG, language);
        L::Reset();
        LoadAt(level);
    }
};
} // namespace

// ---- The build ----

struct BuildCase
{
    const char* language;
    int level;
    const char* levelText;
    const char* holdText;
    // This prompt varies with the level as well as the language: in English, level 1 says "CHOOSE
    // A FLAVOR", levels 6 and 8 "PICK YOUR FLAVOR" and level 10 "ADD THE FILLING".
    const char* tasteTips;
};

class HudBuild : public Hud, public ::testing::WithParamInterface<BuildCase>
{
};

TEST_P(HudBuild, StartsHiddenWithOnlyTheFirstPromptReady)
{
    const BuildCase& c = GetParam();
    LoadIn(c.language, c.level);
    TapPanel* h = hud();
    EXPECT_FALSE(h->gameObject()->activeSelf()) << "hidden until the guest has arrived";
    EXPECT_EQ(h->levelText->text, c.levelText);
    EXPECT_EQ(FirstChildText(h->HoldToOpen), c.holdText);
    // The prompt and the finger have their own flags on already, so they appear as soon as the HUD
    // itself is activated.
    EXPECT_TRUE(Shown(h->HoldToOpen));
    EXPECT_TRUE(Shown(h->finger));
    EXPECT_EQ(h->tasteTips->text, c.tasteTips);
    // These tips do not vary with the level, so they are compared with the text table and need no
    // column in the cases.
    EXPECT_EQ(h->modelTips->text, L::_("CHOOSE A MODEL"));
    EXPECT_EQ(h->glassTips->text, L::_("PICK YOUR CUP"));
    EXPECT_EQ(h->spoonTips->text, L::_("PICK A DECORATION"));
    EXPECT_EQ(h->holdToFreeze->text, L::_("HOLD TO FREEZE"));
    // The casts give the list one element type, since the tips may be of different component
    // classes. Their texts are already filled in, but their boxes must still be hidden.
    for (const engine::Component* tip :
         {static_cast<engine::Component*>(h->tasteTips), static_cast<engine::Component*>(h->modelTips),
          static_cast<engine::Component*>(h->glassTips), static_cast<engine::Component*>(h->spoonTips)})
        EXPECT_FALSE(BoxShown(tip)) << tip->name();
    for (const GameObject* go :
         {h->ModelButtons, h->EmitterButtons, h->SeasoningButtons, h->GlassButtons, h->SpoonButtons,
          h->results, h->OpenMouldSliderParent, h->tasteTipsGroup, h->failPanel, h->FinishOpenBtn,
          h->CancelBtn, h->UpgradeCotrol, h->rateGamePanel, h->unlockPanel, h->emitterTag})
        EXPECT_FALSE(Shown(go)) << go->name;
    for (const engine::Component* c2 :
         {static_cast<engine::Component*>(h->mask), static_cast<engine::Component*>(h->holdToHeat),
          static_cast<engine::Component*>(h->rotateToStir), static_cast<engine::Component*>(h->toShakeBtn),
          static_cast<engine::Component*>(h->decorationTipBg),
          static_cast<engine::Component*>(h->chooseAnyDipBg)})
        EXPECT_FALSE(Shown(c2)) << c2->name();
    // These three wait inactive, at a common place and at zero scale, so that showing one can grow
    // it from nothing.
    for (engine::Button* b : {h->toNextBtn, h->toAddSeasoningBtn, h->toAddCuiPiBtn})
    {
        EXPECT_FALSE(Shown(b));
        EXPECT_EQ(b->transform()->localPosition(), Vector3(0, -477, 0));
        EXPECT_EQ(b->transform()->localScale(), Vector3::zero());
    }
    // The shake button waits 200 units to the right of its resting place, the distance it later
    // slides in.
    EXPECT_EQ(h->toShakeBtn->transform()->localPosition(), h->shakeBtnOriginPos + Vector3(200, 0, 0));
    EXPECT_EQ(h->shakeBtnDeltaX, 200);
}

INSTANTIATE_TEST_SUITE_P(Levels, HudBuild,
                         ::testing::Values(BuildCase{"en", 1, "LEVEL 1", "TAP TO PLAY", "CHOOSE A FLAVOR"},
                                           BuildCase{"cn", 1, "关卡 1", "点击开始", "选择口味"},
                                           BuildCase{"en", 6, "LEVEL 6", "TAP TO PLAY", "PICK YOUR FLAVOR"},
                                           BuildCase{"en", 8, "LEVEL 8", "TAP TO PLAY", "PICK YOUR FLAVOR"},
                                           BuildCase{"en", 10, "LEVEL 10", "TAP TO PLAY", "ADD THE FILLING"}),
                         [](const auto& info) {
                             // Gives names such as "enLevel1". Language and level together must
                             // stay unique among the cases, because the test framework rejects
                             // duplicate names.
                             return std::string(info.param.language) + "Level" +
                                    std::to_string(info.param.level);
                         });

TEST_F(Hud, TheTasteButtonsWearTheBackgroundOfTheirDessert)
{
    for (int level : {1, 6})
    {
        SCOPED_TRACE(level);
        LoadIn("en", level);
        // The expected picture follows the dessert of the loaded level, so the test does not fix
        // which of the two levels makes a popsicle.
        std::string expected =
            gm()->IsMakePopsicle() ? "UISprites/TasteButtonPopsicle" : "UISprites/TasteButtonSnapper";
        for (engine::Transform* button : hud()->EmitterButtons->transform()->children())
            EXPECT_EQ(button->gameObject()->GetComponent<engine::Image>()->sprite->name, expected);
    }
}

// ---- Labels and language pictures ----

TEST_F(Hud, LabelsAndPicturesFollowTheLanguage)
{
    for (const char* language : {"en", "cn"})
    {
        SCOPED_TRACE(language);
        LoadIn(language, 1);
        // Fetched again for each language, because each load builds a new HUD.
        SetContentByLanguage* s = hud()->setContent;
        ASSERT_NE(s, nullptr);
        EXPECT_EQ(s->nextBtnText->text, L::_("CONTINUE"));
        EXPECT_EQ(s->vipSkipText->text, L::_("SKIP"));
        EXPECT_EQ(s->passText->text, L::_("LEVEL COMPLETE"));
        EXPECT_EQ(s->nothankText->text, L::_("NO,THANKS"));
        EXPECT_EQ(s->perfectImage->sprite->name, std::string("UISprites/timescale_perfect_") + language);
        ASSERT_NE(s->title_good_Material, nullptr);
        // The title's picture belongs to a material, so its language is checked through the
        // texture and not through a sprite.
        EXPECT_EQ(s->title_good_Material->GetTexture("_MainTex")->name,
                  std::string("MaterialTextures/title_good_") + language);
    }
    // The last pass was Chinese. The loop compares labels with L's own answers, which would also
    // agree if L returned bare keys, so one label is checked against its literal text.
    EXPECT_EQ(hud()->setContent->nextBtnText->text, "继续");
}

// ---- "Next"-type buttons ----

TEST_F(Hud, NextButtonsPopInThroughOverscaleAndShrinkAway)
{
    LoadIn("en", 1);
    engine::Transform* t = hud()->toNextBtn->transform();
    hud()->toNext(true);
    EXPECT_TRUE(Shown(hud()->toNextBtn));
    // Half a second in, the button is at its peak of 1.2; by 1.05 s it has settled back to 1.
    Seconds(0.5f);
    EXPECT_NEAR(t->localScale().x, 1.2f, 0.02f);
    Seconds(0.55f);
    EXPECT_NEAR(t->localScale().x, 1.0f, 1e-3f);
    hud()->toNext(false);
    Seconds(0.55f);
    EXPECT_NEAR(t->localScale().x, 0.0f, 1e-3f);
    // Shrinking leaves the object active at zero scale, so its active flag alone does not tell
    // whether the button can be seen.
    EXPECT_TRUE(Shown(hud()->toNextBtn)) << "shrunk, not hidden";
}

TEST_F(Hud, ShakeButtonSlidesInOnceAndOut)
{
    LoadIn("en", 8);
    engine::Transform* t = hud()->toShakeBtn->transform();
    // The resting x, from which both ends of the slide are checked: the origin when in, origin +
    // 200 when out.
    float origin = hud()->shakeBtnOriginPos.x;
    hud()->toShake(true);
    EXPECT_TRUE(Shown(hud()->toShakeBtn));
    Seconds(0.6f);
    EXPECT_FLOAT_EQ(t->localPosition().x, origin);
    // At rest already: nothing moves.
    hud()->toShake(true);
    // A second call with the button already at its origin must not start another tween.
    EXPECT_FALSE(engine::Tween::IsTweening(hud()->toShakeBtn->gameObject()));
    hud()->toShake(false);
    Seconds(0.6f);
    EXPECT_FLOAT_EQ(t->localPosition().x, origin + 200);
}

// ---- Result ----

TEST_F(Hud, ResultPanelFadesInOverOneSecondAndEndsAtExactlyOne)
{
    LoadIn("en", 1);
    Seconds(kAfterGuestArrives);
    hud()->OnResult();
    auto* group = hud()->results->GetComponent<engine::CanvasGroup>();
    ASSERT_NE(group, nullptr);
    EXPECT_TRUE(Shown(hud()->results));
    EXPECT_TRUE(Shown(hud()->mask));
    EXPECT_TRUE(Shown(hud()->Coin));
    EXPECT_FALSE(Shown(hud()->targetFoodBg));
    // Read before any frame runs, so the fade must start from exactly 0.
    EXPECT_EQ(group->alpha, 0.0f);
    // Half is reached after 15 frames, so the full second takes about 30. After 15 + 14 = 29
    // frames the alpha is still below 1, and after 31 it must be exactly 1, with no overshoot and
    // no rounding left over.
    Frames(15);
    EXPECT_NEAR(group->alpha, 0.5f, 0.04f);
    Frames(14);
    EXPECT_LT(group->alpha, 1.0f);
    Frames(2);
    EXPECT_EQ(group->alpha, 1.0f);
    // Further frames must not move the alpha once the fade has ended.
    Frames(10);
    EXPECT_EQ(group->alpha, 1.0f);
}

// ---- Coins and the upgrade buttons ----

TEST_F(Hud, CoinCounterShowsTheSavedCoinsAndBlows)
{
    // Saved before the load, because the counter is filled while the HUD builds. 1500 is shown in
    // thousands with two decimals, as "1.50K", while 42 further down stays a plain number.
    PreferenceStore::SetInt(G::GAME_COIN, 1500);
    LoadIn("en", 1);
    EXPECT_EQ(hud()->coinsText->text, "1.50K");
    ASSERT_NE(hud()->coinsAnim, nullptr);
    // The animator starts switched off, so the counter does not blow merely because the level was
    // loaded.
    EXPECT_FALSE(hud()->coinsAnim->enabled());
    PreferenceStore::SetInt(G::GAME_COIN, 42);
    hud()->SetCoins(true);
    EXPECT_TRUE(hud()->coinsAnim->enabled()) << "the first blow switches the animation on";
    EXPECT_EQ(hud()->coinsText->text, "42");
    hud()->SetCoins(true);
    // With the animator already on, a further blow has to come from the trigger.
    EXPECT_TRUE(hud()->coinsAnim->IsTriggerSet("blow"));
}

TEST_F(Hud, FirstLevelEverHidesTheUpgradeAndShopButtonsOnlyOnce)
{
    LoadIn("en", 1);
    // The first load leaves this mark in the preferences. Later loads find it and keep the
    // buttons, even though the level number is still 1.
    EXPECT_EQ(PreferenceStore::GetString(G::NO_SHOW_UPGRADE_BTN), "show");
    EXPECT_FALSE(Shown(hud()->GoUpgradeBtn));
    EXPECT_FALSE(Shown(hud()->ShopButton));
    struct Case
    {
        int coins;
        bool isTipShown;
    };
    // The next step (2) costs 200 coins.
    for (Case c : {Case{199, false}, Case{200, true}})
    {
        SCOPED_TRACE(c.coins);
        PreferenceStore::SetInt(G::GAME_COIN, c.coins);
        // Reloads the scene without touching the level number or the stored mark, so only the
        // coins differ between the two cases.
        Load(hudtest::Shipped());
        Frames(1);
        EXPECT_TRUE(Shown(hud()->GoUpgradeBtn));
        EXPECT_TRUE(Shown(hud()->ShopButton));
        EXPECT_EQ(Shown(hud()->TipsImg), c.isTipShown);
    }
}

// ---- Reward level ----

TEST_F(Hud, RewardLevelStartsFromItsBannerAndOffersTheSkipLater)
{
    LoadIn("en", 12);
    ASSERT_TRUE(gm()->IsRewardLevel());
    // The banner's word takes the place of the usual "LEVEL 12".
    EXPECT_EQ(hud()->levelText->text, "REWARD");
    EXPECT_FALSE(Shown(hud()->HoldToOpen));
    Seconds(kAfterGuestArrives);
    ASSERT_TRUE(hud()->gameObject()->activeSelf());
    EXPECT_TRUE(Shown(hud()->rewardPanel));
    EXPECT_TRUE(Shown(hud()->vipT));
    EXPECT_TRUE(Shown(hud()->VipImage));
    EXPECT_EQ(FirstChildText(hud()->VipImage->gameObject()), "x3");
    EXPECT_FALSE(Shown(hud()->resetBtn));
    EXPECT_FALSE(Shown(hud()->ShopButton));
    EXPECT_FALSE(Shown(hud()->GoUpgradeBtn));
    // The HUD started about 0.2 s ago.
    Seconds(6.1f);
    // About 0.2 + 6.1 = 6.3 s after the HUD started the skip is still hidden; 0.4 s later, at
    // about 6.7 s, it must be there.
    EXPECT_FALSE(Shown(hud()->skipIt));
    Seconds(0.4f);
    EXPECT_TRUE(Shown(hud()->skipIt));
}

TEST_F(Hud, RewardLevelStartWithoutAnAdvertisementShowsTheNoticeAndKeepsTheBanner)
{
    // Switched off before the load, so no advertisement is ready when the level starts.
    engine::DesktopAdSdk::defaultReady = false;
    LoadIn("en", 12);
    Seconds(kAfterGuestArrives);
    hud()->StartGame();
    EXPECT_TRUE(Shown(hud()->rewardPanel));
    // The refused start must leave the game in its opening phase, with the banner still up so the
    // player can try again.
    EXPECT_EQ(gm()->gp, GamePhase::StartOpenMould);
    ASSERT_EQ(ToastManager::History().size(), 2u) << "the ad bridge and the banner both say so";
    for (const ToastManager::Shown& s : ToastManager::History())
    {
        EXPECT_EQ(s.text, Messages::NO_ADS);
        EXPECT_EQ(s.seconds, 1.0f);
    }
}

// ---- Pouring marker ----

TEST_F(Hud, PouringMarkerSitsOverTheEmitterTagPoint)
{
    LoadIn("en", 1);
    Seconds(kAfterGuestArrives);
    ASSERT_NE(gm()->emitterTagPos, nullptr);
    // Puts the point at a known place before the marker is switched on, because the marker's
    // position is worked out from it.
    gm()->emitterTagPos->transform()->SetPosition({0.5f, 8.5f, 1.0f});
    hud()->EmitterTagEnable(true);
    EXPECT_TRUE(Shown(hud()->emitterTag));
    // The marker is placed in screen coordinates, so the world point is projected through the main
    // camera before the two are compared.
    Vector3 screen = engine::Camera::main()->WorldToScreenPoint(gm()->emitterTagPos->transform()->position());
    EXPECT_NEAR(hud()->emitterTag->transform()->position().x, screen.x, 1e-3f);
    EXPECT_NEAR(hud()->emitterTag->transform()->position().y, screen.y, 1e-3f);
    hud()->EmitterTagEnable(false);
    EXPECT_FALSE(Shown(hud()->emitterTag));
}

// ---- Notice ----

TEST_F(Hud, NoticeFadesItsBackgroundInAndOutAndHides)
{
    LoadIn("cn", 1);
    GameObject* toast = engine::GameObject::Find("Canvas")->transform()->Find("Toast")->gameObject();
    Toast* t = toast->GetComponent<Toast>();
    ASSERT_NE(t, nullptr);
    // Kept so that the end of the test can check that the fade gave the text its original colour
    // back.
    engine::Color textColor = t->toastText->color;
    ToastManager::Show(Messages::NO_ADS, 1.0f);
    EXPECT_TRUE(toast->activeSelf());
    EXPECT_EQ(toast->transform()->GetSiblingIndex(), toast->transform()->parent()->childCount() - 1)
        << "drawn above everything else";
    EXPECT_EQ(t->toastText->text, "暂时没有广告，请稍后再试 :(");
    // The first step of the fade runs at once, then one per frame.
    Frames(2);
    // The immediate step and two frames make three steps, which reach about half; four more frames
    // complete the fade.
    EXPECT_NEAR(t->toastBg->color.a, 0.5f, 0.02f);
    // The fade changes the alpha and keeps the background's own colour.
    EXPECT_EQ(t->toastBg->color.r, t->bgColor.r);
    Frames(4);
    EXPECT_EQ(t->toastBg->color.a, 1.0f);
    Seconds(0.8f);
    EXPECT_EQ(t->toastBg->color.a, 1.0f) << "held for the duration";
    EXPECT_TRUE(toast->activeSelf());
    // Leaves time for the rest of the one-second hold and the fade out, after which the notice
    // hides itself.
    Seconds(0.6f);
    EXPECT_FALSE(toast->activeSelf());
    EXPECT_EQ(t->toastText->color, textColor);
    ASSERT_EQ(ToastManager::History().size(), 1u);
    EXPECT_EQ(ToastManager::History()[0].text, Messages::NO_ADS);
}

TEST_F(Hud, ASecondNoticeEndsWithTheFirst)
{
    LoadIn("en", 1);
    GameObject* toast = engine::GameObject::Find("Canvas")->transform()->Find("Toast")->gameObject();
    ToastManager::Show("first", 1.0f);
    // The second notice arrives while the first is still being held, so both sequences run on the
    // same object.
    Seconds(0.5f);
    ToastManager::Show("second", 1.0f);
    // At 1.5 s the second notice is only 1 s old, and its one-second hold plus the fades would
    // still have it on screen, so it is the first one's ending that hides the object.
    Seconds(1.0f);
    EXPECT_FALSE(toast->activeSelf()) << "the first sequence hid the notice";
    Seconds(1.0f);
    EXPECT_FALSE(toast->activeSelf()) << "and that ended the second one too";
    // Both notices are recorded, although the second was cut short.
    EXPECT_EQ(ToastManager::History().size(), 2u);
}

TEST_F(Hud, NoticeWithoutANoticeObjectIsAnError)
{
    // No level is loaded in this test, so there is no notice object to show the text on.
    engine::Log::Clear();
    ToastManager::Show("nowhere", 1.0f);
    EXPECT_TRUE(engine::Log::Contains(engine::LogLevel::Error, "not shown: nowhere"));
    // The notice goes into the history even though it could not be shown.
    EXPECT_EQ(ToastManager::History().size(), 1u);
}

// ---- Dump sections ----

TEST_F(Hud, DumpListsTheShownTextsAndImagesInDrawingOrder)
{
    LoadIn("en", 1);
    EXPECT_TRUE(Section("texts").empty()) << "the HUD is hidden at first";
    Seconds(kAfterGuestArrives);
    // A copy taken while the HUD is up; textIndex searches this copy and does not see later
    // changes.
    nlohmann::json texts = Section("texts");
    auto textIndex = [&](const std::string& path)
    {
        for (size_t i = 0; i < texts.size(); ++i)
            if (texts[i]["path"] == path) return static_cast<int>(i);
        // -1 means the path is not listed, which the hidden tip below relies on.
        return -1;
    };
    int level = textIndex("Canvas/TapPanel/Level/levelText");
    int hold = textIndex("Canvas/TapPanel/HoldToOpen/Text");
    // Both must be found before their positions are used as array indices.
    ASSERT_GE(level, 0);
    ASSERT_GE(hold, 0);
    EXPECT_EQ(texts[static_cast<size_t>(level)]["text"], "LEVEL 1");
    EXPECT_EQ(texts[static_cast<size_t>(hold)]["text"], "TAP TO PLAY");
    EXPECT_LT(level, hold) << "the level label comes first among the HUD's children";
    EXPECT_EQ(textIndex("Canvas/TapPanel/ModelTipsBox/modelTips"), -1) << "hidden texts are left out";

    hud()->OnResult();
    // Stops halfway through the result fade, where the panel's alpha is about 0.5.
    Frames(15);
    nlohmann::json images = Section("images");
    bool sawResult = false;
    for (const auto& image : images)
    {
        // Each listed image must have these keys, which also keeps the reads below from meeting a
        // missing one.
        ASSERT_TRUE(image.contains("sprite") && image.contains("size") && image.contains("alpha") &&
                    image.contains("fill"));
        ASSERT_EQ(image["size"].size(), 2u);
        // With a start position of 0, rfind can match only at the very beginning, so this tests
        // whether the path lies under the result panel.
        if (image["path"].get<std::string>().rfind("Canvas/TapPanel/ResultPanel/", 0) == 0)
        {
            sawResult = true;
            // The dumped alpha must include the fade of the panel: an opaque image that reported
            // only its own alpha would give 1 and fail.
            EXPECT_LE(image["alpha"].get<float>(), 0.55f) << image["path"] << " fades with its panel";
        }
    }
    // Without this the loop would also pass if no image of the result panel were listed.
    EXPECT_TRUE(sawResult);
}
