/*
 * Runs the level's HUD: it fits texts, fonts, pictures and buttons to the dessert being made and
 * shows or hides them as play goes on. Awake publishes the instance and wires the buttons, Start
 * dresses a reward level, and OnInit reads the dessert and recipe from the level driver and puts
 * the elements in their opening state. The remaining methods change single parts, often by a
 * tween, or pass the call on to a Link function. References may be null, so the small Show and
 * SetText helpers ignore missing objects.
 */
#include "ui/TapPanel.h"

#include "data/G.h"
#include "data/L.h"
#include "data/Messages.h"
#include "data/SavedProgress.h"
#include "engine/anim/Animator.h"
#include "engine/core/ComponentReader.h"
#include "engine/core/ComponentRegistry.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Prefab.h"
#include "engine/core/Time.h"
#include "engine/prefs/PreferenceStore.h"
#include "engine/render/Camera.h"
#include "engine/render/RenderTexture.h"
#include "engine/render/Renderer.h"
#include "engine/tween/Tween.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/RawImage.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "level/LevelDriver.h"
#include "sdk/SDKManager.h"
#include "ui/SetContentByLanguage.h"
#include "ui/ToastManager.h"

#include <memory>

REGISTER_COMPONENT(TapPanel)

using engine::GameObject;
using engine::Tween;
using engine::Vector3;

namespace
{
void Show(GameObject* go, bool isShown)
{
    if (go) go->SetActive(isShown);
}

void Show(engine::Component* c, bool isShown)
{
    if (c) c->gameObject()->SetActive(isShown);
}

/// A tip text's box is its parent.
void ShowParent(engine::Component* c, bool isShown)
{
    if (!c) return;
    engine::Transform* box = c->transform()->parent();
    Show(box ? box->gameObject() : c->gameObject(), isShown);
}

void SetText(engine::Text* text, const std::string& value)
{
    if (text) text->text = value;
}

/// The text shown by an object's first child (the prompt of HoldToOpen, the label of chooseAnyDipBg).
engine::Text* FirstChildText(GameObject* go)
{
    // Returns null for a missing object, for one without children or when the first child has no
    // text, and SetText accepts that null, so callers can chain the two.
    if (!go || go->transform()->childCount() == 0) return nullptr;
    return go->transform()->GetChild(0)->gameObject()->GetComponent<engine::Text>();
}

// The box around the model's renderers; a model without any gives a box of no size at its
// position.
engine::Bounds RenderedBounds(GameObject* model)
{
    engine::Bounds b(model->transform()->position(), Vector3::zero());
    bool any = false;
    for (engine::Renderer* r : model->GetComponentsInChildren<engine::Renderer>(true))
    {
        // The first renderer replaces the starting box instead of widening it, or the model's own
        // position would count as part of its picture and could shift the centre.
        if (!any)
            b = r->bounds();
        else
            b.Encapsulate(r->bounds());
        any = true;
    }
    return b;
}
} // namespace

