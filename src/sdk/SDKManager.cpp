/*
 * Starts both SDKs and carries one advertisement at a time from request to end through static
 * state. A play request checks readiness, stops audio and time, sets isShowing_ and starts the
 * show; a listener call ends it later. The end releases time at once, but a surviving action is
 * only marked as due through AdsManager::isSuccessCallback and is not run here. Callers must store
 * successCallback after a play call has returned true, because the call itself overwrites it.
 */
#include "sdk/SDKManager.h"

#include "data/G.h"
#include "data/Messages.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/platform/ads/AdMediationSdk.h"
#include "sdk/AdsManager.h"
#include "sdk/DesignEventChannel.h"
#include "sdk/KeloSDKManager.h"

namespace
{
constexpr float NOTICE_SECONDS = 1.0f;

void Notice(const std::string& text)
{
    if (SDKManager::showNotice)
        SDKManager::showNotice(text, NOTICE_SECONDS);
    else
        engine::Log::Info("Notice: " + text);
}
} // namespace

std::string SDKManager::ScenarioReportNumber(std::string_view scenario)
{
    static const std::pair<const char*, const char*> numbers[] = {
        {SCENARIO_LUCK_BIG, "1"},    {SCENARIO_LUCK_SMALL, "2"},   {SCENARIO_UPGRADE_SCENE, "3"},
        {SCENARIO_UNLOCK_ITEM, "4"}, {SCENARIO_REWARD_LEVEL, "5"}, {SCENARIO_NEXT_LEVEL, "91"},
        {SCENARIO_RETRY, "92"},      {SCENARIO_NO_OPERATE, "93"},  {SCENARIO_BUTTON_CLICK, "94"},
    };
    // The comparison is by text, not by pointer, so a scenario string built at run time matches
    // too: the text of SCENARIO_RETRY gives "92".
    for (const auto& [id, number] : numbers)
        if (scenario == id) return number;
    return "";
}

void SDKManager::InitAds()
{
    if (initialized) return;
    AdNetworkInit();
    SDKInit();
    LoadAds();
    // Set last, so a step that throws leaves the flag false and a later call repeats the whole
    // start-up.
    initialized = true;
}

void SDKManager::AdNetworkInit()
{
    engine::AdMediationSdk::Current().Init(AD_APP_ID, AD_APP_KEY);
}

void SDKManager::SDKInit()
{
    KeloSDKManager::ApplicationInformation info;
    info._applicationID = KELO_APP_ID;
    info._enviroment = KeloSDKManager::Enviroment::ENV_PRODUCTION;
    info._applicationSecret = KELO_APP_SECRET;
    info._channel = "CHANNEL";
    info._clientVersion = SWEET_VERSION;
    KeloSDKManager::Instance().InitApp(info);
}

void SDKManager::LoadAds()
{
    AdsManager* ads = AdsManager::instance();
    if (!ads) return;
    ads->loadVideo();
    ads->loadInterstitialAd();
    ads->loadBannerAd();
}

bool SDKManager::IsMasterSwitchOn()
{
    // With no game data loaded the switch counts as off. ShowBannerAds asks it, but Play does not.
    return G::dc.gd && G::dc.gd->adsConfig.masterSwitch == G::MASTER_SWITCH_ON;
}

bool SDKManager::PlayRewardedAd(std::string_view scenario)
{
    return Play(true, scenario);
}

bool SDKManager::PlayInterstitialAd(std::string_view scenario)
{
    return Play(false, scenario);
}

bool SDKManager::Play(bool rewarded, std::string_view scenario)
{
    if (isShowing_)
    {
        // One advertisement at a time: a second request while one is up would stack two shows.
        engine::Log::Warning("SDKManager: an advertisement is on screen, " + std::string(scenario) +
                             " not shown");
        return false;
    }
    engine::AdMediationSdk& sdk = engine::AdMediationSdk::Current();
    bool ready =
        rewarded ? sdk.IsRewardedVideoReady(ADUNIT_REWARD) : sdk.IsInterstitialReady(ADUNIT_INTERSTITIAL);
    // A missing AdsManager ends like an advertisement that is not ready: the notice and false,
    // with time, audio and successCallback untouched.
    AdsManager* ads = ready ? AdsManager::instance() : nullptr;
    if (!ads)
    {
        Notice(Messages::NO_ADS);
        return false;
    }
    engine::AdExtras extras{{"Scenario", std::string(scenario)}};
    // The state is set before the show call, so a listener that answers from inside it already
    // finds isShowing_ true. Otherwise OnShowFailed would return early and time would stay
    // stopped.
    SilenceAudio();
    engine::Time::timeScale = 0.0f;
    isShowing_ = true;
    if (rewarded)
        ads->showVideo(extras);
    else
        ads->showInterstitialAd(extras);
    InvokeAdEvent(scenario);
    return true;
}

