// Where the popsicle stages reach the HUD and the scene staging. Each call records what the stage asked
// for (the built-in player and the tests read it) and does what it can with the objects the driver holds;
// the HUD and the staging take these over as their components arrive.
#include "desserts/GameScene.h"
#include "desserts/MouldController.h"
#include "engine/core/Log.h"
#include "engine/core/Prefab.h"
#include "engine/core/Random.h"
#include "engine/render/Camera.h"
#include "engine/render/ParticleRenderer.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "guests/Guests.h"
#include "level/GameManagerStagesSupport.h"
#include "popsicle/MouldSliderController.h"
#include "popsicle/PourEmitter.h"
#include "popsicle/PourFluid.h"
#include "ui/CelebrationController.h"
#include "ui/TapPanel.h"

#include <cmath>
#include <vector>

using engine::GameObject;
using engine::PreferenceStore;
using engine::Random;

namespace
{
/// The HUD component on the driver's tapPanel object, when the scene has one.
TapPanel* HudOf(GameObject* tapPanel)
{
    // Null both when there is no panel object and when it lacks the component, so each use has to
    // test the result.
    return tapPanel ? tapPanel->GetComponent<TapPanel>() : nullptr;
}

void ShowPart(GameObject* go, bool isShown)
{
    if (go) go->SetActive(isShown);
}
/// A prompt text's box is its parent.
void ShowBox(engine::Component* c, bool isShown)
{
    if (c && c->transform()->parent()) c->transform()->parent()->gameObject()->SetActive(isShown);
}
} // namespace

// The pattern of the HUD calls that keep a record: stageHud is written first and unconditionally,
// then the real HUD follows if there is one. A reader of stageHud therefore sees the request even
// in a scene without a HUD.
void GameManager::HudShowModelButtons(bool isShown)
{
    stageHud.isModelButtonsShown = isShown;
    if (TapPanel* hud = HudOf(tapPanel))
    {
        ShowPart(hud->ModelButtons, isShown);
        ShowBox(hud->modelTips, isShown);
    }
}

// Fills the three saved button choices. With no model for this dessert it logs and returns,
// leaving the earlier choices as they were; going on would pick from an empty list.
void GameManager::HudFillModelButtons()
{
    // Any model of this dessert on each button, then the wanted one on a random button.
    std::vector<int> ids;
    for (auto& [key, model] : gameData->foodModelsDict.entries())
        if (key.first == curTargetFood) ids.push_back(key.second);
    if (ids.empty())
    {
        engine::Log::Error("没有可选的模具");
        return;
    }
    // The three draws are independent and may repeat, and may miss the wanted model. With ids 4,
    // 7, 9 the draws can be 4, 4, 9; if the level wants 7 and the last step picks button 1, the
    // buttons hold 4, 7, 9.
    for (int i = 0; i < 3; ++i)
        PreferenceStore::SetInt(G::GAME_MODEL_ID + std::to_string(i),
                                ids[static_cast<size_t>(Random::Range(0, static_cast<int>(ids.size())))]);
    PreferenceStore::SetInt(G::GAME_MODEL_ID + std::to_string(Random::Range(0, 3)), levelData->modelId);
}

// Asks the HUD for the name when there is one; otherwise goes by the id that HudFillModelButtons
// saved for this button. An id that matches no model gives an empty string.
std::string GameManager::HudModelSpriteName(int index) const
{
    if (TapPanel* hud = HudOf(tapPanel)) return hud->GetSpriteName(hud->ModelButtons, index);
    int id = PreferenceStore::GetInt(G::GAME_MODEL_ID + std::to_string(index), 0);
    ModelBase* model = gameData->FindModel(curTargetFood, id);
    return model ? model->modelName : std::string();
}

void GameManager::HudShowTasteButtons(bool isShown)
{
    stageHud.isTasteButtonsShown = isShown;
    if (TapPanel* hud = HudOf(tapPanel))
    {
        ShowPart(hud->EmitterButtons, isShown);
        ShowBox(hud->tasteTips, isShown);
    }
}