void TapPanel::Deserialize(engine::ComponentReader& r)
{
    r.Ref("results", results);
    r.Ref("EmitterButtons", EmitterButtons);
    r.Ref("ModelButtons", ModelButtons);
    r.Ref("SeasoningButtons", SeasoningButtons);
    r.Ref("GlassButtons", GlassButtons);
    r.Ref("SpoonButtons", SpoonButtons);
    r.Ref("targetFoodBg", targetFoodBg);
    r.Ref("HoldToOpen", HoldToOpen);
    r.Ref("emitterTag", emitterTag);
    r.Ref("gapFiller", gapFiller);
    r.Ref("tasteTipsGroup", tasteTipsGroup);
    r.Ref("Coin", Coin);
    r.Ref("Level", Level);
    r.Ref("OpenMouldSliderParent", OpenMouldSliderParent);
    r.Ref("failPanel", failPanel);
    r.Ref("FinishOpenBtn", FinishOpenBtn);
    r.Ref("ShopButton", ShopButton);
    r.Ref("rewardPanel", rewardPanel);
    r.Ref("vipT", vipT);
    r.Ref("finger", finger);
    r.Ref("mask", mask);
    r.Ref("VipImage", VipImage);
    r.Ref("decorationTipBg", decorationTipBg);
    r.Ref("chooseAnyDipBg", chooseAnyDipBg);
    r.Ref("levelText", levelText);
    r.Ref("coinsText", coinsText);
    r.Ref("tasteTips", tasteTips);
    r.Ref("modelTips", modelTips);
    r.Ref("glassTips", glassTips);
    r.Ref("spoonTips", spoonTips);
    r.Ref("holdToHeat", holdToHeat);
    r.Ref("holdToFreeze", holdToFreeze);
    r.Ref("rotateToStir", rotateToStir);
    r.Ref("toNextBtn", toNextBtn);
    r.Ref("toAddSeasoningBtn", toAddSeasoningBtn);
    r.Ref("toAddCuiPiBtn", toAddCuiPiBtn);
    r.Ref("resetBtn", resetBtn);
    r.Ref("toShakeBtn", toShakeBtn);
    r.Ref("skipIt", skipIt);
    r.Ref("churnSliderController", churnSliderController);
    r.Ref("decorateSliderController", decorateSliderController);
    r.Ref("unlockPanel", unlockPanel);
    r.Ref("CancelBtn", CancelBtn);
    r.Ref("GoUpgradeBtn", GoUpgradeBtn);
    r.Ref("ResetBtn", ResetBtn);
    r.Ref("SettingBtn", SettingBtn);
    r.Ref("TipsImg", TipsImg);
    r.Ref("UpgradeCotrol", UpgradeCotrol);
    r.Ref("rateGamePanel", rateGamePanel);
    r.Read("popsicleTasteButtonBg", popsicleTasteButtonBg);
    r.Read("snapperBakeTasteButtonBg", snapperBakeTasteButtonBg);
}

void TapPanel::Awake()
{
    instance = this;
    coinsAnim = coinsText ? coinsText->GetComponent<engine::Animator>() : nullptr;
    setContent = GetComponent<SetContentByLanguage>();
    Show(unlockPanel, false);
    // The distance toShake moves the button out by; OnInit places it out of view with a literal
    // 200, and the two must stay equal for the button to return to the same spot.
    shakeBtnDeltaX = 200;
    if (toShakeBtn)
    {
        // Its place from the layout, before anything moves it.
        if (auto* rt = toShakeBtn->GetComponent<engine::RectTransform>()) rt->ApplyPending();
        shakeBtnOriginPos = toShakeBtn->transform()->localPosition();
    }
    rewardLevelPopsicleLst.clear();
    WireButtons();
}

void TapPanel::OnDestroy()
{
    // The callback set in StartGame finds the HUD through this pointer, so it must not outlive the
    // object; the comparison keeps a newer HUD's pointer in place.
    if (instance == this) instance = nullptr;
}

LevelDriver* TapPanel::Driver()
{
    return LevelDriver::Current();
}

const RewardLevel* TapPanel::RewardLevelNow()
{
    return LevelDriver::Current() ? LevelDriver::Current()->CurrentRewardLevel() : nullptr;
}

void TapPanel::Start()
{
    const RewardLevel* reward = RewardLevelNow();
    if (!reward) return;
    Show(resetBtn, false);
    Show(GoUpgradeBtn, false);
    Show(ShopButton, false);
    Show(VipImage, true);
    Show(rewardPanel, true);
    Show(vipT, true);
    if (VipImage)
        SetText(FirstChildText(VipImage->gameObject()),
                std::string("x").append(std::to_string(reward->multiple)));
    Invoke("ShowSkipIt", kSkipDelaySeconds, [this] { Show(skipIt, true); });
}

