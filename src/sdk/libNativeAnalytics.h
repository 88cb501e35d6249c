#pragma once

#include "sdk/KeloSDKEntryPoints.h"

#include <string_view>

/// The native entry points of the SDK's analytics channel, guarded as libNativeKeloSDK's are (warnings
/// start with "libNativeAnalytics, ").
class libNativeAnalytics
{
public:
    libNativeAnalytics() = delete;

    static constexpr const char* ANALYTICS_DLL_NAME = "KeloSDK";
    static constexpr const char* BRIDGE = "libNativeAnalytics";

    static void SetListener(KeloSDKEntryPoints::AnalyticsCallback receiver);
    static void TrackEvent(std::string_view eventName, std::string_view eventValue);
    static void TrackEventWithToken(std::string_view analyticsType, std::string_view eventToken,
                                    std::string_view eventValue);
};