void GameManager::HudInitPopsicleUI(int index)
{
    if (TapPanel* hud = HudOf(tapPanel))
    {
        hud->InitPopsicleUI(index);
        return;
    }
    if (isHudChoiceRows) return;
    std::vector<TasteBase*> candidates;
    for (auto& [key, taste] : gameData->tastesDict.entries())
        if (key.first == curWaterType) candidates.push_back(taste);
    if (candidates.empty())
    {
        engine::Log::Error("当前解锁的口味位0");
        return;
    }
    // show writes colours by button number, so the list needs three entries before the first call.
    if (emitterColors.size() < 3) emitterColors.resize(3);
    // Saves a button's taste name and its colour together, so that the two cannot disagree for the
    // same button.
    auto show = [this](int button, TasteBase* taste)
    {
        PreferenceStore::SetString(G::GAME_TASTE_WATER + std::to_string(button), taste->tasteName);
        emitterColors[static_cast<size_t>(button)] =
            IsMakeSnapperBake() ? G::ColorFromString(taste->tasteColor) : taste->GetColor();
    };
    for (int i = 0; i < 3; ++i)
        show(i, candidates[static_cast<size_t>(Random::Range(0, static_cast<int>(candidates.size())))]);
    std::vector<int> order;
    // This dessert has no list of its own: its order is built as out, in, out, so index 1 is the
    // inner taste and 0 and 2 the outer. For the others a missing list leaves the order empty.
    if (IsMakeSnapperBake())
        order = {levelData->tasteOut, levelData->tasteIn, levelData->tasteOut};
    else if (const std::vector<int>* o = levelData->TasteOrders())
        order = *o;
    // Past the end of the order, or with an empty one, the three random tastes stay and the
    // current taste is not changed.
    if (index < 0 || index >= static_cast<int>(order.size())) return;
    TasteBase* wanted = gameData->FindTaste(curWaterType, order[static_cast<size_t>(index)]);
    if (!wanted) return;
    // The wanted taste replaces one of the random three, so it is on at least one button, and its
    // name is saved as the current taste.
    int p = Random::Range(0, 3);
    PreferenceStore::SetString(G::GMAE_CUR_TASTE_WATER, wanted->tasteName);
    show(p, wanted);
}

void GameManager::HudShowTipGroup(bool isShown)
{
    stageHud.isTipGroupShown = isShown;
    if (TapPanel* hud = HudOf(tapPanel)) hud->TasteTipsGroupShow(isShown);
}

void GameManager::HudSetTipFill(float fill)
{
    stageHud.tipFill = fill;
    if (TapPanel* hud = HudOf(tapPanel)) hud->SettingTastTipFillValue(fill);
}

void GameManager::HudSetTipIcon(const std::string& path)
{
    if (TapPanel* hud = HudOf(tapPanel)) hud->SettingTasteTipIcon(path);
}

// Shows or hides the hold prompt. Empty text means keep the words already there, and hiding never
// changes them; the label is looked for on the prompt's first child.
void GameManager::HudShowHoldHint(bool isShown, const std::string& text)
{
    stageHud.isHoldHintShown = isShown;
    if (isShown && !text.empty()) stageHud.holdHintText = text;
    if (TapPanel* hud = HudOf(tapPanel); hud && hud->HoldToOpen)
    {
        hud->HoldToOpen->SetActive(isShown);
        engine::Transform* t = hud->HoldToOpen->transform();
        if (isShown && !text.empty() && t->childCount() > 0)
            if (auto* label = t->GetChild(0)->gameObject()->GetComponent<engine::Text>()) label->text = text;
    }
}

void GameManager::HudShowUpgradeAndShop(bool isShown)
{
    if (TapPanel* hud = HudOf(tapPanel)) hud->ShowUpgradeAndShop(isShown);
}

void GameManager::HudShowToAddSeasoning(bool isShown)
{
    stageHud.isToAddSeasoningShown = isShown;
    if (TapPanel* hud = HudOf(tapPanel)) hud->toAddSeasoning(isShown);
}

void GameManager::HudShowToNext(bool isShown)
{
    stageHud.isToNextShown = isShown;
    if (TapPanel* hud = HudOf(tapPanel)) hud->toNext(isShown);
}

void GameManager::HudShowSlider(bool isShown)
{
    stageHud.isSliderShown = isShown;
    if (MouldSliderController* slider = HudSlider()) slider->gameObject()->SetActive(isShown);
}

// Searched for under the panel on every call and not kept, so the result is null whenever the
// panel or the slider is missing.
MouldSliderController* GameManager::HudSlider() const
{
    return tapPanel ? tapPanel->GetComponentInChildren<MouldSliderController>(true) : nullptr;
}

void GameManager::HudShowFinishBtn(bool isShown)
{
    stageHud.isFinishBtnShown = isShown;
    if (TapPanel* hud = HudOf(tapPanel)) ShowPart(hud->FinishOpenBtn, isShown);
}

// Only showing reaches the HUD. A hide changes the record and nothing else.
void GameManager::HudShowDipInstruction(bool isShown)
{
    stageHud.isDipInstructionShown = isShown;
    if (TapPanel* hud = HudOf(tapPanel); hud && isShown) hud->shouCuiPiOperate();
}

void GameManager::HudShowDone(bool isShown)
{
    stageHud.isDoneShown = isShown;
    if (TapPanel* hud = HudOf(tapPanel)) hud->toAddCuiPi(isShown);
}