// Order matters here. The dessert flags come first because the mould row, target picture, button
// background and prompts are chosen by them; the recipe is copied before the target picture is
// looked up by its icon name; the reward case comes last because it replaces the level text and
// hides the prompt set earlier. Without a driver nothing is touched.
void TapPanel::OnInit()
{
    LevelDriver* gm = Driver();
    if (!gm)
    {
        engine::Log::Error("The HUD was asked to build itself without a level driver");
        return;
    }

    // 1. The dessert of the level.
    isMakePopsicle = gm->IsMakePopsicle();
    isMakeSnapperBake = gm->IsMakeSnapperBake();
    isMakeMcFlurry = gm->IsMakeMcFlurry();
    isMakeConeIceCream = gm->IsMakeConeIceCream();

    // 2. The language.
    engine::Text* holdText = FirstChildText(HoldToOpen);
    engine::Text* dipText = chooseAnyDipBg ? FirstChildText(chooseAnyDipBg->gameObject()) : nullptr;
    for (engine::Text* t : {rotateToStir, holdToHeat, glassTips, spoonTips, tasteTips, modelTips,
                            holdToFreeze, holdText, levelText, dipText})
        if (t) t->SetFont(gm->curFont);
    if (setContent)
    {
        setContent->initTextContent();
        setContent->initImageContent();
        setContent->initMaterialTexture();
    }

    // 3. The recipe.
    if (gm->levelData) levelData = *gm->levelData;

    // 4. Mould row. From here on the HUD fills the choice rows, not the driver's stand-in.
    gm->isHudChoiceRows = true;
    if (isMakePopsicle || isMakeSnapperBake) InitModelUI();

    // 5. Target picture.
    InitTargetPopsicle();

    // 6. The HUD waits hidden until the guest has arrived.
    gameObject()->SetActive(false);

    // 7. Taste buttons and their background.
    Show(EmitterButtons, false);
    if (EmitterButtons)
    {
        const std::string& bg = isMakePopsicle ? popsicleTasteButtonBg : snapperBakeTasteButtonBg;
        for (engine::Transform* child : EmitterButtons->transform()->children())
            if (auto* image = child->gameObject()->GetComponent<engine::Image>()) image->SetSprite(bg);
    }

    // 8.
    Show(ModelButtons, false);
    Show(GlassButtons, false);
    Show(SpoonButtons, false);
    Show(SeasoningButtons, false);
    Show(mask, false);
    Show(gapFiller, false);
    Show(HoldToOpen, true);

    // 9. Prompts, hidden until their stage.
    SetText(rotateToStir, L::_("ROTATE TO STIR"));
    SetText(holdToHeat, L::_("HOLD TO HEAT"));
    SetText(holdToFreeze, L::_("HOLD TO FREEZE"));
    SetText(modelTips, L::_("CHOOSE A MODEL"));
    // When none of the three flags is set, as for a cone ice cream, the tip reads "PUT IN
    // STUFFING".
    SetText(tasteTips, L::_(isMakePopsicle                        ? "CHOOSE A TASTE"
                            : isMakeSnapperBake || isMakeMcFlurry ? "PICK YOUR FLAVOR"
                                                                  : "PUT IN STUFFING"));
    SetText(glassTips, L::_("PICK YOUR CUP"));
    SetText(spoonTips, L::_("PICK A DECORATION"));
    Show(rotateToStir, false);
    Show(holdToHeat, false);
    Show(holdToFreeze, false);
    ShowParent(modelTips, false);
    ShowParent(tasteTips, false);
    ShowParent(glassTips, false);
    ShowParent(spoonTips, false);
    Show(decorationTipBg, false);
    Show(chooseAnyDipBg, false);
    Show(FinishOpenBtn, false);
    Show(failPanel, false);
    Show(toAddCuiPiBtn, false);
    Show(toAddSeasoningBtn, false);
    Show(toNextBtn, false);
    Show(toShakeBtn, false);
    Show(finger, true);

    // 10. The shake button waits out of view to the right.
    if (toShakeBtn) toShakeBtn->transform()->SetLocalPosition(shakeBtnOriginPos + Vector3(200, 0, 0));

    // 11.
    Show(results, false);
    Show(OpenMouldSliderParent, false);
    TasteTipsGroupShow(false);

    // 12. The pulsing first prompt.
    if (HoldToOpen)
        Tween::Scale(HoldToOpen->transform(), Vector3(1.1f, 1.1f, 1.1f), 1.0f)
            .SetLoops(-1, engine::LoopType::Yoyo);
    // The same object later carries "HOLD TO DIP" (shouCuiPiOperate), so the words are set here
    // each time the HUD is built.
    SetText(holdText, L::_("TAP TO PLAY"));

    // 13.
    SetText(levelText, L::_("LEVEL") + std::to_string(SavedProgress::GameLevel()));

    // 14. The "next"-type buttons pop out of nothing at the bottom.
    for (engine::Button* b : {toNextBtn, toAddSeasoningBtn, toAddCuiPiBtn})
        if (b)
        {
            // A button that is merely set active stays invisible at this scale; ToButtonShowAni
            // both activates it and scales it up.
            b->transform()->SetLocalPosition({0, -477, 0});
            b->transform()->SetLocalScale(Vector3::zero());
        }

    // 15.
    Show(CancelBtn, false);
    Show(UpgradeCotrol, false);
    Show(rateGamePanel, false);

    // 16.
    IsInitGoUpgradeBtn();
    SetCoins(false);
    EmitterTagEnable(false);
    InitSeasoningUI();

    // 17. A reward level starts from its banner.
    if (gm->IsRewardLevel())
    {
        // Replaces the level number written in step 13; the tap prompt goes because play starts
        // from the banner's button (StartGame).
        SetText(levelText, L::_("REWARD"));
        Show(HoldToOpen, false);
    }
}

