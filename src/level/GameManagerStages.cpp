// The stage operations the phase machine calls that belong to one dessert: each forwards to the stages of
// the level's dessert (DessertStages), where a dessert that has no such stage does nothing.
#include "level/GameManager.h"
#include "sundae/SundaeStages.h"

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
