#pragma once

#include "sdk/NativeLogCacheList.h"

#include <functional>
#include <string>
#include <string_view>

/// The native entry points of the publisher SDK and the Android calls around its start-up. Every entry
/// is guarded: a missing library or entry point, or any other failure, is logged as the warning
/// "libNativeKeloSDK, <entry>, Exception: <text>" and the game goes on. Main thread only, except
/// KeloSDKInternalLogCallback, which the native side may call on any thread.
class libNativeKeloSDK
{
public:
    libNativeKeloSDK() = delete;

    static constexpr const char* KELOSDK_DLL_NAME = "KeloSDK";
    static constexpr const char* BRIDGE = "libNativeKeloSDK";

    using LogReceiver = std::function<void(int level, const std::string& text)>;

    static void SetLogLevel(int level);
    /// Registers the receiver of the SDK's log lines (an empty one is ignored). Lines reach it during the
    /// frame pump, on the main thread.
    static void SetLogCallback(LogReceiver receiver);
    static void SetDebug(bool debug);
    static void MainThreadThrowable();
    static void ThreadThrowable();
    static void SetUserInfo(std::string_view userInfoJsonStr);
    /// Starts the SDK with the start-up record's JSON; calls initCallback (when given) with the result.
    static bool InitApp(std::string_view json, const std::function<void(bool)>& initCallback);
    static void ReportData(std::string_view eventName, std::string_view eventDescJsonStr);
    static void ReportPerformance(std::string_view url, std::string_view appID, std::string_view key,
                                  std::string_view eventName, std::string_view eventDescJsonStr);
    /// The frame pump: lets the SDK run a frame, then hands the cached log lines to the receiver.
    static void Update(float deltaTime);
    static void OnApplicationPause(bool paused);

    /// Called by the native side, on any thread: caches the line for the next frame pump. A line arriving
    /// while no receiver is registered is dropped.
    static void KeloSDKInternalLogCallback(int iLogLevel, const char* text);

    static NativeLogCacheList& mStaticLogCache();

    /// Forgets the receiver and the cached lines (tests).
    static void Reset();
};