// Counts every request, including those that end up showing nothing, so the count tells how often
// a rating was due and not how often one was seen.
void GameManager::HudCelebration(float value)
{
    stageHud.celebrationCount += 1;
    // A pour that ended rates its percentage; a window (opening, baking, placing) rates its timing.
    if (value < 0)
    {
        if (tapPanel) CreatPictureByValue();
        return;
    }
    // Asking first whether the prefab exists skips the rating quietly, without trying to load it.
    if (!tapPanel || !engine::Prefab::Exists("SpritePrefab/CelebrationText")) return;
    engine::GameObject* text =
        engine::Prefab::Instantiate("SpritePrefab/CelebrationText", tapPanel->transform());
    if (auto* rating = text ? text->GetComponent<CelebrationController>() : nullptr)
        rating->CreatCelebrationValueImage(value);
}

void GameManager::HudShowTargetBackdrop(bool isShown)
{
    if (TapPanel* hud = HudOf(tapPanel)) ShowPart(hud->targetFoodBg, isShown);
}

void GameManager::HudShowLevelAndCoin(bool isShown)
{
    if (TapPanel* hud = HudOf(tapPanel))
    {
        ShowPart(hud->Level, isShown);
        ShowPart(hud->Coin, isShown);
    }
}

void GameManager::HudPlaceTargetBackdrop(engine::Vector3 localPosition)
{
    if (TapPanel* hud = HudOf(tapPanel))
        if (hud->targetFoodBg) hud->targetFoodBg->transform()->SetLocalPosition(localPosition);
}

GameObject* GameManager::HudMarkerLayer() const
{
    return tapPanel;
}

void GameManager::GuestHideOrderIcon()
{
    // The guest's thought bubble sits on the canvas, apart from the guest: hide it there.
    Guests* box = guests ? guests->GetComponent<Guests>() : nullptr;
    if (box && box->GuestTargerIcon) box->GuestTargerIcon->gameObject()->SetActive(false);
}

GameObject* GameManager::SceneMouldLidAnchor() const
{
    GameScene* gs = GameScene::instance;
    return gs && gs->GetMould() ? gs->GetMould()->libModel : nullptr;
}

// Opens the box and sees that onOpen is passed on, by the scene or by the timer. The callback is
// moved in just one of the two branches, so it is still whole when the fallback needs it. The
// fallback has no tween and returns an empty handle.
engine::TweenHandle GameManager::SceneOpenMouldBase(std::function<void()> onOpen)
{
    if (GameScene* gs = GameScene::instance; gs && gs->GetMould())
        return gs->OpenMouldBase(std::move(onOpen));
    // Without the scene's mould box the box "opens" in the time its tween would take.
    if (onOpen) Invoke("MouldBoxOpened", 0.5f, std::move(onOpen));
    return {};
}

// The scene does the change to the plain colour if it is there; otherwise the driver's own plane
// is switched on instead.
void GameManager::SceneEnterSoildColor()
{
    if (GameScene* gs = GameScene::instance)
        gs->EnterSoildColor();
    else
        stages::SetActive(EnterSoildColorPlane, true);
}

GameObject* GameManager::SceneMouldBottom() const
{
    GameScene* gs = GameScene::instance;
    return gs && gs->GetMould() ? gs->GetMould()->bottom : nullptr;
}

// Picks one of the scene's colours, or one of four built-in ones when the scene is missing or its
// list is empty; the empty check also keeps the index valid.
engine::Color GameManager::SceneRandomBackgroundColor() const
{
    // The scene staging's background colours, which the frozen topping layers are made in too.
    if (GameScene* gs = GameScene::instance; gs && !gs->GetBackgroundRndColor().empty())
    {
        const std::vector<engine::Color>& colors = gs->GetBackgroundRndColor();
        return colors[static_cast<size_t>(Random::Range(0, static_cast<int>(colors.size())))];
    }
    static const engine::Color palette[] = {
        {1.0f, 0.8f, 0.85f, 1}, {0.75f, 0.9f, 1.0f, 1}, {1.0f, 0.95f, 0.7f, 1}, {0.8f, 1.0f, 0.8f, 1}};
    // The bound is exclusive and has to match the number of palette entries: 4 gives 0 to 3.
    return palette[Random::Range(0, 4)];
}

// Gives the main camera's fluid renderer the particle renderers found under OPRS, adding the
// renderer component if the camera has none.
void GameManager::SceneMainCameraAddParticle()
{
    engine::Camera* cam = engine::Camera::main();
    if (!cam) return;
    auto* fr = cam->GetComponent<engine::FluidRenderer>();
    if (!fr) fr = cam->gameObject()->AddComponent<engine::FluidRenderer>();
    // The list is built anew on each call; without the clear, a second call would enter the same
    // renderers twice.
    fr->particleRenderers.clear();
    for (GameObject* go : OPRS)
        if (go)
            if (auto* r = go->GetComponentInChildren<engine::ParticleRenderer>(true))
                fr->particleRenderers.push_back(r);
}
