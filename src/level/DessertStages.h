#pragma once
// One dessert's stages. The level driver makes the one of its dessert when the level starts and forwards
// every named stage operation to it, so a dessert adds a class of its own, not branches across the driver.
// A stage reaches the driver through the seam (level/LevelDriver.h) and starts its routines on the
// driver's component, so a level reload ends them.

#include "data/Enums.h"
#include "engine/core/Color.h"
#include "engine/core/Routine.h"

#include <functional>
#include <memory>

class LevelDriver;
namespace engine
{
class Texture2D;
}

class DessertStages
{
public:
    explicit DessertStages(LevelDriver& driver) : driver(driver) {}
    virtual ~DessertStages() = default;

    /// The dessert's own part of the level set-up (its window values, its bottle, its saved keys).
    virtual void InitStages() {}

    /// The dessert's part of a taste pick (the taste's colour), before the choice is done.
    virtual void TastePicked(const engine::Color&) {}

    // Operations the phase machine calls; a dessert overrides those of its own stages, the rest do nothing.
    virtual void MakeIceCreamStart() {}
    virtual void MakeIceCream() {}
    virtual void MakeIceCreamEnd(bool) {}
    virtual void MakeIceCream_() {}
    virtual void RayToSelectSeasoningBottle() {}
    virtual void AddMcSeasoning() {}
    virtual void AddMcSeasoningUp() {}
    virtual void McShakingStart() {}
    virtual void CameraShake() {}
    virtual void McShakingUp() {}
    virtual void ChooseGlassButtonOnClick(int) {}
    virtual void ChooseSpoonButtonOnClick(int) {}
    virtual void LocateSpoon() {}

    // The move on from the pour, and the toppings of phase AddSeasoning (finger down, held, up).
    /// Once per level, after the pour (the to-toppings button, the cone's last cream): the taste markers and
    /// the tip go, the emitter holder leaves, and the dessert takes its next step (AfterPour).
    virtual void AddSeasoning();
    virtual void AddSeasoningStart() {}
    virtual void AddSeasoningDone() {}
    virtual void AddSeasoningUp() {}
    /// The end of the toppings (the to-next button, the last drop).
    virtual void InvokePlayBack() {}
    /// Brings a topping jar in for a topping button.
    virtual void ChooseSeasoningButtonOnClick(int) {}
    virtual void SliceSnapperBake() {}
    /// The halves stand ready after the slice: they are shown with the filling's cut-face picture.
    virtual void ShowSnapperBake(const std::shared_ptr<engine::Texture2D>&) {}

    /// The bake clock while the finger is held in Freezing; counts the shared timer down by default.
    virtual void ReduceSnapperBakeTime();
    /// Finger up in Freezing, before the shared judgement: the dessert stops its own shaking and sounds.
    virtual void FreezingUp() {}
    /// Finger up in Freezing past the start of the good window, just before the timing is judged.
    virtual void BeforeFreezingClick() {}

    // Closing the mould, the freezing window and the judgement. The base runs what every dessert with a
    // mould shares (the closing sequence, the camera, the timer and the judgement of the window).
    virtual void CloseMould();
    /// The closing as one routine: the to-next button goes at 0.7 s, the freezing view and the close effect
    /// at 0.8 s, the stick (or the pan) at 1.4 s.
    virtual engine::Routine CloseMouldSequence();
    virtual void PlayCloseFx();
    virtual void HideToNextBtn();
    virtual void EnterFreezing();
    virtual void InsertWood();
    virtual void FreezeStart();
    /// Each frame the finger is held in Freezing.
    virtual void Freezing();
    virtual void MouldShake() {}
    virtual void MouldShakeUp();
    virtual void MouldShakeAni() {}
    virtual void FogFxAppear() {}
    virtual void EnterFinishOpenMould();
    /// The judgement of the window and the opening.
    virtual void FreezingClick();
    virtual void FinishOpenMould() {}
    /// The haptic pulses of the tweened shake, every 0.1 s while the phase is Freezing.
    virtual engine::Routine ShakeHaptics();

    // The dip of a popsicle (phase AddCuiPi).
    virtual void AddCuiPiStart() {}
    virtual void AddCuiPi() {}
    virtual void AddCuiPiUp() {}
    virtual void AddCuiPiFinish_() {}
    virtual void CuiPiCurveInit() {}

protected:
    /// The dessert's step once the pour is done: its toppings or its cup; the base closes the mould.
    virtual void AfterPour() { CloseMould(); }
    /// The phase the finger is held in while the mould freezes (or the pan bakes), with its hint.
    void EnterFreezingPhase();
    /// Each held frame, before the opening marks are checked: false ends the frame's step here.
    virtual bool ShowFreezingProgress(float) { return true; }
    /// The window was judged and the mould may open: the dessert's own opening.
    virtual void OpenAfterJudging() {}
    /// Puts the mould (the pan) in place once closed; the base goes straight to the freezing phase.
    virtual engine::Routine InsertWoodSequence();
    /// Back at rest after shaking.
    void StopShaking();

public:
    using Factory = std::function<std::unique_ptr<DessertStages>(LevelDriver&)>;
    /// Called from a static initialiser of each dessert's stage class.
    static bool Register(TargetFood food, Factory factory);
    /// The stages of the dessert; the base class (no stage of its own) when none is registered.
    static std::unique_ptr<DessertStages> Create(TargetFood food, LevelDriver& driver);

protected:
    LevelDriver& driver;
};
