#pragma once

#include "engine/core/Component.h"
#include "engine/platform/ads/AdExtras.h"
#include "sdk/BannerCallbackListener.h"
#include "sdk/InterstitialCallbackListener.h"
#include "sdk/RewardedVideoCallbackListener.h"

/// The persistent ad component: loads and shows the three kinds of advertisement through the ad SDK and,
/// one frame after an advertisement reported success, runs the pending success action.
class AdsManager : public engine::Component
{
public:
    /// The one instance, made on first use on a new object that survives scene loads; nullptr when no
    /// engine is running.
    static AdsManager* instance();

    /// Set by the SDK callbacks, consumed on the next frame.
    static inline bool isSuccessCallback = false;
    static inline RewardedVideoCallbackListener callbackListener;
    static inline InterstitialCallbackListener callback;
    static inline BannerCallbackListener bannerCallback;

    void loadVideo();
    void showVideo(const engine::AdExtras& pairs);
    void loadInterstitialAd();
    void showInterstitialAd(const engine::AdExtras& pairs);
    void loadBannerAd();
    void showBannerAd();
    void removeBannerAd();
    void hideBannerAd();
    void reshowBannerAd();

    void Update() override;
    void OnDestroy() override;

    /// Forgets which listeners were installed (tests that start the ad SDK afresh).
    static void ResetListeners();

private:
    static inline AdsManager* instance_ = nullptr;
    static inline bool rewardedListenerSet_ = false;
    static inline bool interstitialListenerSet_ = false;
    static inline bool bannerListenerSet_ = false;
};
