#pragma once

#include "data/Enums.h"

#include <functional>
#include <optional>
#include <string>
#include <string_view>

struct AdsConfig;

/// The ad part of the level driver: which plan a player is on, and when an interstitial is due at the
/// next-level and retry buttons, after choice-button taps and after idle time. One per level load; the
/// counters it reads and writes live in the preference store, the plan is decided anew at every load.
class LevelAdPlan
{
public:
    ShowAdPlan adPlan = ShowAdPlan::FirstPlan;
    /// Seconds since the last touch.
    float noOperateTimer = 0.0f;

    /// Chooses the plan from the first-start moment, "GameLevel" and the ad settings; restarts the idle
    /// timer.
    void InitShowAdPlan();
    /// The plan rule itself: the second plan once the whole days since the first start (when known) reach
    /// switchAdsPlanDays, or once the level reaches switchAdsPlanLevel.
    static ShowAdPlan ChooseShowAdPlan(const AdsConfig& config, std::optional<long long> daysSinceFirstStart,
                                       int gameLevel);

    // The level's road advances the counters the rules read.
    /// The next-level button advanced the level: under the second plan one more level toward the
    /// interstitial.
    void CountNextLevel() const;
    /// The level is retried: under the first plan one more retry toward the interstitial.
    void CountRetry() const;

    /// Whether the next-level interstitial is due (the level has already been advanced).
    bool ShouldPlayNextLevelAd() const;
    /// Shows the next-level interstitial; the next level loads either way.
    void NextLevelByAd(std::string_view placement) const;

    /// Whether the retry interstitial is due instead of retrying at once.
    bool ShouldPlayRetryLevelAd() const;
    /// Shows the retry interstitial; retry runs when it closes. Returns whether it is being shown (when not,
    /// the notice has been shown and nothing is retried).
    bool RetryLevelByAd(std::string_view placement, std::function<void()> retry) const;

    /// A mould, taste, cup or spoon button was tapped: under the second plan, counts the tap and shows the
    /// button interstitial when due.
    void ButtonOnClickCountAd() const;
    bool ShouldPlayButtonAd() const;
    void ButtonOnClickByAd(std::string_view placement, std::function<void()> callback) const;

    /// Every frame, in this order: a touch or press restarts the idle timer; under the second plan the
    /// timer runs and the idle interstitial shows when due.
    void clearTimer();
    void CountTimerPlayAd();
    bool ShouldPlayNoOperatelAd();
    void NoOperateByAd(std::string_view placement, std::function<void()> callback) const;
    /// The same two steps with the touch state given (tests and callers that read input themselves).
    void clearTimer(bool touched);
    void CountTimerPlayAd(float deltaTime);

    /// The ad settings of the current game data, or the defaults (all ads off) when none is loaded.
    static const AdsConfig& Config();
};
