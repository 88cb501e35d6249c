// The ad part of the level driver and its reports. The rules live in the level's ad plan (`ads`); the
// driver adds what only it knows: which retry to run after the retry interstitial.
#include "data/Enums.h"
#include "engine/platform/Dump.h"
#include "level/GameManager.h"
#include "sdk/KeloSDKManager.h"
#include "sdk/SDKManager.h"

namespace
{
// The headless dump tells which plan the level runs under and how far its timers have counted.
[[maybe_unused]] const bool dumpRegistered =
    engine::Dump::Register("adPlan",
                           []
                           {
                               GameManager* gm = GameManager::instance;
                               if (!gm) return nlohmann::json(nullptr);
                               return nlohmann::json{{"plan", ShowAdPlanName(gm->ads.adPlan)},
                                                     {"noOperateTimer", gm->ads.noOperateTimer},
                                                     {"onlineTimer", gm->onlineTimer}};
                           });
} // namespace

void GameManager::InitShowAdPlan()
{
    ads.InitShowAdPlan();
}

bool GameManager::ShouldPlayNextLevelAd()
{
    return ads.ShouldPlayNextLevelAd();
}

void GameManager::NextLevelByAd(const std::string& placement)
{
    ads.NextLevelByAd(placement);
}

bool GameManager::ShouldPlayRetryLevelAd()
{
    return ads.ShouldPlayRetryLevelAd();
}

void GameManager::RetryLevelByAd(const std::string& placement)
{
    // The retry follows the interstitial when it closes; when none could be shown the player stays on the
    // result panel, and the next tap retries at once. A driver gone by then (the scene was left while the
    // advertisement was up) has nothing left to retry.
    std::weak_ptr<const bool> alive = lifetime;
    ads.RetryLevelByAd(placement,
                       [this, alive]
                       {
                           if (!alive.expired()) RetryLevel();
                       });
}

void GameManager::ButtonOnClickCountAd()
{
    ads.ButtonOnClickCountAd();
}

bool GameManager::ShouldPlayButtonAd()
{
    return ads.ShouldPlayButtonAd();
}

void GameManager::ButtonOnClickByAd(const std::string& placement, std::function<void()> callback)
{
    ads.ButtonOnClickByAd(placement, std::move(callback));
}

void GameManager::clearTimer()
{
    ads.clearTimer();
}

void GameManager::CountTimerPlayAd()
{
    ads.CountTimerPlayAd();
}

bool GameManager::ShouldPlayNoOperatelAd()
{
    return ads.ShouldPlayNoOperatelAd();
}

void GameManager::NoOperateByAd(const std::string& placement, std::function<void()> callback)
{
    ads.NoOperateByAd(placement, std::move(callback));
}

void GameManager::CustomEvent(std::string_view name, const EventMap& eventDesc)
{
    KeloSDKManager::Instance().ReportData(name, eventDesc);
}
