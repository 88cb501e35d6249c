/*
 * Decides when interstitials are due and starts them through SDKManager. InitShowAdPlan must run
 * first at a level load, because the counting and most of the due checks branch on the plan it
 * stores. Button and level events advance counters in the preference store, while idle time adds
 * up in a member. A due check that passes on a counter or the timer also resets it, so ask once
 * per event and act on the answer. The action to run afterwards is stored in SDKManager only once
 * a show has started.
 */
#include "sdk/LevelAdPlan.h"

#include "data/G.h"
#include "data/SavedProgress.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/input/Input.h"
#include "engine/prefs/PreferenceStore.h"
#include "sdk/SDKManager.h"

#include <algorithm>

using engine::PreferenceStore;

const AdsConfig& LevelAdPlan::Config()
{
    // Static, so the returned reference stays valid when no game data is loaded.
    static const AdsConfig none;
    return G::dc.gd ? G::dc.gd->adsConfig : none;
}

ShowAdPlan LevelAdPlan::ChooseShowAdPlan(const AdsConfig& config,
                                         std::optional<long long> daysSinceFirstStart, int gameLevel)
{
    ShowAdPlan plan = ShowAdPlan::FirstPlan;
    // Unknown days skip this rule instead of counting as zero, which would already satisfy a
    // threshold of 0. With a threshold of 3, day 3 itself switches.
    if (daysSinceFirstStart && *daysSinceFirstStart >= config.switchAdsPlanDays)
        plan = ShowAdPlan::SecondPlan;
    if (plan == ShowAdPlan::FirstPlan && gameLevel >= config.switchAdsPlanLevel)
        plan = ShowAdPlan::SecondPlan;
    return plan;
}

void LevelAdPlan::InitShowAdPlan()
{
    noOperateTimer = 0.0f;
    std::optional<long long> days;
    // Both keys must exist, yet the days run from the first login to the present moment, not to
    // the stored login time.
    if (PreferenceStore::HasKey(G::FIRST_LOGIN_TIME) && PreferenceStore::HasKey(G::LOGIN_TIME))
    {
        // An unreadable first-start moment leaves the day rule out (the parse logs it).
        if (auto first = SavedProgress::ParseDateTime(SavedProgress::GetString(G::FIRST_LOGIN_TIME)))
            days = SavedProgress::WholeDaysBetween(*first, SavedProgress::NowDateTime());
    }
    adPlan = ChooseShowAdPlan(Config(), days, SavedProgress::GameLevel());
    if (SDKManager::IsMasterSwitchOn() && adPlan == ShowAdPlan::SecondPlan && Config().noOperateOnline <= 0)
        engine::Log::Error("adsConfig.noOperateOnline is " + std::to_string(Config().noOperateOnline) +
                           ": the idle interstitial needs a positive number of seconds and stays off");
}

void LevelAdPlan::CountNextLevel() const
{
    if (adPlan != ShowAdPlan::SecondPlan) return;
    SavedProgress::Increment(G::SECOND_PLAN_NEXT_LEVEL_COUNT, 1);
}

void LevelAdPlan::CountRetry() const
{
    if (adPlan != ShowAdPlan::FirstPlan) return;
    SavedProgress::Increment(G::FIRST_PLAN_RETRY_LEVEL_COUNT, 1);
}

bool LevelAdPlan::ShouldPlayNextLevelAd() const
{
    if (!SDKManager::IsMasterSwitchOn()) return false;
    const AdsConfig& config = Config();
    if (adPlan == ShowAdPlan::SecondPlan)
    {
        // A missing counter reads as 1, so an interval of 1 is due even before anything was
        // counted.
        if (SavedProgress::GetInt(G::SECOND_PLAN_NEXT_LEVEL_COUNT, 1) < config.secondPlanIntervalLevel)
            return false;
        // Reset before the show is tried: if no ad is ready, the full interval starts again.
        PreferenceStore::SetInt(G::SECOND_PLAN_NEXT_LEVEL_COUNT, 0);
        return true;
    }
    // "GameLevel" is already the next level: the ad follows the listed level just finished.
    int level = SavedProgress::GameLevel();
    // With 5 listed, the ad is due when the stored level is 6. An empty list never gives one.
    return std::any_of(config.firstPlanAdLevel.begin(), config.firstPlanAdLevel.end(),
                       [&](int listed) { return level == listed + 1; });
}

