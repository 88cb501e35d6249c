/*
 * Connects the game to the native SDK: calls look up their entry point by name and run inside
 * NativeGuard, which turns a failure into a logged warning. Log lines travel the other way in two
 * steps: the SDK calls KeloSDKInternalLogCallback, which caches the line, and a later Update hands
 * it to the receiver. BridgeState holds what both directions share. Lines are cached only after
 * SetLogCallback has found its entry point, and they are delivered only while Update keeps being
 * called.
 */
#include "sdk/libNativeKeloSDK.h"

#include "engine/platform/LaunchOptions.h"
#include "engine/platform/android/AndroidJava.h"
#include "sdk/KeloSDKEntryPoints.h"
#include "sdk/KeloSDKLibrary.h"
#include "sdk/NativeGuard.h"
#include "sdk/SentReports.h"

#include <atomic>

namespace
{
namespace ep = KeloSDKEntryPoints;

// The atomic flag stands beside receiver because the log callback may run on an SDK thread, where
// testing a std::function that the main thread is assigning would be a data race.
struct BridgeState
{
    NativeLogCacheList cache;
    std::atomic<bool> hasReceiver{false};
    libNativeKeloSDK::LogReceiver receiver; // main thread only
};

// The first call creates the state, and the language guarantees a single creation even when
// several threads arrive together.
BridgeState& State()
{
    // Never destroyed: the SDK's threads may still log while the process exits.
    static BridgeState* state = new BridgeState;
    return *state;
}

/// The entry point as its type, or nullptr with the reason in whyNot.
template <class Fn> Fn Entry(const char* name, std::string& whyNot)
{
    return KeloSDKLibrary::Entry<Fn>(libNativeKeloSDK::KELOSDK_DLL_NAME, name, whyNot);
}

/// Calls one entry point inside a guard named after the game-facing entry.
template <class Fn, class... Args> bool CallGuarded(const char* entry, const char* native, Args&&... args)
{
    return NativeGuard(libNativeKeloSDK::BRIDGE, entry,
                       [&]() -> std::string
                       {
                           std::string whyNot;
                           Fn fn = Entry<Fn>(native, whyNot);
                           if (!fn) return whyNot;
                           fn(std::forward<Args>(args)...);
                           return {};
                       });
}
} // namespace

NativeLogCacheList& libNativeKeloSDK::mStaticLogCache()
{
    return State().cache;
}

void libNativeKeloSDK::SetLogLevel(int level)
{
    CallGuarded<ep::SetLogLevelFn>("SetLogLevel", ep::SET_LOG_LEVEL, level);
}

void libNativeKeloSDK::SetLogCallback(LogReceiver receiver)
{
    // An empty receiver is ignored and does not unregister the current one; Reset is what removes
    // it.
    if (!receiver) return;
    NativeGuard(BRIDGE, "SetLogCallback",
                [&]() -> std::string
                {
                    std::string whyNot;
                    auto fn = Entry<ep::SetLogCallbackFn>(ep::SET_LOG_CALLBACK, whyNot);
                    if (!fn) return whyNot;
                    // The receiver is stored before the flag rises, and both before the SDK learns
                    // the callback, so a line logged from inside fn is already cached. A failed
                    // lookup returns earlier and leaves the previous receiver in place.
                    State().receiver = std::move(receiver);
                    State().hasReceiver = true;
                    fn(&libNativeKeloSDK::KeloSDKInternalLogCallback);
                    return {};
                });
}

void libNativeKeloSDK::SetDebug(bool debug)
{
    CallGuarded<ep::SetDebugFn>("SetDebug", ep::SET_DEBUG, debug ? 1 : 0);
}

void libNativeKeloSDK::MainThreadThrowable()
{
    CallGuarded<ep::VoidFn>("MainThreadThrowable", ep::MAIN_THREAD_THROWABLE);
}

void libNativeKeloSDK::ThreadThrowable()
{
    CallGuarded<ep::VoidFn>("ThreadThrowable", ep::THREAD_THROWABLE);
}

void libNativeKeloSDK::SetUserInfo(std::string_view userInfoJsonStr)
{
    std::string text(userInfoJsonStr);
    CallGuarded<ep::TextFn>("SetUserInfo", ep::SET_USER_INFO, text.c_str());
}