// Creates the model of the wanted dessert under the driver's display parent and lets the target
// camera draw it into the HUD's raw image. The picture itself stays hidden here; without a driver,
// a parent or a template the method ends early.
void TapPanel::InitTargetPopsicle()
{
    Show(targetFoodBg, false);
    LevelDriver* gm = Driver();
    if (!gm) return;
    const char* folder = isMakePopsicle      ? "TargetPopsiclePrefab/"
                         : isMakeSnapperBake ? "TargetSnapperBakePrefab/"
                         : isMakeMcFlurry    ? "TargetMcFlurryPrefab/"
                                             : "TargetConeIceCream/";
    GameObject* parent = gm->GetCurFoodTargetDisplayParent();
    engine::Camera* cam =
        gm->targetFoodCamera ? gm->targetFoodCamera->GetComponent<engine::Camera>() : nullptr;

    // The target camera draws into the picture's raw image.
    if (targetFoodBg && cam)
        if (auto* raw = targetFoodBg->GetComponentInChildren<engine::RawImage>(true))
        {
            // The camera's own target wins; the picture's texture serves when the camera has none.
            if (cam->targetTexture)
                raw->texture = cam->targetTexture;
            else if (auto rt = std::dynamic_pointer_cast<engine::RenderTexture>(raw->texture))
                cam->targetTexture = rt;
        }

    if (!parent)
    {
        engine::Log::Error("The level scene has no display parent for the target picture");
        return;
    }
    std::string path = folder + levelData.targetIconName;
    GameObject* target = nullptr;
    if (isMakePopsicle)
        target = engine::Prefab::Instantiate(path, parent->transform());
    else if ((target = engine::Prefab::Instantiate(path)))
        target->transform()->SetParent(parent->transform(), true);
    if (!target) return; // the missing template is logged by the loader

    if (isMakePopsicle && cam)
    {
        // Viewport points carry their distance from the camera in z; reusing the model's distance
        // gives the middle of the view at the model's own depth.
        float depth = cam->WorldToViewportPoint(target->transform()->position()).z;
        cameraCenterToModelDelta =
            cam->ViewportToWorldPoint({0.5f, 0.5f, depth}) - RenderedBounds(target).center;
        // The delta leads from the centre of what is drawn to the middle of the view: a middle of
        // (0, 0, 5) and a centre of (0.2, 1, 5) give (-0.2, -1, 0), and the fixed offset makes it
        // (-0.341, -1.171, 0).
        target->transform()->SetLocalPosition(cameraCenterToModelDelta + Vector3(-0.141f, -0.171f, 0));
        // Multiplies the scale the model already has, after its bounds were measured at that
        // scale; a resultScale of 0 is skipped, as it would shrink the model to nothing.
        if (G::dc.gd)
            if (ModelBase* model = G::dc.gd->FindModel(TargetFood::Popsicle, levelData.modelId);
                model && model->resultScale != 0)
                target->transform()->SetLocalScale(target->transform()->localScale() * model->resultScale);
    }
    if (isMakeConeIceCream) LinkInitTargetCone(target);
}

// ---- Taste tips, sliders and prompts ----

