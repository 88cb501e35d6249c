#pragma once

#include <string>

namespace engine
{
/// Callbacks of the ad SDK about interstitials, delivered on the main thread.
class InterstitialListener
{
public:
    virtual ~InterstitialListener() = default;
    virtual void OnLoaded(const std::string& /*unit*/) {}
    virtual void OnLoadFailed(const std::string& /*unit*/, const std::string& /*error*/) {}
    virtual void OnShown(const std::string& /*unit*/) {}
    virtual void OnPlayStart(const std::string& /*unit*/) {}
    virtual void OnPlayEnd(const std::string& /*unit*/) {}
    virtual void OnShowFailed(const std::string& /*unit*/, const std::string& /*error*/) {}
    virtual void OnClicked(const std::string& /*unit*/) {}
    virtual void OnClosed(const std::string& /*unit*/) {}
};
} // namespace engine