void SDKManager::ShowBannerAds()
{
    if (!IsMasterSwitchOn()) return;
    if (AdsManager* ads = AdsManager::instance()) ads->showBannerAd();
}

void SDKManager::LoadRewardAd(std::string_view /*rewardAdId*/)
{
    if (AdsManager* ads = AdsManager::instance()) ads->loadVideo();
}

void SDKManager::LoadInterstitialAd()
{
    if (AdsManager* ads = AdsManager::instance()) ads->loadInterstitialAd();
}

void SDKManager::LogDesignEvent(std::string_view EventName,
                                const std::vector<DesignValue>& ParameterNameAndValue)
{
    // An event without parameters is dropped here, not sent with an empty list.
    if (ParameterNameAndValue.empty()) return;
    if (ParameterNameAndValue.size() % 2 != 0)
        engine::Log::Error("LogDesignEvent " + std::string(EventName) + ": parameter " +
                           ParameterNameAndValue.back().ToString() + " has no value, left out");
    DesignEventChannel::Event event{std::string(EventName), {}};
    // Steps over whole pairs, so a trailing name is never read as a pair: with 3 entries, i = 0
    // uses entries 0 and 1, then i = 2 stops because 3 < 3 is false.
    for (size_t i = 0; i + 1 < ParameterNameAndValue.size(); i += 2)
    {
        std::string name = ParameterNameAndValue[i].ToString();
        const DesignValue& value = ParameterNameAndValue[i + 1];
        bool replaced = false;
        // A repeated name keeps its first position and takes its last value: a=1, b=2, a=3 becomes
        // a=3, b=2.
        for (auto& [n, v] : event.params)
            if (n == name)
            {
                v = value;
                replaced = true;
            }
        if (!replaced) event.params.emplace_back(std::move(name), value);
    }
    DesignEventChannel::Send(std::move(event));
}

void SDKManager::InvokeAdEvent(std::string_view scenario)
{
    // AdEvent reads this when it runs, not when the show starts, so it reports the latest scenario
    // even if another show began in between.
    adevent = std::string(scenario);
    // The callers of the play operations replace this with their own action right after the show.
    successCallback = []
    {
        if (AdsManager* ads = AdsManager::instance()) ads->Invoke("AdEvent", 1.0f, &SDKManager::AdEvent);
    };
}

void SDKManager::AdEvent()
{
    // An adevent outside the scenario table is still reported, with an empty "scene".
    KeloSDKManager::Instance().ReportData("adv_action",
                                          {{"scene", ScenarioReportNumber(adevent)}, {"rank", "scene"}});
}

void SDKManager::OnRewardedVideoClosed(bool isRewarded)
{
    // Released for both outcomes, since a video closed without a reward would otherwise leave the
    // game at time scale 0.
    engine::Time::timeScale = 1.0f;
    isShowing_ = false;
    // The flag only marks the action as due: successCallback stays stored and the audio stays
    // silent until the ad manager acts on it.
    if (isRewarded)
        AdsManager::isSuccessCallback = true;
    else
    {
        // No reward: the pending action must not run later, and play resumes with its sound.
        successCallback = nullptr;
        RestoreAudio();
    }
    LoadRewardAd();
}

void SDKManager::OnInterstitialClosed()
{
    engine::Time::timeScale = 1.0f;
    isShowing_ = false;
    // The pending action is what the player asked for before the interstitial (the retry, a choice):
    // it runs on the next frame, with the audio coming back.
    AdsManager::isSuccessCallback = true;
    LoadInterstitialAd();
}

void SDKManager::OnShowFailed(bool rewarded, std::string_view error)
{
    engine::Log::Warning(std::string("SDKManager: the ") + (rewarded ? "rewarded video" : "interstitial") +
                         " failed to show: " + std::string(error));
    // With no show on record the failure is only logged. Going on would drop or trigger an action
    // that belongs to no advertisement on screen, and would ask for another load.
    if (!isShowing_) return;
    engine::Time::timeScale = 1.0f;
    isShowing_ = false;
    if (rewarded)
    {
        // A video that never played earns nothing, so its action is dropped and the audio returns
        // here, not through the ad manager.
        successCallback = nullptr;
        RestoreAudio();
        LoadRewardAd();
    }
    else
    {
        // An interstitial that could not play is simply over: the player's action goes on as after a close.
        AdsManager::isSuccessCallback = true;
        LoadInterstitialAd();
    }
}

void SDKManager::SilenceAudio()
{
    if (stopAudio) stopAudio(true);
}

void SDKManager::RestoreAudio()
{
    if (stopAudio) stopAudio(false);
}

// Leaves the stopAudio and showNotice hooks in place and does not touch the time scale or the
// audio.
void SDKManager::Reset()
{
    successCallback = nullptr;
    initialized = false;
    adevent.clear();
    isShowing_ = false;
    AdsManager::isSuccessCallback = false;
}