void TapPanel::TasteTipsGroupShow(bool isShown)
{
    Show(tasteTipsGroup, isShown);
}

void TapPanel::SettingTasteTipIcon(const std::string& tastePath)
{
    LinkSetTasteTipIcon(tastePath);
}

void TapPanel::SettingTastTipFillValue(float value)
{
    LinkSetTasteTipFill(value);
}

float TapPanel::GetTasteTipsFillValue() const
{
    return LinkGetTasteTipFill();
}

void TapPanel::SettingOpenMouldTimeSlider(float timeValue)
{
    LinkSetMouldSliderTime(timeValue);
}

void TapPanel::ToggleHoldToHeat(bool isShown)
{
    Show(holdToHeat, isShown);
}

// The marker is placed on every call, also when it is being hidden.
void TapPanel::EmitterTagEnable(bool isOn)
{
    Show(emitterTag, isOn);
    PlaceEmitterTag();
}

// Puts the marker over a point of the 3D scene. The position is worked out once per call, so if
// the camera or the emitter moves, the marker keeps its spot until the next call.
void TapPanel::PlaceEmitterTag()
{
    LevelDriver* gm = Driver();
    engine::Camera* cam = engine::Camera::main();
    if (!emitterTag || !gm || !gm->emitterTagPos || !cam) return;
    // Screen-space interface positions are screen pixels; the marker keeps its own depth.
    Vector3 screen = cam->WorldToScreenPoint(gm->emitterTagPos->transform()->position());
    engine::Transform* t = emitterTag->transform();
    t->SetPosition({screen.x, screen.y, t->position().z});
}

// Turns the opening prompt into the dipping prompt: the same object is shown again, moved and
// given new words.
void TapPanel::shouCuiPiOperate()
{
    Show(HoldToOpen, true);
    if (HoldToOpen) HoldToOpen->transform()->SetLocalPosition({0, -479, 0});
    SetText(FirstChildText(HoldToOpen), L::_("HOLD TO DIP"));
}

float TapPanel::StopLocateAndGetPercent()
{
    LinkStartStopLocate();
    return LinkDecorateCurPercent();
}

// ---- "Next"-type buttons ----

void TapPanel::ToButtonShowAni(engine::Button* button, bool isEnable)
{
    // One handle serves all three buttons, so each call first ends the tween the last one stored,
    // even if that belongs to another button.
    toButtonTween.Kill();
    if (!button) return;
    button->gameObject()->SetActive(true);
    engine::Transform* t = button->transform();
    if (isEnable)
    {
        toButtonTween = Tween::Scale(t, 1.2f, 0.5f);
        // Half a second up to 1.2 and half a second back to 1.0, so the button is at full size
        // after one second. t is copied because the callback runs after this method has returned.
        toButtonTween.OnComplete([t] { Tween::Scale(t, 1.0f, 0.5f); });
    }
    else
        toButtonTween = Tween::Scale(t, 0.0f, 0.5f);
}

void TapPanel::toAddSeasoning(bool isCome)
{
    ToButtonShowAni(toAddSeasoningBtn, isCome);
}

void TapPanel::toAddCuiPi(bool isCome)
{
    ToButtonShowAni(toAddCuiPiBtn, isCome);
}

void TapPanel::toNext(bool isCome)
{
    ToButtonShowAni(toNextBtn, isCome);
}

// Slides the button between its resting place and a spot shakeBtnDeltaX to the side. With a
// resting x of 300 and the 200 set in Awake, false ends at 500 and true at 300; y does not change.
void TapPanel::toShake(bool isCome)
{
    if (!toShakeBtn) return;
    engine::Transform* t = toShakeBtn->transform();
    if (isCome)
    {
        if (t->localPosition() == shakeBtnOriginPos) return;
        toShakeBtn->gameObject()->SetActive(true);
    }
    Tween::LocalMoveX(t, isCome ? shakeBtnOriginPos.x : shakeBtnOriginPos.x + shakeBtnDeltaX, 0.5f);
}

