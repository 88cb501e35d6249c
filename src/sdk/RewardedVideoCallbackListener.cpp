/*
 * Forwards both rewarded-video outcomes to SDKManager without the unit id; the true passed on
 * failure marks the rewarded kind.
 */
#include "sdk/RewardedVideoCallbackListener.h"

#include "sdk/SDKManager.h"

void RewardedVideoCallbackListener::OnClosed(const std::string& /*unit*/, bool isRewarded)
{
    SDKManager::OnRewardedVideoClosed(isRewarded);
}

void RewardedVideoCallbackListener::OnPlayFailed(const std::string& /*unit*/, const std::string& error)
{
    SDKManager::OnShowFailed(true, error);
}
