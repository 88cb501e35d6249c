#pragma once

#include "engine/platform/ads/AdExtras.h"
#include "engine/platform/ads/BannerListener.h"
#include "engine/platform/ads/InterstitialListener.h"
#include "engine/platform/ads/RewardedVideoListener.h"

#include <string>

namespace engine
{
enum class BannerPosition
{
    Top,
    Bottom
};

/// The ad mediation SDK: rewarded videos, interstitials and a banner, each by ad unit. Listeners are
/// not owned and must outlive their registration; callbacks come on the main thread, never from inside
/// the call that caused them.
class AdMediationSdk
{
public:
    virtual ~AdMediationSdk() = default;

    virtual void Init(const std::string& appId, const std::string& appKey) = 0;

    virtual void SetRewardedVideoListener(RewardedVideoListener* listener) = 0;
    virtual void LoadRewardedVideo(const std::string& unit, const AdExtras& extras) = 0;
    virtual bool IsRewardedVideoReady(const std::string& unit) = 0;
    virtual void ShowRewardedVideo(const std::string& unit, const AdExtras& extras) = 0;

    virtual void SetInterstitialListener(InterstitialListener* listener) = 0;
    virtual void LoadInterstitial(const std::string& unit, const AdExtras& extras) = 0;
    virtual bool IsInterstitialReady(const std::string& unit) = 0;
    virtual void ShowInterstitial(const std::string& unit, const AdExtras& extras) = 0;

    virtual void SetBannerListener(BannerListener* listener) = 0;
    virtual void LoadBanner(const std::string& unit, const AdExtras& extras) = 0;
    virtual void ShowBanner(const std::string& unit, BannerPosition position) = 0;
    virtual void ReshowBanner(const std::string& unit) = 0;
    virtual void HideBanner(const std::string& unit) = 0;
    virtual void RemoveBanner(const std::string& unit) = 0;

    /// The SDK of this platform (the desktop stand-in unless one was installed).
    static AdMediationSdk& Current();
    /// Installs another SDK (nullptr goes back to the platform's own); not owned.
    static void Install(AdMediationSdk* sdk);
};
} // namespace engine