// Lets the buttons of a row leave together: each rises by 10 in one second, then sinks and, if it
// has an image, fades out in the next. The children stay active afterwards, only with an alpha of
// 0.
void TapPanel::ClickButtonAni(GameObject* parent)
{
    if (!parent) return;
    for (engine::Transform* child : parent->transform()->children())
    {
        float y = child->localPosition().y;
        Tween::LocalMoveY(child, y + 10, 1.0f)
            .OnComplete(
                [child]
                {
                    // Reads the height when the rise is over, so the fall of 30 starts there: a
                    // child at y 0 goes to 10 and ends at -20.
                    Tween::LocalMoveY(child, child->localPosition().y - 30, 1.0f);
                    if (auto* image = child->gameObject()->GetComponent<engine::Image>())
                        Tween::Fade([image] { return image->color; },
                                    [image](engine::Color c) { image->color = c; }, 0.0f, 1.0f)
                            .SetTarget(child->gameObject());
                });
    }
}

// ---- Result, coins and the reward level ----

void TapPanel::OnResult()
{
    LinkPauseLoopSounds();
    if (results)
    {
        results->SetActive(true);
        G::PanelShowAni(results, true);
    }
    LinkResultPanelOnInit();
    Show(mask, true);
    Show(targetFoodBg, false);
    StartRoutine(ResultFadeIn());
    Show(Coin, true);
}

engine::Routine TapPanel::ResultFadeIn()
{
    if (!results) co_return;
    auto* group = results->GetComponent<engine::CanvasGroup>();
    if (!group) group = results->AddComponent<engine::CanvasGroup>();
    float timer = 0;
    group->alpha = 0;
    while (timer < kResultFadeSeconds)
    {
        co_await engine::WaitForEndOfFrame{};
        timer += engine::Time::deltaTime;
        group->alpha = timer / kResultFadeSeconds;
    }
    // The last frame can pass the full time, for example reach 1.02 of it, so the alpha is set to
    // exactly 1.
    group->alpha = 1;
}

void TapPanel::SetCoins(bool play)
{
    if (play && coinsAnim)
    {
        // A disabled animator is started by enabling it; once enabled, further plays go through
        // the trigger.
        if (coinsAnim->enabled())
            coinsAnim->SetTrigger("blow");
        else
            coinsAnim->SetEnabled(true);
    }
    SetText(coinsText, G::FormatNum(SavedProgress::GetInt(G::GAME_COIN, 0)));
}

void TapPanel::ResultPanelFlyCoin()
{
    LinkResultPanelFlyCoin();
}

bool TapPanel::isNextOnClick()
{
    return !LinkRateGameIsDisplayPanel();
}

void TapPanel::StartGame()
{
    if (!SDKManager::PlayRewardedAd(SDKManager::SCENARIO_REWARD_LEVEL))
    {
        ToastManager::Show(Messages::NO_ADS, 1.0f);
        return;
    }
    // Looked up when the reward comes: the level may have been left meanwhile.
    SDKManager::successCallback = []
    {
        if (TapPanel* hud = TapPanel::instance) Show(hud->rewardPanel, false);
        if (LevelDriver* gm = LevelDriver::Current()) gm->StartOpenMould();
    };
}

// ---- Scene-upgrade buttons ----

void TapPanel::IsInitGoUpgradeBtn()
{
    // An empty value means this has not run before: the two buttons are hidden and "show" is
    // stored, so the next HUD takes the other branch and checks the coins.
    if (SavedProgress::GetString(G::NO_SHOW_UPGRADE_BTN).empty())
    {
        // The first level ever played keeps the screen simple.
        engine::PreferenceStore::SetString(G::NO_SHOW_UPGRADE_BTN, "show");
        Show(GoUpgradeBtn, false);
        Show(ShopButton, false);
    }
    else
        InitActiveTips();
}

void TapPanel::ShowUpgradeAndShop(bool isShown)
{
    Show(GoUpgradeBtn, isShown);
    Show(ShopButton, isShown);
}

// Shows the hint when the next scene upgrade can be paid. A cost of 500 shows it with 500 coins
// and hides it with 499; an upgrade number beyond the table's size, such as 6 of 5, or one the
// table lacks also hides it.
void TapPanel::InitActiveTips()
{
    LevelDriver* gm = Driver();
    const GameData* gd = G::dc.gd.get();
    if (!gm || !gd) return;
    if (static_cast<int>(gd->upgradeScene.size()) >= gm->curSceneUpgrade)
    {
        const UpgradeScene* next = gd->upgradeSceneDict.Get(gm->curSceneUpgrade);
        Show(TipsImg, next && SavedProgress::GetInt(G::GAME_COIN, 0) >= next->cost);
    }
    else
        Show(TipsImg, false);
}