void LevelAdPlan::NextLevelByAd(std::string_view placement) const
{
    // The empty action replaces any pending one, since loading the next level does not wait for
    // the close.
    if (SDKManager::PlayInterstitialAd(placement)) SDKManager::successCallback = [] {};
}

bool LevelAdPlan::ShouldPlayRetryLevelAd() const
{
    if (!SDKManager::IsMasterSwitchOn()) return false;
    if (SavedProgress::GetInt(G::FIRST_PLAN_RETRY_LEVEL_COUNT, 1) < Config().retryLevelCount) return false;
    PreferenceStore::SetInt(G::FIRST_PLAN_RETRY_LEVEL_COUNT, 0);
    return true;
}

bool LevelAdPlan::RetryLevelByAd(std::string_view placement, std::function<void()> retry) const
{
    // On false, retry is dropped without being called.
    if (!SDKManager::PlayInterstitialAd(placement)) return false;
    SDKManager::successCallback = std::move(retry);
    return true;
}

void LevelAdPlan::ButtonOnClickCountAd() const
{
    if (adPlan != ShowAdPlan::SecondPlan) return;
    // Counted before the check, so the tap that reaches the threshold shows the ad itself.
    SavedProgress::Increment(G::SECOND_PLAN_CLICK_BUTTON_COUNT, 0);
    if (ShouldPlayButtonAd()) ButtonOnClickByAd(SDKManager::SCENARIO_BUTTON_CLICK, nullptr);
}

bool LevelAdPlan::ShouldPlayButtonAd() const
{
    if (!SDKManager::IsMasterSwitchOn()) return false;
    if (SavedProgress::GetInt(G::SECOND_PLAN_CLICK_BUTTON_COUNT, 0) < Config().clickbuttonCount) return false;
    PreferenceStore::SetInt(G::SECOND_PLAN_CLICK_BUTTON_COUNT, 0);
    return true;
}

void LevelAdPlan::ButtonOnClickByAd(std::string_view placement, std::function<void()> callback) const
{
    if (!SDKManager::PlayInterstitialAd(placement)) return;
    SDKManager::successCallback = [callback = std::move(callback)]
    {
        // Callers here pass nullptr, and calling an empty std::function would throw.
        if (callback) callback();
    };
}

void LevelAdPlan::clearTimer()
{
    clearTimer(engine::Input::touchCount() > 0 || engine::Input::GetMouseButtonDown(0));
}

void LevelAdPlan::clearTimer(bool touched)
{
    if (touched) noOperateTimer = 0.0f;
}

void LevelAdPlan::CountTimerPlayAd()
{
    CountTimerPlayAd(engine::Time::deltaTime);
}

void LevelAdPlan::CountTimerPlayAd(float deltaTime)
{
    if (adPlan != ShowAdPlan::SecondPlan || !SDKManager::IsMasterSwitchOn()) return;
    noOperateTimer += deltaTime;
    if (ShouldPlayNoOperatelAd()) NoOperateByAd(SDKManager::SCENARIO_NO_OPERATE, nullptr);
}

bool LevelAdPlan::ShouldPlayNoOperatelAd()
{
    int seconds = Config().noOperateOnline;
    // Without the test for zero or less, the timer would satisfy the limit every frame. With 30
    // seconds set, 29.9 is not yet due and 30 is.
    if (!SDKManager::IsMasterSwitchOn() || seconds <= 0 || noOperateTimer < static_cast<float>(seconds))
        return false;
    noOperateTimer = 0.0f;
    return true;
}

void LevelAdPlan::NoOperateByAd(std::string_view placement, std::function<void()> callback) const
{
    ButtonOnClickByAd(placement, std::move(callback));
}
