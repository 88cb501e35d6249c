#pragma once

#include "engine/platform/ads/BannerListener.h"

/// Receives the ad SDK's banner callbacks: a loaded banner is shown at once (when ads are switched on).
class BannerCallbackListener : public engine::BannerListener
{
public:
    void OnLoaded(const std::string& unit) override;
};
