/*
 * Passes analytics calls to the native library, looking up the entry point by name on each call.
 * The public methods pick the function type and the name; CallGuarded resolves and calls it inside
 * NativeGuard, so a missing entry ends as a warning and the caller gets no result.
 */
#include "sdk/libNativeAnalytics.h"

#include "sdk/KeloSDKLibrary.h"
#include "sdk/NativeGuard.h"

#include <string>

namespace
{
namespace ep = KeloSDKEntryPoints;

template <class Fn, class... Args> void CallGuarded(const char* entry, const char* native, Args... args)
{
    NativeGuard(libNativeAnalytics::BRIDGE, entry,
                [&]() -> std::string
                {
                    std::string whyNot;
                    Fn fn = KeloSDKLibrary::Entry<Fn>(libNativeAnalytics::ANALYTICS_DLL_NAME, native, whyNot);
                    // The lookup's reason becomes the guard's failure text, logged under entry,
                    // the game-facing name, not under native.
                    if (!fn) return whyNot;
                    fn(args...);
                    return {};
                });
}
} // namespace

void libNativeAnalytics::SetListener(KeloSDKEntryPoints::AnalyticsCallback receiver)
{
    CallGuarded<ep::SetAnalyticsListenerFn>("SetListener", ep::ANALYTICS_SET_LISTENER, receiver);
}

void libNativeAnalytics::TrackEvent(std::string_view eventName, std::string_view eventValue)
{
    // A string_view need not end in a null character, so copies supply the C strings; they last
    // until this method returns.
    std::string n(eventName), v(eventValue);
    CallGuarded<ep::TwoTextFn>("TrackEvent", ep::ANALYTICS_TRACK_EVENT, n.c_str(), v.c_str());
}

void libNativeAnalytics::TrackEventWithToken(std::string_view analyticsType, std::string_view eventToken,
                                             std::string_view eventValue)
{
    std::string t(analyticsType), k(eventToken), v(eventValue);
    CallGuarded<ep::ThreeTextFn>("TrackEventWithToken", ep::ANALYTICS_TRACK_EVENT_WITH_TOKEN, t.c_str(),
                                 k.c_str(), v.c_str());
}
