#pragma once

/// The C entry points of the publisher's native library "KeloSDK", by name and signature. The bridge
/// resolves them by name; the desktop stand-in checks its exports against these types.
namespace KeloSDKEntryPoints
{
using LogCallback = void (*)(int level, const char* text);
using AnalyticsCallback = void (*)(const char* analyticsType, const char* eventName, const char* jsonMessage);

using SetLogLevelFn = void (*)(int level);
using SetLogCallbackFn = void (*)(LogCallback callback);
using SetDebugFn = void (*)(int debug);
using VoidFn = void (*)();
using TextFn = void (*)(const char* text);
/// Returns 0 when the SDK started, any other value when it failed (the value is its failure code).
using InitAppFn = int (*)(const char* json);
using TwoTextFn = void (*)(const char* first, const char* second);
using ThreeTextFn = void (*)(const char* first, const char* second, const char* third);
using FiveTextFn = void (*)(const char* url, const char* appID, const char* key, const char* eventName,
                            const char* eventDescJsonStr);
using UpdateFn = void (*)(float deltaTime);
using PauseFn = void (*)(int paused);
using SetAnalyticsListenerFn = void (*)(AnalyticsCallback callback);

inline constexpr const char* SET_LOG_LEVEL = "KeloSDKManager_SetLogLevel";
inline constexpr const char* SET_LOG_CALLBACK = "KeloSDKManager_SetLogCallback";
inline constexpr const char* SET_DEBUG = "KeloSDKManager_SetDebug";
inline constexpr const char* MAIN_THREAD_THROWABLE = "KeloSDK_CrashlyticsManager_MainThreadThrowable";
inline constexpr const char* THREAD_THROWABLE = "KeloSDK_CrashlyticsManager_ThreadThrowable";
inline constexpr const char* SET_USER_INFO = "KeloSDKManager_SetUserInfo";
inline constexpr const char* SET_READ_WRITE_PATH = "KeloSDKManager_SetReadWritePath";
inline constexpr const char* INIT_APP = "KeloSDKManager_InitApp";
inline constexpr const char* DATA_REPORT_SEND = "KeloSDK_DataReport_Send";
inline constexpr const char* DATA_REPORT_SEND_PERFORMANCE = "KeloSDK_DataReport_Send_Performance";
inline constexpr const char* UPDATE = "KeloSDKManager_Update";
inline constexpr const char* ON_APPLICATION_PAUSE = "KeloSDKManager_OnApplicationPause";
inline constexpr const char* ANALYTICS_SET_LISTENER = "KeloSDK_AnalyticsManager_SetListener";
inline constexpr const char* ANALYTICS_TRACK_EVENT = "KeloSDK_AnalyticsManager_TrackEvent";
inline constexpr const char* ANALYTICS_TRACK_EVENT_WITH_TOKEN =
    "KeloSDK_AnalyticsManager_TrackEventWithToken";
} // namespace KeloSDKEntryPoints
