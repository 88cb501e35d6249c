#pragma once

#include "sdk/DesignValue.h"

#include <functional>
#include <initializer_list>
#include <string>
#include <string_view>
#include <vector>

/// The game's ad bridge and analytics entry: starts the ad SDK and the publisher SDK, shows rewarded videos
/// and interstitials for a scenario, keeps the pending success action of the advertisement being shown.
class SDKManager
{
public:
    SDKManager() = delete;

    // Ad network settings.
    static constexpr const char* AD_APP_ID = "a5f1c2d8e7b9a1";
    static constexpr const char* AD_APP_KEY = "3f9c1a7e5b2d4c6e8a0f1b3d5c7e9a2b";
    static constexpr const char* ADUNIT_REWARD = "b5f1c2d8e8a0c4";
    static constexpr const char* ADUNIT_INTERSTITIAL = "b5f1c2d8ea1d37";
    static constexpr const char* ADUNIT_BANNER = "b5f1c2d8eb6f52";
    // The game's store page, opened by the rate prompt.
    static constexpr const char* STORE_PAGE_URL =
        "https://play.google.com/store/apps/details?id=com.sweetshop.dessert";
    // Publisher SDK settings.
    static constexpr const char* KELO_APP_ID = "sweetshp";
    static constexpr const char* KELO_APP_SECRET = "kqzvhtmwreodlnpa";

    // Ad scenarios: the identifier the SDK receives in the show extras under "Scenario".
    static constexpr const char* SCENARIO_LUCK_BIG = "s5f1c2d9a10001";
    static constexpr const char* SCENARIO_LUCK_SMALL = "s5f1c2d9a10002";
    static constexpr const char* SCENARIO_UPGRADE_SCENE = "s5f1c2d9a10003";
    static constexpr const char* SCENARIO_UNLOCK_ITEM = "s5f1c2d9a10004";
    static constexpr const char* SCENARIO_REWARD_LEVEL = "s5f1c2d9a10005";
    static constexpr const char* SCENARIO_NEXT_LEVEL = "s5f1c2d9a10091";
    static constexpr const char* SCENARIO_RETRY = "s5f1c2d9a10092";
    static constexpr const char* SCENARIO_NO_OPERATE = "s5f1c2d9a10093";
    static constexpr const char* SCENARIO_BUTTON_CLICK = "s5f1c2d9a10094";
    /// The report number of a scenario ("1" to "5", "91" to "94"), empty for any other text.
    static std::string ScenarioReportNumber(std::string_view scenario);

    /// The pending success action of the advertisement being shown (at most one). Callers of the play
    /// operations store it right after a show starts.
    static inline std::function<void()> successCallback;
    static inline bool initialized = false;
    /// The scenario shown last.
    static inline std::string adevent;

    /// Silences (true) or restores (false) the game's audio around a show. Set by the audio manager while
    /// it exists; empty means there is nothing to silence.
    static inline std::function<void(bool stop)> stopAudio;
    /// Shows a one-line notice for some seconds. Set by the notice display; until then notices are logged.
    static inline std::function<void(const std::string& text, float seconds)> showNotice;

    /// Starts the ad SDK, the publisher SDK and the first loads, once per process.
    static void InitAds();
    static void AdNetworkInit();
    static void SDKInit();
    static void LoadAds();
    static bool IsMasterSwitchOn();

    /// Shows an advertisement of the scenario. True means it is being shown (time stopped, audio silenced);
    /// false means none was ready: the notice has been shown and nothing else changed.
    static bool PlayRewardedAd(std::string_view scenario);
    static bool PlayInterstitialAd(std::string_view scenario);
    /// Whether an advertisement is on screen now.
    static bool IsShowing() { return isShowing_; }

    static void ShowBannerAds();
    static void LoadRewardAd(std::string_view rewardAdId = {});
    static void LoadInterstitialAd();
    static void InitAdEventListener() {}

    /// Builds the design event's parameters from name/value pairs and hands it to the design-event channel.
    static void LogDesignEvent(std::string_view EventName,
                               const std::vector<DesignValue>& ParameterNameAndValue);
    static void LogDesignEvent(std::string_view EventName,
                               std::initializer_list<DesignValue> ParameterNameAndValue)
    {
        LogDesignEvent(EventName, std::vector<DesignValue>(ParameterNameAndValue));
    }

    /// Records the scenario being shown.
    static void InvokeAdEvent(std::string_view scenario);
    /// Sends the "adv_action" report of the scenario shown last.
    static void AdEvent();

    // Called by the ad listeners when an advertisement ends.
    static void OnRewardedVideoClosed(bool isRewarded);
    static void OnInterstitialClosed();
    static void OnShowFailed(bool rewarded, std::string_view error);
    /// Restores the audio after a show (the ad manager, one frame after the close).
    static void RestoreAudio();

    /// Forgets the process's start-up and the pending action (tests).
    static void Reset();

private:
    static bool Play(bool rewarded, std::string_view scenario);
    static void SilenceAudio();
    static inline bool isShowing_ = false;
};
