#pragma once
// The popsicle's stages: the toppings, closing the mould, the freezing window, the opening and the
// chocolate dip.
//
// Driver operations that forward here: InitStages (the window marks, the topping jar as bottle, the
// emitters, the dip's saved keys and curve), the toppings' (AddSeasoning's popsicle step, AddSeasoningStart,
// AddSeasoningDone, AddSeasoningUp, InvokePlayBack, ChooseSeasoningButtonOnClick, DestoryUnTriggerSeasoning),
// ReduceSnapperBakeTime (the freezing clock on the HUD's slider), the closing, freezing and opening
// operations and the dip's. The mould and taste choice and the pour are shared with the taiyaki and the
// cream desserts and still run in the driver.

#include "engine/core/Color.h"
#include "engine/core/Routine.h"
#include "engine/core/Vector.h"
#include "level/DessertStages.h"

#include <string>
#include <vector>

namespace engine
{
class GameObject;
}

class PopsicleStages : public DessertStages
{
public:
    using DessertStages::DessertStages;

    void InitStages() override;
    void ReduceSnapperBakeTime() override;

    // The toppings (PopsicleStagesSeasoning.cpp).
    void AddSeasoningStart() override;
    void AddSeasoningDone() override;
    void AddSeasoningUp() override;
    void SeasoningParentShake();
    void CreateSeasoning();
    void CreateSeasoningPiece(int materialId);
    void InvokePlayBack() override;
    void ChooseSeasoningButtonOnClick(int index) override;
    /// Hides the pieces that did not land on the popsicle.
    void DestoryUnTriggerSeasoning();

    // Closing, freezing and opening.
    void CloseMould() override;
    void PlayCloseFx() override;
    void EnterFreezing() override;
    void MouldShake() override;
    void MouldShakeUp() override;
    void MouldShakeAni() override;
    void FogFxAppear() override;
    void FreezingClick() override;
    void FinishOpenMould() override;
    /// The mould box has opened: the popsicle rises out of it, to the dip or to the show-off.
    void OnMouldBoxOpen();
    /// The topping layer's grade for a number of drops out of the level's count.
    std::string SeasoningGradeFor(int drops) const;

    // The painted surface and the dip.
    void CreateTexture();
    void CuiPiCurveInit() override;
    float GetAnimationCurveValue(float time) const;
    bool IsCuiPi() const;
    void AddCuiPiStart() override;
    void AddCuiPi() override;
    void AddCuiPiUp() override;
    engine::Routine CuiPiGoUp();
    engine::Routine WaitForUp();
    void AddCuiPiFinish_() override;
    void AddCuiPiFinish();
    /// The dip score of a coat edge against the target line: the distance past the goal's 0.4 tolerance / 3.
    static float DipScore(float edgeY, float lineY, float current);

protected:
    /// The jar comes in over the open mould when the chosen mould's recipe has a topping; else it closes.
    void AfterPour() override;
    bool ShowFreezingProgress(float fraction) override;
    void OpenAfterJudging() override;
    engine::Routine InsertWoodSequence() override;

private:
    /// The last drop: the phase waits and the toppings end half a second later.
    void EndToppingsSoon();
    /// One drop of the jar: a number of pieces drawn in [fewest, mostPlusOne), or the end at the level's
    /// count.
    void DropPieces(int fewest, int mostPlusOne);
    /// Up out of the box, a pause, then to the show-off or over the dip's bucket.
    engine::Routine RiseFromMould(bool isDip, float pause);
    /// The dip has started: the target line swings and pops, the phase is AddCuiPi.
    void EnterDip();
    /// The dipped popsicle turns to the front and is shown off.
    engine::Routine ShowDipped();
    engine::Routine FogAfterOpening();

    // The scenery of the popsicle stages.
    engine::GameObject* SceneStick() const;
    engine::GameObject* SceneBucket() const;
    engine::GameObject* SceneSauceCoat() const;
    engine::GameObject* SceneCoatEdge() const;
    void SceneCuiPiCutOff();
    void SceneLoadSauce();
};
