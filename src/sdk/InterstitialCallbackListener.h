#pragma once

#include "engine/platform/ads/InterstitialListener.h"

/// Receives the ad SDK's interstitial callbacks: the close and a failed show.
class InterstitialCallbackListener : public engine::InterstitialListener
{
public:
    void OnClosed(const std::string& unit) override;
    void OnShowFailed(const std::string& unit, const std::string& error) override;
};
