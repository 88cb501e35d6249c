/*
 * Sends events to the native analytics library and brings its callbacks back to one stored
 * listener. The static receiver turns the type text into an AnalyticsType and drops events whose
 * type is missing or unknown.
 */
#include "sdk/AnalyticsManager.h"

#include "sdk/NativeGuard.h"
#include "sdk/libNativeAnalytics.h"

AnalyticsManager& AnalyticsManager::Instance()
{
    static AnalyticsManager instance;
    return instance;
}

void AnalyticsManager::SetListener(Callback cb)
{
    // Stored before the receiver is registered, so a callback that comes at once already finds it.
    _analyticsCallback = std::move(cb);
    libNativeAnalytics::SetListener(&AnalyticsManager::onAnalyticsCallback);
}

void AnalyticsManager::TrackEvent(std::string_view eventName, std::string_view eventValue)
{
    libNativeAnalytics::TrackEvent(eventName, eventValue);
}

void AnalyticsManager::TrackEventWithToken(AnalyticsType type, std::string_view eventToken,
                                           std::string_view eventValue)
{
    libNativeAnalytics::TrackEventWithToken(AnalyticsTypeName(type), eventToken, eventValue);
}

void AnalyticsManager::onAnalyticsCallback(const char* analyticsType, const char* eventName,
                                           const char* jsonMessage)
{
    // Checked first because a string_view cannot be built from a null pointer.
    if (!analyticsType) return;
    std::optional<AnalyticsType> type = ParseAnalyticsType(analyticsType);
    if (!type) return;
    NativeGuard("AnalyticsManager", "onAnalyticsCallback",
                [&]() -> std::string
                {
                    // Null texts become empty ones, since std::string cannot be made from null
                    // either.
                    if (_analyticsCallback)
                        _analyticsCallback(*type, eventName ? eventName : "", jsonMessage ? jsonMessage : "");
                    return {};
                });
}
