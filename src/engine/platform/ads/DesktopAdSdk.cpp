/*
 * Imitates an ad SDK in memory: requests change state and queue callbacks, and a once-per-frame
 * tick delivers them and times the full-screen show. One show at a time can be on screen, and each
 * request to show is recorded with its result, refused ones included. The banner is a separate
 * small state machine for a single unit. Launch options set the defaults for readiness and reward,
 * and a dump reports the shows and the banner state. Listeners are looked up when a callback runs,
 * so a cleared listener is simply skipped.
 */
#include "engine/platform/ads/DesktopAdSdk.h"

#include "engine/core/Engine.h"
#include "engine/core/EngineSystem.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/platform/Dump.h"
#include "engine/platform/EngineSetup.h"
#include "engine/platform/LaunchOptions.h"

#include <memory>

namespace engine
{
namespace
{
// Null means the desktop SDK is in use; both Current and the pump go by this.
AdMediationSdk* installed = nullptr;

// Each pair starts with a space so that the result can be appended to a log line as it is; no
// extras give an empty string.
std::string Describe(const AdExtras& extras)
{
    std::string out;
    for (const auto& [k, v] : extras)
        out += " " + k + "=" + v;
    return out;
}

/// Runs the stand-in once per frame, after everything else of the frame, so a close reaches the game
/// between two frames.
class DesktopAdSdkPump : public EngineSystem
{
public:
    // Unscaled time keeps the length of a show independent of the game's time scale. While another
    // SDK is installed the queue and the show here stand still.
    void EndOfFrame() override
    {
        if (!installed) DesktopAdSdk::Instance().Tick(Time::unscaledDeltaTime);
    }
};

// The variable exists for its initialiser, which registers the pump at program start.
[[maybe_unused]] const bool pumpInstalled = EngineSetup::Register(
    80, [](Engine& engine, bool) { engine.AddSystem(std::make_unique<DesktopAdSdkPump>()); });

// A returned text is the error for the user; an empty optional means the value was accepted. The
// default applies only to units without a SetReady of their own.
[[maybe_unused]] const bool adsOption = LaunchOptions::RegisterExtra(
    {"--ads", 1, "ready|none        whether the desktop ad stand-in has advertisements (default ready)",
     [](const std::vector<std::string>& args) -> std::optional<std::string>
     {
         if (args[0] != "ready" && args[0] != "none") return "--ads needs ready or none";
         DesktopAdSdk::defaultReady = args[0] == "ready";
         return std::nullopt;
     }});

[[maybe_unused]] const bool rewardOption = LaunchOptions::RegisterExtra(
    {"--ads-reward", 1, "yes|no     whether a rewarded video shown earns its reward (default yes)",
     [](const std::vector<std::string>& args) -> std::optional<std::string>
     {
         if (args[0] != "yes" && args[0] != "no") return "--ads-reward needs yes or no";
         DesktopAdSdk::defaultReward = args[0] == "yes";
         return std::nullopt;
     }});

// Reads the SDK when the dump is taken, so a show still on screen appears with an empty result.
[[maybe_unused]] const bool adsDump = Dump::Register(
    "ads",
    []
    {
        const DesktopAdSdk& sdk = DesktopAdSdk::Instance();
        nlohmann::json shows = nlohmann::json::array();
        for (const auto& s : sdk.shows())
            shows.push_back({{"kind", DesktopAdSdk::KindName(s.kind)},
                             {"unit", s.unit},
                             {"scenario", s.scenario},
                             {"result", s.result}});
        return nlohmann::json{{"shows", shows}, {"banner", DesktopAdSdk::BannerStateName(sdk.bannerState())}};
    });
} // namespace

AdMediationSdk& AdMediationSdk::Current()
{
    return installed ? *installed : DesktopAdSdk::Instance();
}

void AdMediationSdk::Install(AdMediationSdk* sdk)
{
    installed = sdk;
}

// Created on first use, so it does not depend on the order in which static objects of other files
// are initialised.
DesktopAdSdk& DesktopAdSdk::Instance()
{
    static DesktopAdSdk sdk;
    return sdk;
}

const char* DesktopAdSdk::KindName(Kind kind)
{
    return kind == Kind::Rewarded ? "rewarded" : "interstitial";
}

const char* DesktopAdSdk::BannerStateName(BannerState state)
{
    switch (state)
    {
    case BannerState::None:
        return "none";
    case BannerState::Loading:
        return "loading";
    case BannerState::Loaded:
        return "loaded";
    case BannerState::Shown:
        return "shown";
    case BannerState::Hidden:
        return "hidden";
    case BannerState::Removed:
        return "removed";
    }
    return "none";
}

// A value from SetReady wins over the default, which is read at each call rather than stored per
// unit.
bool DesktopAdSdk::IsReady(const std::string& unit) const
{
    auto it = ready_.find(unit);
    return it == ready_.end() ? defaultReady : it->second;
}

int DesktopAdSdk::LoadCount(const std::string& kind) const
{
    auto it = loads_.find(kind);
    return it == loads_.end() ? 0 : it->second;
}

// Logs only the length of the key, so the key itself stays out of the log.
void DesktopAdSdk::Init(const std::string& appId, const std::string& appKey)
{
    isInitialised_ = true;
    Log::Info("Ads (desktop): init app " + appId + " key " + std::to_string(appKey.size()) + " characters");
}

void DesktopAdSdk::LoadRewardedVideo(const std::string& unit, const AdExtras& extras)
{
    ++loads_["rewarded"];
    Log::Info("Ads (desktop): load rewarded video " + unit + Describe(extras));
    // Captures the unit by value because the caller's string may be gone by the time this runs.
    // Readiness is judged at delivery, so a SetReady made between the load and the next tick still
    // counts.
    Post(
        [this, unit]
        {
            if (!rewarded_) return;
            if (IsReady(unit))
                rewarded_->OnLoaded(unit);
            else
                rewarded_->OnLoadFailed(unit, "no fill");
        });
}

void DesktopAdSdk::LoadInterstitial(const std::string& unit, const AdExtras& extras)
{
    ++loads_["interstitial"];
    Log::Info("Ads (desktop): load interstitial " + unit + Describe(extras));
    Post(
        [this, unit]
        {
            if (!interstitial_) return;
            if (IsReady(unit))
                interstitial_->OnLoaded(unit);
            else
                interstitial_->OnLoadFailed(unit, "no fill");
        });
}

void DesktopAdSdk::ShowRewardedVideo(const std::string& unit, const AdExtras& extras)
{
    Show(Kind::Rewarded, unit, extras);
}

void DesktopAdSdk::ShowInterstitial(const std::string& unit, const AdExtras& extras)
{
    Show(Kind::Interstitial, unit, extras);
}

// Checks in order for a show on screen, an advertisement that is not ready and a forced failure;
// the first that applies gives the reason. A refused show is marked failed at once, but the
// listener hears of it on a later tick.
void DesktopAdSdk::Show(Kind kind, const std::string& unit, const AdExtras& extras)
{
    auto scenario = extras.find("Scenario");
    shows_.push_back({kind, unit, scenario == extras.end() ? "" : scenario->second, ""});
    // Kept as an index because a reference would dangle once the list grows and reallocates.
    size_t record = shows_.size() - 1;
    Log::Info(std::string("Ads (desktop): show ") + KindName(kind) + " " + unit + Describe(extras));
    std::string why;
    if (current_)
        why = "another advertisement is on screen";
    else if (!IsReady(unit))
        why = "no advertisement ready";
    else if (showFails_)
        why = "the advertisement failed to play";
    if (!why.empty())
    {
        shows_[record].result = "failed";
        Post(
            [this, kind, unit, why]
            {
                if (kind == Kind::Rewarded && rewarded_) rewarded_->OnPlayFailed(unit, why);
                if (kind == Kind::Interstitial && interstitial_) interstitial_->OnShowFailed(unit, why);
            });
        return;
    }
    // Takes the screen at once, before the start callback is delivered, so a second show asked for
    // in the same frame is refused.
    current_ = Showing{record};
    Post(
        [this, kind, unit]
        {
            if (kind == Kind::Rewarded && rewarded_) rewarded_->OnPlayStart(unit);
            if (kind == Kind::Interstitial && interstitial_)
            {
                interstitial_->OnShown(unit);
                interstitial_->OnPlayStart(unit);
            }
        });
}

// Calls the listeners directly instead of queuing. For a rewarded video the order is play end,
// reward if earned, closed.
void DesktopAdSdk::Close(bool finished)
{
    if (!current_) return;
    ShowRecord& record = shows_[current_->record];
    // Cleared before the listeners run, so that one of them can ask for the next show without
    // being refused.
    current_.reset();
    Kind kind = record.kind;
    // A copy, because a listener that starts another show grows the list and would invalidate the
    // record reference; the record is not touched once the callbacks begin.
    std::string unit = record.unit;
    // Needs a rewarded video watched to the end; then the value from SetReward decides, or the
    // default if none was set.
    bool earned = kind == Kind::Rewarded && finished && reward_.value_or(defaultReward);
    record.result = earned ? "rewarded" : "closed";
    Log::Info(std::string("Ads (desktop): ") + KindName(kind) + " " + unit + " closed" +
              (kind == Kind::Rewarded ? (earned ? ", reward earned" : ", no reward") : ""));
    if (kind == Kind::Rewarded && rewarded_)
    {
        rewarded_->OnPlayEnd(unit);
        if (earned) rewarded_->OnReward(unit);
        rewarded_->OnClosed(unit, earned);
    }
    if (kind == Kind::Interstitial && interstitial_)
    {
        interstitial_->OnPlayEnd(unit);
        interstitial_->OnClosed(unit);
    }
}

void DesktopAdSdk::PressClose()
{
    // Closing early forfeits the reward, as on a phone.
    if (current_) Close(current_->elapsed + 1e-4f >= SHOW_SECONDS);
}

void DesktopAdSdk::Tick(float realSeconds)
{
    // Callbacks may queue more (a close loads the next advertisement); those wait for the next frame.
    std::vector<std::function<void()>> due;
    // Swapping leaves the queue empty, so callbacks that post add to the member and not to the
    // list being walked, which could otherwise reallocate under the loop.
    due.swap(queue_);
    for (auto& callback : due)
        callback();
    if (!current_) return;
    // The first tick of a show only marks it started, so the frame that asked for it does not
    // count. With ticks of one second, a three-second show closes on the fourth.
    if (!current_->started)
    {
        current_->started = true;
        return;
    }
    current_->elapsed += realSeconds;
    if (current_->elapsed + 1e-4f >= SHOW_SECONDS) Close(true);
}

// Only one banner unit is tracked, so a new load replaces the previous unit and its state.
void DesktopAdSdk::LoadBanner(const std::string& unit, const AdExtras& extras)
{
    ++loads_["banner"];
    bannerUnit_ = unit;
    bannerState_ = BannerState::Loading;
    Log::Info("Ads (desktop): load banner " + unit + Describe(extras));
    Post(
        [this, unit]
        {
            bool ready = IsReady(unit);
            // Moves on only from loading, so a banner removed before this runs stays removed.
            if (bannerState_ == BannerState::Loading)
                bannerState_ = ready ? BannerState::Loaded : BannerState::None;
            if (!banner_) return;
            if (ready)
                banner_->OnLoaded(unit);
            else
                banner_->OnLoadFailed(unit, "no fill");
        });
}

// Works from loaded, shown or hidden, and only for the unit last loaded. Showing a banner that is
// already shown changes nothing and queues no second callback.
void DesktopAdSdk::ShowBanner(const std::string& unit, BannerPosition position)
{
    if (unit != bannerUnit_ || (bannerState_ != BannerState::Loaded && bannerState_ != BannerState::Shown &&
                                bannerState_ != BannerState::Hidden))
    {
        Log::Info("Ads (desktop): show banner " + unit + ": not loaded");
        return;
    }
    bool changed = bannerState_ != BannerState::Shown;
    bannerState_ = BannerState::Shown;
    if (changed)
    {
        Log::Info(std::string("Ads (desktop): show banner ") + unit +
                  (position == BannerPosition::Bottom ? " at the bottom" : " at the top"));
        Post(
            [this, unit]
            {
                if (banner_) banner_->OnShown(unit);
            });
    }
}

// Acts only on a hidden banner and, unlike ShowBanner, tells the listener nothing.
void DesktopAdSdk::ReshowBanner(const std::string& unit)
{
    if (unit == bannerUnit_ && bannerState_ == BannerState::Hidden) bannerState_ = BannerState::Shown;
}

// A banner that is still loading or merely loaded is left as it is.
void DesktopAdSdk::HideBanner(const std::string& unit)
{
    if (unit == bannerUnit_ && bannerState_ == BannerState::Shown) bannerState_ = BannerState::Hidden;
}

// After this the banner needs a new LoadBanner before it can be shown again.
void DesktopAdSdk::RemoveBanner(const std::string& unit)
{
    if (unit == bannerUnit_ && bannerState_ != BannerState::None) bannerState_ = BannerState::Removed;
}

// Assigns a fresh object in place, so references from Instance stay valid while listeners, queued
// callbacks, records and any show are dropped. The static defaults are not members of the object
// and keep their values.
void DesktopAdSdk::Reset()
{
    *this = DesktopAdSdk();
}
} // namespace engine
