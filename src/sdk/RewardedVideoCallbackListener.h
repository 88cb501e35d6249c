#pragma once

#include "engine/platform/ads/RewardedVideoListener.h"

/// Receives the ad SDK's rewarded-video callbacks: the close (with or without reward) and a failed play.
class RewardedVideoCallbackListener : public engine::RewardedVideoListener
{
public:
    void OnClosed(const std::string& unit, bool isRewarded) override;
    void OnPlayFailed(const std::string& unit, const std::string& error) override;
};
