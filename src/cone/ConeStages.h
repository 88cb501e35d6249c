#pragma once
// The soft-serve cone's stages: piping the cream along the spiral, then the toppings, cup and decoration it
// shares with the sundae.
//
// Driver operations that forward here: those of the sundae it builds on, and MakeIceCreamStart, MakeIceCream,
// MakeIceCreamEnd (finger down, held and up in MakeCurveConeIceCream), MakeIceCream_ (the stream's step
// every frame of that phase) and TastePicked (a taste chosen). The taste buttons are shared and still run in
// the driver.

#include "sundae/SundaeStages.h"

class McEmitterSetting;
class TolmCurvedLine3D;

class ConeStages : public SundaeStages
{
public:
    using SundaeStages::SundaeStages;

    /// The new taste starts where the cream now ends; the spiral is laid out at the first pick.
    void TastePicked(const engine::Color& color) override;
    void MakeIceCreamStart() override;
    void MakeIceCream() override;
    void MakeIceCream_() override;
    void MakeIceCreamEnd(bool isEndCream) override;
    /// 0.4 s after a release: a finger still (or again) down gets a new stream.
    void MakeIceCreamEnd_();
    /// A topped cone (materialType 1), once decorated: the shelf of bottles comes in over it and the topping
    /// step takes over.
    void StartToppings() override;

    /// The cream machine and the cone's tube, when the scene has them.
    static McEmitterSetting* Machine();
    static TolmCurvedLine3D* Tube();

    bool isSpiralBuilt = false;
    /// A dispensing press has started in this level (the first press only moves the nozzle).
    bool isDispensePressed = false;

protected:
    /// The cone goes on from the cream to the cup choice.
    void AfterPour() override { EnterCupChoice(); }

private:
    /// Opens a new stream at the cream's tip: the lever-return stops, the squeeze sounds, the end cap
    /// shrinks under the stream.
    void Dispense();
    /// The stream stops and falls away, the end cap grows back, the lever swings home.
    void StopPress();
    /// Closes the taste being laid, once: the tips go, the pour is rated, the counter moves on.
    void CloseTaste(bool isEndCream);
    /// The time the current taste must be laid; a missing or empty entry is logged once and counts as 0.
    float TasteTime();
    void BuildSpiral();
    void AdvanceTaste();

    bool isTasteClosed = false;
    int loggedTimeIndex = -1;
};
