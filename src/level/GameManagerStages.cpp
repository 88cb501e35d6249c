// The stage operations the phase machine calls that belong to one dessert: each forwards to the stages of
// the level's dessert (DessertStages), where a dessert that has no such stage does nothing or what every
// dessert with a mould shares. The popsicle's own helpers forward to its stages on a popsicle level.
#include "level/GameManager.h"
#include "popsicle/PopsicleStages.h"
#include "sundae/SundaeStages.h"

// Passes each stage call on unchanged, so the phase machine can run one sequence without asking
// which dessert is being made. Calls through stages are not checked, so that pointer must be set
// before the first of them. Calls through popsicleStages and sundaeStages test the pointer first,
// and on a level without those stages they do nothing or give a neutral result. No state is kept
// here: order and timing are up to the caller and the stage objects.
void GameManager::MakeIceCreamStart()
{
    stages->MakeIceCreamStart();
}

void GameManager::MakeIceCream()
{
    stages->MakeIceCream();
}

void GameManager::MakeIceCreamEnd(bool isEnd)
{
    stages->MakeIceCreamEnd(isEnd);
}

void GameManager::MakeIceCream_()
{
    stages->MakeIceCream_();
}

void GameManager::RayToSelectSeasoningBottle()
{
    stages->RayToSelectSeasoningBottle();
}

void GameManager::AddMcSeasoning()
{
    stages->AddMcSeasoning();
}

void GameManager::AddMcSeasoningUp()
{
    stages->AddMcSeasoningUp();
}

void GameManager::McShakingStart()
{
    stages->McShakingStart();
}

void GameManager::CameraShake()
{
    stages->CameraShake();
}

void GameManager::McShakingUp()
{
    stages->McShakingUp();
}

void GameManager::ChooseToShakeBtn()
{
    // Only the sundae stages have this step; for other desserts the button does nothing.
    if (sundaeStages) sundaeStages->ChooseToShakeBtn();
}

void GameManager::ChooseGlassButtonOnClick(int glassType)
{
    stages->ChooseGlassButtonOnClick(glassType);
}

void GameManager::ChooseSpoonButtonOnClick(int spoonType)
{
    stages->ChooseSpoonButtonOnClick(spoonType);
}

void GameManager::LocateSpoon()
{
    stages->LocateSpoon();
}

void GameManager::SliceSnapperBake()
{
    stages->SliceSnapperBake();
}

void GameManager::ReduceSnapperBakeTime()
{
    stages->ReduceSnapperBakeTime();
}

// The move on from the pour and the toppings.

void GameManager::AddSeasoning()
{
    stages->AddSeasoning();
}

void GameManager::AddSeasoningStart()
{
    stages->AddSeasoningStart();
}

void GameManager::AddSeasoningDone()
{
    stages->AddSeasoningDone();
}

void GameManager::AddSeasoningUp()
{
    stages->AddSeasoningUp();
}

void GameManager::SeasoningParentShake()
{
    // Jar movement, drops and the clearing of loose pieces exist for the popsicle alone, so these
    // three go to popsicleStages and are skipped elsewhere.
    if (popsicleStages) popsicleStages->SeasoningParentShake();
}

void GameManager::CreateSeasoning()
{
    if (popsicleStages) popsicleStages->CreateSeasoning();
}

void GameManager::InvokePlayBack()
{
    stages->InvokePlayBack();
}

void GameManager::ChooseSeasoningButtonOnClick(int index)
{
    stages->ChooseSeasoningButtonOnClick(index);
}

void GameManager::DestoryUnTriggerSeasoning()
{
    if (popsicleStages) popsicleStages->DestoryUnTriggerSeasoning();
}

// Closing the mould, the freezing window and the opening.

void GameManager::CloseMould()
{
    stages->CloseMould();
}

void GameManager::PlayCloseFx()
{
    stages->PlayCloseFx();
}

void GameManager::HideToNextBtn()
{
    stages->HideToNextBtn();
}

void GameManager::EnterFreezing()
{
    stages->EnterFreezing();
}

void GameManager::InsertWood()
{
    stages->InsertWood();
}

void GameManager::FreezeStart()
{
    stages->FreezeStart();
}

void GameManager::Freezing()
{
    stages->Freezing();
}

void GameManager::MouldShake()
{
    stages->MouldShake();
}

void GameManager::MouldShakeUp()
{
    stages->MouldShakeUp();
}

void GameManager::MouldShakeAni()
{
    stages->MouldShakeAni();
}

engine::Routine GameManager::ShakeHaptics()
{
    // The routine is handed back as it is, so the caller is the one to start it and, if need be,
    // stop it.
    return stages->ShakeHaptics();
}

void GameManager::FogFxAppear()
{
    stages->FogFxAppear();
}

void GameManager::EnterFinishOpenMould()
{
    stages->EnterFinishOpenMould();
}

void GameManager::FreezingClick()
{
    stages->FreezingClick();
}

void GameManager::FinishOpenMould()
{
    stages->FinishOpenMould();
}

void GameManager::OnMouldBoxOpen()
{
    if (popsicleStages) popsicleStages->OnMouldBoxOpen();
}

std::string GameManager::SeasoningGradeFor(int drops) const
{
    // An empty grade is the answer for a dessert without popsicle stages, so a caller has to be
    // ready for an empty string.
    return popsicleStages ? popsicleStages->SeasoningGradeFor(drops) : std::string();
}

// The popsicle's painted surface and the dip.

void GameManager::CreateTexture()
{
    if (popsicleStages) popsicleStages->CreateTexture();
}

void GameManager::CuiPiCurveInit()
{
    stages->CuiPiCurveInit();
}

float GameManager::GetAnimationCurveValue(float time) const
{
    // Without popsicle stages the curve reads 0 at every time.
    return popsicleStages ? popsicleStages->GetAnimationCurveValue(time) : 0.0f;
}

bool GameManager::IsCuiPi() const
{
    // False on any level without popsicle stages, so it can be asked on every dessert.
    return popsicleStages && popsicleStages->IsCuiPi();
}

void GameManager::AddCuiPiStart()
{
    stages->AddCuiPiStart();
}

void GameManager::AddCuiPi()
{
    stages->AddCuiPi();
}

void GameManager::AddCuiPiUp()
{
    stages->AddCuiPiUp();
}

engine::Routine GameManager::CuiPiGoUp()
{
    // Waits for the popsicle's routine, so this one ends when that one does. With no popsicle
    // stages it finishes at once, and a caller waiting on it is not held up.
    if (popsicleStages) co_await popsicleStages->CuiPiGoUp();
}

engine::Routine GameManager::WaitForUp()
{
    if (popsicleStages) co_await popsicleStages->WaitForUp();
}

void GameManager::AddCuiPiFinish_()
{
    stages->AddCuiPiFinish_();
}

void GameManager::AddCuiPiFinish()
{
    // Unlike AddCuiPiFinish_, which goes to whichever dessert the level has, this one reaches the
    // popsicle only.
    if (popsicleStages) popsicleStages->AddCuiPiFinish();
}

float GameManager::DipScore(float edgeY, float lineY, float current)
{
    // Called on the class, not on an object, so a score can be worked out on a level that has no
    // popsicle stages.
    return PopsicleStages::DipScore(edgeY, lineY, current);
}