bool libNativeKeloSDK::InitApp(std::string_view json, const std::function<void(bool)>& initCallback)
{
    // The results of the two inner guards are dropped, so result depends only on the two entry
    // lookups, the calls made through them and the code from init.
    bool result = NativeGuard(
        BRIDGE, "InitApp",
        [&]() -> std::string
        {
            // The Android side first: a failure there is logged and start-up goes on.
            NativeGuard(BRIDGE, "SetMainThreadLooper",
                        []() -> std::string
                        {
                            engine::JavaCall instance = engine::AndroidJava::CallStatic(
                                "com.kelo.sdk.kelosdk.KeloSDKManager", "getInstance");
                            if (!instance.ok()) return instance.error;
                            engine::JavaCall looper =
                                engine::AndroidJava::Call(*instance.result, "SetMainThreadLooper");
                            return looper.error;
                        });
            NativeGuard(
                BRIDGE, "InitActivity",
                []() -> std::string
                {
                    engine::JavaCall activity = engine::AndroidJava::CurrentActivity();
                    if (!activity.ok()) return activity.error;
                    engine::JavaCall util =
                        engine::AndroidJava::CallStatic("com.kelo.sdk.tools.ActivityUtil", "getInstance");
                    if (!util.ok()) return util.error;
                    // The error text is the guard's result directly: empty means the activity was
                    // set.
                    return engine::AndroidJava::Call(*util.result, "setCurrentActivity", {*activity.result})
                        .error;
                });
            std::string whyNot;
            auto setPath = Entry<ep::TextFn>(ep::SET_READ_WRITE_PATH, whyNot);
            if (!setPath) return whyNot;
            // Both entries are looked up before either is called, so a library without INIT_APP is
            // not left with just its path set.
            auto init = Entry<ep::InitAppFn>(ep::INIT_APP, whyNot);
            if (!init) return whyNot;
            std::string folder = engine::LaunchOptions::saveDir.string();
            // The folder is handed over before init runs, so the SDK already has it while
            // starting.
            setPath(folder.c_str());
            std::string text(json);
            int code = init(text.c_str());
            // Zero means success. A code of 3 gives "the SDK refused to start (code 3)", which the
            // guard logs, and result becomes false.
            if (code != 0) return "the SDK refused to start (code " + std::to_string(code) + ")";
            return {};
        });
    // Runs before InitApp returns, on success and failure alike. It is outside the guard, so
    // anything it throws reaches the caller.
    if (initCallback) initCallback(result);
    return result;
}

void libNativeKeloSDK::ReportData(std::string_view eventName, std::string_view eventDescJsonStr)
{
    NativeGuard(BRIDGE, "ReportData",
                [&]() -> std::string
                {
                    std::string whyNot;
                    auto send = Entry<ep::TwoTextFn>(ep::DATA_REPORT_SEND, whyNot);
                    if (!send) return whyNot;
                    std::string name(eventName);
                    std::string desc(eventDescJsonStr);
                    // Recorded once the entry is found but before the call: a report whose send
                    // throws is still listed, while one that found no entry point is not.
                    SentReports::Add(name, desc);
                    send(name.c_str(), desc.c_str());
                    return {};
                });
}

void libNativeKeloSDK::ReportPerformance(std::string_view url, std::string_view appID, std::string_view key,
                                         std::string_view eventName, std::string_view eventDescJsonStr)
{
    // The copies give the native call null-terminated text and live until it returns.
    std::string u(url), a(appID), k(key), n(eventName), d(eventDescJsonStr);
    CallGuarded<ep::FiveTextFn>("ReportPerformance", ep::DATA_REPORT_SEND_PERFORMANCE, u.c_str(), a.c_str(),
                                k.c_str(), n.c_str(), d.c_str());
}

void libNativeKeloSDK::Update(float deltaTime)
{
    bool ok = NativeGuard(BRIDGE, "Update",
                          [&]() -> std::string
                          {
                              std::string whyNot;
                              auto update = Entry<ep::UpdateFn>(ep::UPDATE, whyNot);
                              if (!update) return whyNot;
                              // The SDK updates first, so lines it logs during this call are
                              // delivered in the same frame.
                              update(deltaTime);
                              // Taken under the cache's lock, handed over outside it: a receiver that
                              // makes the SDK log again must not wait on a lock its own thread holds.
                              std::vector<NativeLogCache> lines = State().cache.TakeAll();
                              // A line logged by the receiver itself lands in the cache, not in
                              // this batch, and waits for the next Update.
                              for (const NativeLogCache& line : lines)
                                  if (State().receiver) State().receiver(line.iLogLevel, line.sLogValue);
                              return {};
                          });
    // Lines are discarded after a failure, so they cannot pile up while every frame fails. A
    // receiver that throws also loses the rest of the batch already taken.
    if (!ok) State().cache.Clear();
}

void libNativeKeloSDK::OnApplicationPause(bool paused)
{
    CallGuarded<ep::PauseFn>("OnApplicationPause", ep::ON_APPLICATION_PAUSE, paused ? 1 : 0);
}

// Can run on any thread the SDK logs from, so it touches only the atomic flag and the locked
// cache, never receiver. Lines that arrive before a receiver is set are dropped.
void libNativeKeloSDK::KeloSDKInternalLogCallback(int iLogLevel, const char* text)
{
    if (!State().hasReceiver || !text) return;
    NativeGuard(BRIDGE, "KeloSDKInternalLogCallback",
                [&]() -> std::string
                {
                    // The text is copied because the pointer is only known to be valid during this
                    // call. The guard keeps a failed allocation from unwinding into native code.
                    State().cache.Append(iLogLevel, std::string(text));
                    return {};
                });
}

void libNativeKeloSDK::Reset()
{
    // The flag drops first, so newly logged lines are turned away before the receiver goes and the
    // cache is emptied.
    State().hasReceiver = false;
    State().receiver = nullptr;
    State().cache.Clear();
}
