#pragma once

#include "engine/platform/ads/AdMediationSdk.h"

#include <functional>
#include <map>
#include <optional>
#include <string>
#include <vector>

namespace engine
{
/// The ad SDK on the desktop: no network. Each unit is ready or not as told (the runner's --ads); a show
/// lasts SHOW_SECONDS of real time and then closes, the reward earned or not as told (--ads-reward).
/// Callbacks are queued and delivered at the end of the frame, as a real SDK's arrive after the call.
class DesktopAdSdk : public AdMediationSdk
{
public:
    static constexpr float SHOW_SECONDS = 3.0f;

    enum class Kind
    {
        Rewarded,
        Interstitial
    };
    enum class BannerState
    {
        None,
        Loading,
        Loaded,
        Shown,
        Hidden,
        Removed
    };
    /// One show as asked, with how it ended ("" while on screen, "rewarded", "closed", "failed").
    struct ShowRecord
    {
        Kind kind;
        std::string unit;
        std::string scenario;
        std::string result;
    };

    /// Readiness and reward of units nobody set one for (the runner's --ads and --ads-reward).
    static inline bool defaultReady = true;
    static inline bool defaultReward = true;

    static DesktopAdSdk& Instance();

    // AdMediationSdk
    void Init(const std::string& appId, const std::string& appKey) override;
    void SetRewardedVideoListener(RewardedVideoListener* listener) override { rewarded_ = listener; }
    void LoadRewardedVideo(const std::string& unit, const AdExtras& extras) override;
    bool IsRewardedVideoReady(const std::string& unit) override { return IsReady(unit); }
    void ShowRewardedVideo(const std::string& unit, const AdExtras& extras) override;
    void SetInterstitialListener(InterstitialListener* listener) override { interstitial_ = listener; }
    void LoadInterstitial(const std::string& unit, const AdExtras& extras) override;
    bool IsInterstitialReady(const std::string& unit) override { return IsReady(unit); }
    void ShowInterstitial(const std::string& unit, const AdExtras& extras) override;
    void SetBannerListener(BannerListener* listener) override { banner_ = listener; }
    void LoadBanner(const std::string& unit, const AdExtras& extras) override;
    void ShowBanner(const std::string& unit, BannerPosition position) override;
    void ReshowBanner(const std::string& unit) override;
    void HideBanner(const std::string& unit) override;
    void RemoveBanner(const std::string& unit) override;

    /// Delivers queued callbacks and runs the show on screen; called once per frame with real seconds.
    void Tick(float realSeconds);
    /// The close button of the full-screen card: ends the show now.
    void PressClose();

    // Controls for tests.
    void SetReady(const std::string& unit, bool ready) { ready_[unit] = ready; }
    void SetReward(bool earned) { reward_ = earned; }
    /// Makes the next shows fail to play even when an advertisement is ready.
    void SetShowFails(bool fails) { showFails_ = fails; }
    bool IsReady(const std::string& unit) const;

    // What a window draws and tests read.
    bool isShowing() const { return current_.has_value(); }
    /// Seconds the show on screen has been up.
    float showElapsed() const { return current_ ? current_->elapsed : 0.0f; }
    const std::vector<ShowRecord>& shows() const { return shows_; }
    BannerState bannerState() const { return bannerState_; }
    const std::string& bannerUnit() const { return bannerUnit_; }
    /// How often each kind was asked to load ("rewarded", "interstitial", "banner").
    int LoadCount(const std::string& kind) const;
    bool isInitialised() const { return isInitialised_; }

    /// Back to a fresh SDK with the default settings (tests).
    void Reset();

    static const char* KindName(Kind kind);
    static const char* BannerStateName(BannerState state);

private:
    struct Showing
    {
        size_t record;
        float elapsed = 0.0f;
        bool started = false;
    };
    void Show(Kind kind, const std::string& unit, const AdExtras& extras);
    void Close(bool finished);
    void Post(std::function<void()> callback) { queue_.push_back(std::move(callback)); }

    RewardedVideoListener* rewarded_ = nullptr;
    InterstitialListener* interstitial_ = nullptr;
    BannerListener* banner_ = nullptr;
    std::map<std::string, bool> ready_;
    std::optional<bool> reward_;
    bool showFails_ = false;
    bool isInitialised_ = false;
    std::optional<Showing> current_;
    std::vector<ShowRecord> shows_;
    std::vector<std::function<void()>> queue_;
    std::map<std::string, int> loads_;
    BannerState bannerState_ = BannerState::None;
    std::string bannerUnit_;
};
} // namespace engine
