#pragma once
// One dessert's stages. The level driver makes the one of its dessert when the level starts and forwards
// every named stage operation to it, so a dessert adds a class of its own, not branches across the driver.
// A stage reaches the driver through the seam (level/LevelDriver.h) and starts its routines on the
// driver's component, so a level reload ends them.

#include "data/Enums.h"
#include "engine/core/Color.h"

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
    virtual void SliceSnapperBake() {}
    /// The halves stand ready after the slice: they are shown with the filling's cut-face picture.
    virtual void ShowSnapperBake(const std::shared_ptr<engine::Texture2D>&) {}

    // Stages a dessert may run in place of the shared ones; each returns whether it did.
    /// The mould is closed and filled: on to where it freezes or bakes.
    virtual bool InsertWood() { return false; }
    /// Finger down in Freezing.
    virtual bool FreezeStart() { return false; }
    /// Each frame the finger is held in Freezing.
    virtual bool Freezing() { return false; }
    /// The window's judgement and the opening.
    virtual bool FreezingClick() { return false; }
    /// The bake clock while the finger is held in Freezing; counts the shared timer down by default.
    virtual void ReduceSnapperBakeTime();
    /// Finger up in Freezing, before the shared judgement: the dessert stops its own shaking and sounds.
    virtual void FreezingUp() {}
    /// Finger up in Freezing past the start of the good window, just before the timing is judged.
    virtual void BeforeFreezingClick() {}

    using Factory = std::function<std::unique_ptr<DessertStages>(LevelDriver&)>;
    /// Called from a static initialiser of each dessert's stage class.
    static bool Register(TargetFood food, Factory factory);
    /// The stages of the dessert; the base class (no stage of its own) when none is registered.
    static std::unique_ptr<DessertStages> Create(TargetFood food, LevelDriver& driver);

protected:
    LevelDriver& driver;
};
