#pragma once

#include <string>

namespace engine
{
/// Callbacks of the ad SDK about rewarded videos, delivered on the main thread.
class RewardedVideoListener
{
public:
    virtual ~RewardedVideoListener() = default;
    virtual void OnLoaded(const std::string& /*unit*/) {}
    virtual void OnLoadFailed(const std::string& /*unit*/, const std::string& /*error*/) {}
    virtual void OnPlayStart(const std::string& /*unit*/) {}
    virtual void OnPlayEnd(const std::string& /*unit*/) {}
    virtual void OnPlayFailed(const std::string& /*unit*/, const std::string& /*error*/) {}
    virtual void OnClicked(const std::string& /*unit*/) {}
    virtual void OnReward(const std::string& /*unit*/) {}
    /// The video was closed; isRewarded tells whether the viewer earned the reward.
    virtual void OnClosed(const std::string& /*unit*/, bool /*isRewarded*/) {}
};
} // namespace engine
