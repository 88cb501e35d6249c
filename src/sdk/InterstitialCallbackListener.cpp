/*
 * Passes a closed interstitial or a failed show on to SDKManager; the ad unit is ignored in both.
 */
#include "sdk/InterstitialCallbackListener.h"

#include "sdk/SDKManager.h"

void InterstitialCallbackListener::OnClosed(const std::string& /*unit*/)
{
    SDKManager::OnInterstitialClosed();
}

void InterstitialCallbackListener::OnShowFailed(const std::string& /*unit*/, const std::string& error)
{
    SDKManager::OnShowFailed(false, error);
}
