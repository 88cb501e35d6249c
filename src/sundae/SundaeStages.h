#pragma once

#include "desserts/DecorationStages.h"
#include "engine/core/Color.h"
#include "engine/core/Routine.h"
#include "engine/core/Vector.h"
#include "level/DessertStages.h"

#include <memory>
#include <string>
#include <vector>

class McCupSetting;

namespace engine
{
class GameObject;
class Transform;
} // namespace engine

/// The sundae's stages (and the parts of them the cone shares): the taste instructions over the cup, the
/// cream machine's levers during the pour, the three topping bottles and the shaking-out of grains, and
/// the stirring that leads to the cup choice. The level state stays on the driver; this class holds the
/// stage's own objects and runs its steps. The cone's stages build on it (ConeStages).
///
/// Driver operations that forward here: InitStages, RayToSelectSeasoningBottle, AddMcSeasoning,
/// AddMcSeasoningUp, McShakingStart, CameraShake, McShakingUp, ChooseGlassButtonOnClick,
/// ChooseSpoonButtonOnClick, LocateSpoon; the driver's shared pour and taste steps call the sundae parts
/// below through GameManager::Sundae().
///
/// The cup, decoration and timing bar that end the level are one DecorationStages, made for the active cup
/// (or cone holder) when the level reaches them; this class is its Driver. A dessert built on it changes
/// only what differs: StartToppings (the cone's toppings after its decoration) and, if it must, HandOver.
class SundaeStages : public DessertStages, public DecorationStages::Driver
{
public:
    explicit SundaeStages(LevelDriver& driver);

    /// The four window marks, the cream machine as bottle, the topping count and list, "GameCurSkill".
    void InitStages() override;

    /// What the stage asked the HUD to show, readable whether or not the HUD is in the scene.
    struct Hud
    {
        bool isChooseAnyDipShown = false;
        std::string chooseAnyDipText;
        bool isToShakeShown = false;
        bool isRotateToStirShown = false;
        bool isStirBarShown = false;
        float stirValue = 0;
        bool isGlassChoiceShown = false;
    };
    Hud hud;

    McCupSetting* cup = nullptr;                        // the active cup (or cone holder)
    std::vector<engine::GameObject*> tasteInstructions; // one per taste, in order
    std::vector<std::string> bottleModels;              // saved model name of each shelf bottle
    int shakeSteps = 0;                                 // cream particles are removed three per step
    int creamCursor = 0;                                // the cream-removal routine's own cursor
    bool isToppingsStarted = false;

    // The taste instructions and the cream machine's levers.
    void ShowMcTaste();
    engine::Routine ResetMcEmitterCaozuotai(engine::Vector3 origin);
    void SetCurCaoKong(int index);
    engine::GameObject* GetCurCaoKao() const;
    void SetCaokongColor(int index, engine::Color color);
    void RotateCaokong(engine::Vector3 eulerAngle);
    /// The sundae's part of a pour press: the lever-return stops, the cream comes out thick.
    void PourWaterStart(bool hasTimeLeft);
    /// The sundae's part of every held frame: the lever opens, the cream thins as the taste runs out.
    void PourWaterHeld();
    /// The sundae's part of a release: the lever swings back from where it stands.
    void PourWaterUp();

    // Toppings.
    /// The move from the cream to the toppings (the sundae branch of the move-on step).
    void EnterToppings();
    /// The cone's move from the cream to the cup choice (its branch of the move-on step).
    void EnterCupChoice();
    void CreateMcFlurrySeasoning();
    void RayToSelectSeasoningBottle() override;
    /// Picks a shelf bottle by its slot, as a tap on it would.
    void SelectBottle(int slot);
    void AddMcSeasoning() override;
    void McSeasoningShake();
    void CreateMcSeasoning();
    void AddMcSeasoningUp() override;
    void ChooseToShakeBtn();
    engine::Routine AddMcSeasoningFinish();
    engine::Routine DestorySeasoning();
    engine::GameObject* GetCurMcSeasoningBottle() const;

    // Stirring.
    void McShakingStart() override;
    void CameraShake() override;
    void CameraShake_();
    void CurMcFlurryScale();
    void SwitchOnAni();
    void McShakingUp() override;
    engine::Routine MinuSwitchOnTime();
    engine::Routine StartDestoryCream();
    void StopCoroDestoryCream();
    engine::Routine McShakeFinish();

    // The cup, the decoration and the timing bar.
    void ChooseGlassButtonOnClick(int glassType) override;
    void ChooseSpoonButtonOnClick(int spoonType) override;
    void LocateSpoon() override;
    /// The steps of the cup and decoration, made on first use for the active cup or holder.
    DecorationStages& Decoration();
    /// The steps if they were made (for the dump and the tests), else nothing.
    const DecorationStages* DecorationIfMade() const { return decoration.get(); }

    // What the cup and decoration steps read and call on the level (DecorationStages::Driver).
    engine::Component& Host() override;
    TargetFood Food() const override;
    const LevelData* Level() const override;
    const GameData* Data() const override;
    GamePhase Phase() const override;
    void SetPhase(GamePhase phase) override;
    void CountPressForAds() override;
    std::array<float, 4> Limits() const override;
    void ShowCelebration(float value) override;
    bool IsResultShown() const override;
    /// A sundae never tops again after its decoration; a cone overrides this.
    void StartToppings() override;
    /// The camera home, the dessert in the "mcFlurry" layer carried to the guest's mcFlurryPoint, the
    /// solid-colour view left and the level's exit started.
    void HandOver(engine::GameObject* food) override;
    /// The hand-over's steps as one routine: the dessert (the cup or holder) moves over 1 s to point.
    engine::Routine HandOverTo(engine::GameObject* food, engine::Transform* point);

    /// The mixed sundae for a topping's model name ("Seasoning2" shows child 1 of the toppings), made from
    /// a fresh copy of "McFlurry/1" under parent; nullptr (logged) when the template or the child is missing.
    static engine::GameObject* CreateMixedSundae(const std::string& modelName, engine::Transform* parent);
    /// The bottle name of a created bottle: its name before the first "(".
    static std::string BottleName(const std::string& objectName);

protected:
    /// The sundae goes on from the cream to its toppings.
    void AfterPour() override { EnterToppings(); }

private:
    LevelDriver& gm;                       // the driver, as the stage's steps name it
    engine::GameObject* machine = nullptr; // the cream machine
    engine::GameObject* churnMachine = nullptr;
    engine::GameObject* shelf = nullptr;
    engine::GameObject* bottleParent = nullptr;
    bool isCavityAdded = false;
    bool isShakeFinishing = false;
    std::unique_ptr<DecorationStages> decoration;

    engine::GameObject* ToppingPoint() const;
    void ShowChooseAnyDip(bool isShown, const std::string& text = {});
    void ShowToShake(bool isShown);
    void ShowRotateToStir(bool isShown);
    void ShowStirBar(bool isShown);
    void SetStirValue(float value);
    void CreateGrain(engine::GameObject* bottleObject, const std::string& modelName);
    engine::Color CurrentLeverColor() const;
};
