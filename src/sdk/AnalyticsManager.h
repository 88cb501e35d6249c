#pragma once

#include "sdk/AnalyticsType.h"

#include <functional>
#include <string>
#include <string_view>

/// The SDK's analytics channel (the game sends nothing through it). A plain singleton.
class AnalyticsManager
{
public:
    using Callback =
        std::function<void(AnalyticsType type, const std::string& eventName, const std::string& jsonMessage)>;

    static AnalyticsManager& Instance();

    /// Keeps cb and has the native side call it (on whatever thread the native side calls from).
    void SetListener(Callback cb);
    void TrackEvent(std::string_view eventName) { TrackEvent(eventName, ""); }
    void TrackEvent(std::string_view eventName, std::string_view eventValue);
    void TrackEventWithToken(AnalyticsType type, std::string_view eventToken, std::string_view eventValue);
    void Init(std::string_view /*appId*/, std::string_view /*appSecret*/) {}
    void OnApplicationPause(bool /*paused*/) {}

    /// The receiver the native side calls: maps the type text and hands the event to the listener.
    static void onAnalyticsCallback(const char* analyticsType, const char* eventName,
                                    const char* jsonMessage);

private:
    AnalyticsManager() = default;
    static inline Callback _analyticsCallback;
};
