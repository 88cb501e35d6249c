// The ad part of the level driver: the plan and the interstitial rules live in the level's ad plan; the
// driver keeps the plan and the idle timer in its own fields, where the other stages read them.
#include "level/GameManager.h"
#include "sdk/SDKManager.h"

LevelAdPlan& GameManager::AdPart()
{
    adPart.adPlan = adPlan;
    adPart.noOperateTimer = noOperateTimer;
    return adPart;
}

void GameManager::FromAdPart()
{
    adPlan = adPart.adPlan;
    noOperateTimer = adPart.noOperateTimer;
}

void GameManager::InitShowAdPlan()
{
    AdPart().InitShowAdPlan();
    FromAdPart();
}

bool GameManager::ShouldPlayNextLevelAd()
{
    return AdPart().ShouldPlayNextLevelAd();
}

void GameManager::NextLevelByAd(const std::string& placement)
{
    AdPart().NextLevelByAd(placement);
}

bool GameManager::ShouldPlayRetryLevelAd()
{
    return AdPart().ShouldPlayRetryLevelAd();
}

void GameManager::RetryLevelByAd(const std::string& placement)
{
    // The retry waits for the interstitial; without one the player stays on the result panel.
    AdPart().RetryLevelByAd(placement,
                            []
                            {
                                if (GameManager::instance) GameManager::instance->RetryLevel();
                            });
}

void GameManager::ButtonOnClickCountAd()
{
    AdPart().ButtonOnClickCountAd();
}

bool GameManager::ShouldPlayButtonAd()
{
    return AdPart().ShouldPlayButtonAd();
}

void GameManager::ButtonOnClickByAd(const std::string& placement, std::function<void()> callback)
{
    AdPart().ButtonOnClickByAd(placement, std::move(callback));
}

void GameManager::clearTimer()
{
    AdPart().clearTimer();
    FromAdPart();
}

void GameManager::CountTimerPlayAd()
{
    AdPart().CountTimerPlayAd();
    FromAdPart();
}

bool GameManager::ShouldPlayNoOperatelAd()
{
    bool isDue = AdPart().ShouldPlayNoOperatelAd();
    FromAdPart();
    return isDue;
}

void GameManager::NoOperateByAd(const std::string& placement, std::function<void()> callback)
{
    AdPart().NoOperateByAd(placement, std::move(callback));
}
