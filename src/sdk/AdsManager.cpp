/*
 * Passes load, show and hide requests for the three kinds of advertisement to the current
 * mediation SDK. Each load installs that kind's listener before its first request, so the SDK's
 * answers have a receiver. A success travels back through isSuccessCallback: Update sees the flag
 * and runs the action stored in SDKManager::successCallback, which keeps that action in the frame
 * loop and out of the SDK's own callback.
 */
#include "sdk/AdsManager.h"

#include "engine/core/ComponentRegistry.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/input/Screen.h"
#include "engine/platform/ads/AdMediationSdk.h"
#include "sdk/SDKManager.h"

REGISTER_COMPONENT(AdsManager)

namespace
{
constexpr int BANNER_HEIGHT_PIXELS = 150;
}

AdsManager* AdsManager::instance()
{
    // The pointer can still be set when the component has been destroyed; a replacement is then
    // made below.
    if (instance_ && !instance_->isDestroyed()) return instance_;
    if (!engine::Engine::instance) return nullptr;
    engine::GameObject* object = engine::GameObject::Create("AdsManager");
    engine::GameObject::KeepAcrossLoads(object);
    instance_ = object->AddComponent<AdsManager>();
    return instance_;
}

void AdsManager::OnDestroy()
{
    // Only the current instance clears the pointer, so a late OnDestroy of an older component
    // cannot drop its replacement.
    if (instance_ == this) instance_ = nullptr;
}

void AdsManager::ResetListeners()
{
    rewardedListenerSet_ = interstitialListenerSet_ = bannerListenerSet_ = false;
}

void AdsManager::loadVideo()
{
    engine::AdMediationSdk& sdk = engine::AdMediationSdk::Current();
    // The flag is static like the listener, so a recreated component does not install it a second
    // time.
    if (!rewardedListenerSet_)
    {
        sdk.SetRewardedVideoListener(&callbackListener);
        rewardedListenerSet_ = true;
    }
    sdk.LoadRewardedVideo(SDKManager::ADUNIT_REWARD, {});
}

void AdsManager::showVideo(const engine::AdExtras& pairs)
{
    engine::AdMediationSdk::Current().ShowRewardedVideo(SDKManager::ADUNIT_REWARD, pairs);
}

void AdsManager::loadInterstitialAd()
{
    engine::AdMediationSdk& sdk = engine::AdMediationSdk::Current();
    if (!interstitialListenerSet_)
    {
        sdk.SetInterstitialListener(&callback);
        interstitialListenerSet_ = true;
    }
    sdk.LoadInterstitial(SDKManager::ADUNIT_INTERSTITIAL, {});
}

void AdsManager::showInterstitialAd(const engine::AdExtras& pairs)
{
    engine::AdMediationSdk::Current().ShowInterstitial(SDKManager::ADUNIT_INTERSTITIAL, pairs);
}

void AdsManager::loadBannerAd()
{
    engine::AdMediationSdk& sdk = engine::AdMediationSdk::Current();
    if (!bannerListenerSet_)
    {
        sdk.SetBannerListener(&bannerCallback);
        bannerListenerSet_ = true;
    }
    // The extras are text: the width is the whole screen's, the height a fixed 150 pixels.
    sdk.LoadBanner(SDKManager::ADUNIT_BANNER, {{"width", std::to_string(engine::Screen::width)},
                                               {"height", std::to_string(BANNER_HEIGHT_PIXELS)}});
}

void AdsManager::showBannerAd()
{
    engine::AdMediationSdk::Current().ShowBanner(SDKManager::ADUNIT_BANNER, engine::BannerPosition::Bottom);
}

void AdsManager::removeBannerAd()
{
    engine::AdMediationSdk::Current().RemoveBanner(SDKManager::ADUNIT_BANNER);
}

void AdsManager::hideBannerAd()
{
    engine::AdMediationSdk::Current().HideBanner(SDKManager::ADUNIT_BANNER);
}

void AdsManager::reshowBannerAd()
{
    engine::AdMediationSdk::Current().ReshowBanner(SDKManager::ADUNIT_BANNER);
}

void AdsManager::Update()
{
    if (!isSuccessCallback) return;
    // Cleared before the action runs, so a success reported during the action raises the flag
    // again for the next frame.
    isSuccessCallback = false;
    // Taken before it runs: the action may start another advertisement and store a new one.
    std::function<void()> action = std::move(SDKManager::successCallback);
    // A moved-from std::function has an unspecified value, so it is emptied explicitly. This has
    // to come before the action, or it would wipe out a new one stored there.
    SDKManager::successCallback = nullptr;
    SDKManager::RestoreAudio();
    if (action) action();
}