// Past the last upgrade the call does nothing, so it cannot bring back the hint that
// InitActiveTips hid.
void TapPanel::SetActiveTips(bool active)
{
    LevelDriver* gm = Driver();
    const GameData* gd = G::dc.gd.get();
    if (gm && gd && static_cast<int>(gd->upgradeScene.size()) >= gm->curSceneUpgrade) Show(TipsImg, active);
}

void TapPanel::StartUpgradeScene()
{
    LinkUpgradeStartUpdate();
}

void TapPanel::UpdateUpgradeBtn()
{
    DestroyDisableUpgradeBtn();
    LinkUpgradeBtnUpdate();
}

void TapPanel::DestroyDisableUpgradeBtn()
{
    if (GameObject* go = GameObject::Find("DisableUpgradeBtn")) GameObject::Destroy(go);
}

// Acts only while the upgrade reports itself disabled and its button is not active; a missing
// button counts as not active.
void TapPanel::FreeUpgradeUpdate()
{
    if (LinkUpgradeIsDisabled() && !(GoUpgradeBtn && GoUpgradeBtn->activeSelf())) LinkUpgradeStartUpdate();
}

// ---- Buttons ----

void TapPanel::WireButtons()
{
    // Wires one row of choice buttons to a member function that takes the button's place in the
    // row. Awake runs this method once; a second run would call each handler twice per press.
    auto wireRow = [this](GameObject* row, void (TapPanel::*handler)(int))
    {
        if (!row) return;
        int i = 0;
        for (engine::Transform* child : row->transform()->children())
        {
            if (auto* b = child->gameObject()->GetComponent<engine::Button>())
                b->onClick.AddListener([this, handler, i] { (this->*handler)(i); });
            // Counts every child, with or without a button, so the number stays the child's place:
            // a row of button, label, button gives 0 and 2.
            ++i;
        }
    };
    wireRow(ModelButtons, &TapPanel::OnModelButtonClick);
    wireRow(EmitterButtons, &TapPanel::OnTasteButtonClick);
    wireRow(SeasoningButtons, &TapPanel::OnSeasoningButtonClick);
    wireRow(GlassButtons, &TapPanel::OnGlassButtonClick);
    wireRow(SpoonButtons, &TapPanel::OnSpoonButtonClick);

    auto wire = [this](engine::Button* b, void (TapPanel::*handler)())
    {
        if (b) b->onClick.AddListener([this, handler] { (this->*handler)(); });
    };
    // For fields that hold the object instead of its button; null passes through, and wire ignores
    // it.
    auto buttonOf = [](GameObject* go) { return go ? go->GetComponent<engine::Button>() : nullptr; };
    wire(toNextBtn, &TapPanel::OnToNextClick);
    wire(toAddSeasoningBtn, &TapPanel::OnToAddSeasoningClick);
    wire(toAddCuiPiBtn, &TapPanel::OnToAddCuiPiClick);
    wire(toShakeBtn, &TapPanel::OnToShakeClick);
    wire(resetBtn, &TapPanel::OnResetClick);
    wire(skipIt, &TapPanel::OnSkipClick);
    wire(buttonOf(FinishOpenBtn), &TapPanel::OnFinishOpenClick);
    wire(buttonOf(GoUpgradeBtn), &TapPanel::OnGoUpgradeClick);
    wire(buttonOf(CancelBtn), &TapPanel::OnCancelUpgradeClick);
    wire(buttonOf(ShopButton), &TapPanel::OnShopClick);
    wire(buttonOf(SettingBtn), &TapPanel::OnSettingClick);
    // The start button has no field of its own and is found by the name StartBtn below the banner.
    if (rewardPanel)
        if (engine::Transform* start = rewardPanel->transform()->FindDeep("StartBtn"))
            wire(buttonOf(start->gameObject()), &TapPanel::StartGame);
}
