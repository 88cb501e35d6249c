#pragma once
// What the subsystems above the level driver (HUD, guests, scene staging, the desserts' stages and their
// components) may read and call on it. They include this header, never the driver's own, so the driver
// can include theirs without an include loop forming.

#include "engine/tween/TweenHandle.h"
#include "level/LevelState.h"
#include "sdk/EventMap.h"

#include <functional>
#include <string>
#include <string_view>

namespace engine
{
class Component;
}
class DessertStages;
class GameData;
struct RewardLevel;
class MouldSliderController;
class PourFluid;

class LevelDriver : public LevelIdentity,
                    public OpenMouldWindow,
                    public PourState,
                    public ToppingState,
                    public MouldState,
                    public CoinTapFx,
                    public CreamDessertState,
                    public CameraAndDisplay,
                    public GuestsAndProgress,
                    public RoutinesInFlight,
                    public SceneRefs,
                    public PopsicleStageState
{
public:
    /// The live driver of the level scene, or nothing between loads.
    static LevelDriver* Current();

    virtual ~LevelDriver() = default;

    /// The driver's component: stages start their routines and delayed calls on it, so a reload ends them.
    virtual engine::Component& Host() = 0;
    /// The stages of this level's dessert (the plain base class until the level has chosen one).
    virtual DessertStages& Stages() = 0;

    LevelData* CurrentLevelData() const { return levelData; }
    bool IsMakePopsicle() const { return curTargetFood == TargetFood::Popsicle; }
    bool IsMakeSnapperBake() const { return curTargetFood == TargetFood::SnapperBake; }
    bool IsMakeMcFlurry() const { return curTargetFood == TargetFood::McFlurry; }
    bool IsMakeConeIceCream() const { return curTargetFood == TargetFood::ConeIceCream; }
    bool IsVipGuest() const { return globalLevelData.npcId > 0; }
    /// The reward level this load plays, or nothing.
    const RewardLevel* CurrentRewardLevel() const { return rewardLevel; }
    bool IsRewardLevel() const { return rewardLevel != nullptr; }
    engine::GameObject* GetTargetPopsicleCameraPos() const { return targetPopsicleCameraPos; }
    engine::GameObject* GetCurFoodTargetDisplayParent() const
    {
        if (IsMakePopsicle()) return targetPopsicleParent;
        if (IsMakeSnapperBake()) return targetSnapperBakeParent;
        return targetMcFlurryParent;
    }

    // The level set-up's steps a dessert's stages take.
    /// The level's own window marks or marks drawn from the global ranges; the cream desserts have a fourth.
    virtual void TakeOpenMouldWindow(bool hasEndMark) = 0;
    virtual void InitEmitter() = 0;
    virtual void CuiPiCurveInit() = 0;

    // What the HUD's buttons, the result and unlock panels and the scene staging call.
    virtual void StartOpenMould() = 0;
    virtual void ChooseModelButtonOnClick(int modelType) = 0;
    virtual void ChooseWaterButtonOnClick(int colorType) = 0;
    virtual void ChooseSeasoningButtonOnClick(int index) = 0;
    /// The cup (or cone holder) and decoration rows that end the cream desserts.
    virtual void ChooseGlassButtonOnClick(int glassType) = 0;
    virtual void ChooseSpoonButtonOnClick(int spoonType) = 0;
    virtual void InvokePlayBack() = 0;
    virtual void AddSeasoning() = 0;
    virtual void FreezingClick() = 0;
    virtual void AddCuiPiFinish_() = 0;
    virtual void SliceSnapperBake() = 0;
    virtual void BtnOnClickNextLevel() = 0;
    virtual void BtnOnClickUpgradeScene() = 0;
    virtual void BtnOnClickUpgradeCancel() = 0;
    /// The price button: buys the next scene upgrade step with coins, or takes the free step when it is due.
    virtual void BtnOnClickUpgrade() = 0;
    /// A free scene upgrade step is due (played long enough; never the last step).
    virtual bool IsAddUpgradeAdds() const = 0;
    virtual void BtnOnClickRetryLevel() = 0;
    virtual void ChooseToShakeBtn() = 0;
    /// Gives a lever of the cream machine a taste colour.
    virtual void LeverSetColor(int index, const engine::Color& color) = 0;
    /// The level's game data (the driver keeps it alive while the level runs).
    virtual GameData& Data() = 0;
    virtual void ShowOffPopsicle() = 0;
    virtual void DestoryEmitters() = 0;
    virtual void DestoryUnTriggerSeasoning() = 0;
    /// The component that steps the level's fluid, made with a solver when the scene has none.
    virtual PourFluid* EnsurePourFluid() = 0;

    // What the stages ask of the HUD. Each call records the request in stageHud, so the built-in player and
    // the tests can read it with or without the HUD in the scene.
    virtual void HudShowHoldHint(bool isShown, const std::string& text = {}) = 0;
    virtual void HudShowToNext(bool isShown) = 0;
    virtual void HudShowSlider(bool isShown) = 0;
    virtual MouldSliderController* HudSlider() const = 0;
    virtual void HudShowFinishBtn(bool isShown) = 0;
    virtual void HudShowDipInstruction(bool isShown) = 0;
    virtual void HudShowDone(bool isShown) = 0;
    /// The rating shown over the HUD: a window's timing (0 to 1), or the pour's percentage when negative.
    virtual void HudCelebration(float value) = 0;
    virtual void HudShowTargetBackdrop(bool isShown) = 0;
    /// The dessert goes to the guest once the halves' clip (of the given length) has played.
    virtual engine::Routine ExitSoildScene(engine::GameObject* snapperHead, engine::GameObject* snapperTail,
                                           float clipLength) = 0;
    // What the stages ask of the scene staging; each does nothing without it.
    virtual engine::GameObject* ScenePopsicleAnchor() const = 0;
    virtual engine::GameObject* SceneMouldHolder() const = 0;
    /// Opens the mould box; without the box the opening step still comes, after the tween's time.
    virtual engine::TweenHandle SceneOpenMouldBase(std::function<void()> onOpen) = 0;
    virtual void SceneIncreaseFire(bool isOn) = 0;
    /// Hands the particle renderers of OPRS to the camera that draws the fluid.
    virtual void SceneMainCameraAddParticle() = 0;
    /// One of the scene's background colours, drawn at random (the toppings are made in them).
    virtual engine::Color SceneRandomBackgroundColor() const = 0;

    // What the cream desserts' stages call: the cream machine's taste levers, the scenery of the cup and the
    // cone, and the level's end.
    virtual void LeverSetCurrent(int index) = 0;
    virtual engine::GameObject* LeverCurrent() const = 0;
    virtual void LeverRotate(engine::Vector3 eulerAngle) = 0;
    virtual engine::Color LeverCurrentColor() const = 0;
    virtual engine::GameObject* SceneMcCup() const = 0;
    virtual engine::GameObject* SceneConeContainer() const = 0;
    virtual engine::GameObject* SceneConeCream() const = 0;
    /// The scene staging leaves its solid-colour backdrop.
    virtual void SceneExitSoildColor() = 0;
    /// The layer the floating taste markers are shown on.
    virtual engine::GameObject* HudMarkerLayer() const = 0;
    /// The taste row comes up for the next region.
    virtual void SetInvokeEmitter() = 0;
    /// A choice button was pressed: counts toward the ad plan's button advertisement.
    virtual void ButtonOnClickCountAd() = 0;
    /// The guest comes back and takes the dessert; then the callback, if any.
    virtual void ExitSoildColor(std::function<void()> callback) = 0;
    /// The closing sequence up to the result panel.
    virtual engine::Routine ExitSoildColor_() = 0;
    /// Moves every part under parent (not parent itself, nor the insides of "Fx" children) to a layer.
    static void FindAllSubObjectToChangeLayer(engine::GameObject* parent, const std::string& layerName);

    /// The cream stream reached the cone's end point: the cream follows it from now on.
    void SetIsFirstMakeCreamStatusTrue() { isFollowEndPosition = true; }

    // The shared pour steps and HUD calls that a dessert's own pour takes (the cone's piping).
    /// Ends the taste being laid: the phase waits, and the next taste's buttons or the finishing follow.
    virtual void EnterCloseMould(bool isEndCream) = 0;
    virtual void HudShowTipGroup(bool isShown) = 0;
    virtual void HudSetTipFill(float fill) = 0;
    virtual void HudShowToAddSeasoning(bool isShown) = 0;
    virtual void ClickCoinFxShow() = 0;
    virtual void ClickCoinFxFollow() = 0;
    virtual void HideClickCoinFx() = 0;
    /// Kept for the callers that name their events this way; these reach no channel.
    void Event(std::string_view, std::string_view) {}
    void Event(std::string_view, const EventMap&) {}

protected:
    const RewardLevel* rewardLevel = nullptr;
};
