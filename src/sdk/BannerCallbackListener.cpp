/*
 * Hands each loaded banner to SDKManager, whatever ad unit it names.
 */
#include "sdk/BannerCallbackListener.h"

#include "sdk/SDKManager.h"

void BannerCallbackListener::OnLoaded(const std::string& /*unit*/)
{
    SDKManager::ShowBannerAds();
}
