#pragma once

#include <string>

namespace engine
{
/// Callbacks of the ad SDK about the banner, delivered on the main thread.
class BannerListener
{
public:
    virtual ~BannerListener() = default;
    virtual void OnLoaded(const std::string& /*unit*/) {}
    virtual void OnLoadFailed(const std::string& /*unit*/, const std::string& /*error*/) {}
    virtual void OnShown(const std::string& /*unit*/) {}
    virtual void OnClicked(const std::string& /*unit*/) {}
    virtual void OnAutoRefreshed(const std::string& /*unit*/) {}
    virtual void OnAutoRefreshFailed(const std::string& /*unit*/, const std::string& /*error*/) {}
    virtual void OnCloseButtonTapped(const std::string& /*unit*/) {}
};
} // namespace engine
