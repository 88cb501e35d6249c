// The desktop stand-in of the publisher's native SDK. It keeps the reports it receives as JSON Lines in the
// save folder, sends its log lines to the registered receiver from a thread of its own, and can be told to
// fail its start-up (KELOSDK_FAIL_INIT=<code> in the environment) so the game's handling can be tried.
#include "sdk/KeloSDKEntryPoints.h"

#include <atomic>
#include <condition_variable>
#include <cstdlib>
#include <deque>
#include <filesystem>
#include <fstream>
#include <mutex>
#include <nlohmann/json.hpp>
#include <string>
#include <system_error>
#include <thread>
#include <type_traits>
#include <vector>

#define KELO_EXPORT extern "C" __attribute__((visibility("default")))

namespace
{
namespace ep = KeloSDKEntryPoints;

enum Level
{
    LevelDebug = 1,
    LevelInfo = 2,
    LevelWarning = 3,
    LevelError = 4
};

/// Log lines wait here until the SDK's own thread hands them to the receiver.
class LogThread
{
public:
    ~LogThread() { Stop(); }

    void SetCallback(ep::LogCallback callback) { callback_ = callback; }
    ep::LogCallback Callback() const { return callback_.load(); }
    void SetLevel(int level) { minLevel_ = level; }

    void Post(int level, std::string text)
    {
        if (level < minLevel_) return;
        std::lock_guard lock(mutex_);
        if (stopping_) return;
        queue_.emplace_back(level, std::move(text));
        if (!thread_.joinable())
        {
            try
            {
                thread_ = std::thread([this] { Run(); });
            }
            catch (const std::system_error&)
            {
                queue_.clear(); // no thread to deliver them: the lines are lost, the game is not
                return;
            }
        }
        wake_.notify_one();
    }

    void Stop()
    {
        {
            std::lock_guard lock(mutex_);
            stopping_ = true;
            wake_.notify_one();
        }
        if (thread_.joinable()) thread_.join();
    }

private:
    void Run()
    {
        std::unique_lock lock(mutex_);
        for (;;)
        {
            wake_.wait(lock, [this] { return stopping_ || !queue_.empty(); });
            if (queue_.empty()) return;
            auto [level, text] = std::move(queue_.front());
            queue_.pop_front();
            lock.unlock();
            if (ep::LogCallback cb = callback_.load()) cb(level, text.c_str());
            lock.lock();
        }
    }

    std::atomic<ep::LogCallback> callback_{nullptr};
    std::atomic<int> minLevel_{0};
    std::mutex mutex_;
    std::condition_variable wake_;
    std::deque<std::pair<int, std::string>> queue_;
    std::thread thread_;
    bool stopping_ = false;
};

/// What the stand-in keeps between calls (all calls but the log thread's come from the game's main thread).
struct StandIn
{
    LogThread log;
    std::filesystem::path folder;
    std::vector<std::string> pendingLines; // reports sent before the save folder was known
    bool debug = false;
    bool started = false;
    ep::AnalyticsCallback analytics = nullptr;
    std::vector<std::thread> testThreads;

    ~StandIn()
    {
        for (std::thread& t : testThreads)
            if (t.joinable()) t.join();
    }

    void Write(const nlohmann::json& line)
    {
        pendingLines.push_back(line.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace));
        Flush();
    }

    /// Appends the waiting lines to the reports file once the save folder is known.
    void Flush()
    {
        if (folder.empty() || pendingLines.empty()) return;
        std::filesystem::path file = folder / "kelosdk_reports.jsonl";
        std::ofstream out(file, std::ios::app | std::ios::binary);
        for (const std::string& pending : pendingLines)
            out << pending << '\n';
        out.flush();
        if (!out)
        {
            log.Post(LevelError, "KeloSDK: cannot write " + file.string());
            return; // kept for the next try
        }
        pendingLines.clear();
    }
};

StandIn& State()
{
    static StandIn state;
    return state;
}

const char* Text(const char* p)
{
    return p ? p : "";
}
} // namespace

KELO_EXPORT void KeloSDKManager_SetLogLevel(int level)
{
    State().log.SetLevel(level);
}

KELO_EXPORT void KeloSDKManager_SetLogCallback(ep::LogCallback callback)
{
    State().log.SetCallback(callback);
    State().log.Post(LevelDebug, "KeloSDK: log receiver registered");
}

KELO_EXPORT void KeloSDKManager_SetDebug(int debug)
{
    State().debug = debug != 0;
    State().log.Post(LevelInfo, std::string("KeloSDK: debug ") + (debug ? "on" : "off"));
}

KELO_EXPORT void KeloSDK_CrashlyticsManager_MainThreadThrowable()
{
    State().log.Post(LevelError, "KeloSDK: crash report test on the main thread (not raised on the desktop)");
}

KELO_EXPORT void KeloSDK_CrashlyticsManager_ThreadThrowable()
{
    State().log.Post(LevelError, "KeloSDK: crash report test on a worker thread (not raised on the desktop)");
}

KELO_EXPORT void KeloSDKManager_SetUserInfo(const char* json)
{
    State().log.Post(LevelInfo, std::string("KeloSDK: user ") + Text(json));
}

KELO_EXPORT void KeloSDKManager_SetReadWritePath(const char* path)
{
    StandIn& s = State();
    s.folder = Text(path);
    s.log.Post(LevelDebug, "KeloSDK: data folder " + s.folder.string());
    s.Flush();
}

KELO_EXPORT int KeloSDKManager_InitApp(const char* json)
{
    StandIn& s = State();
    if (const char* fail = std::getenv("KELOSDK_FAIL_INIT"); fail && *fail)
    {
        int code = std::atoi(fail);
        s.log.Post(LevelError, "KeloSDK: start-up failed as asked");
        return code != 0 ? code : 1;
    }
    nlohmann::json record = nlohmann::json::parse(Text(json), nullptr, false);
    if (!record.is_object() || !record.contains("appID") || !record["appID"].is_string())
    {
        s.log.Post(LevelError, std::string("KeloSDK: unreadable start-up record ") + Text(json));
        return 2;
    }
    s.started = true;
    s.log.Post(LevelInfo, "KeloSDK: started for " + record["appID"].get<std::string>());
    return 0;
}

KELO_EXPORT void KeloSDK_DataReport_Send(const char* eventName, const char* eventDescJsonStr)
{
    State().Write({{"event", Text(eventName)}, {"json", Text(eventDescJsonStr)}});
    State().log.Post(LevelDebug, std::string("KeloSDK: report ") + Text(eventName));
}

KELO_EXPORT void KeloSDK_DataReport_Send_Performance(const char* url, const char* appID, const char* key,
                                                     const char* eventName, const char* eventDescJsonStr)
{
    State().Write({{"event", Text(eventName)},
                   {"json", Text(eventDescJsonStr)},
                   {"performance", {{"url", Text(url)}, {"appID", Text(appID)}, {"key", Text(key)}}}});
}

KELO_EXPORT void KeloSDKManager_Update(float /*deltaTime*/) {}

KELO_EXPORT void KeloSDKManager_OnApplicationPause(int paused)
{
    State().log.Post(LevelDebug, std::string("KeloSDK: ") + (paused ? "paused" : "resumed"));
}

KELO_EXPORT void KeloSDK_AnalyticsManager_SetListener(ep::AnalyticsCallback callback)
{
    State().analytics = callback;
}

// Tracked events are echoed to the analytics listener, the way the SDK confirms what it forwarded.
KELO_EXPORT void KeloSDK_AnalyticsManager_TrackEvent(const char* eventName, const char* eventValue)
{
    if (State().analytics) State().analytics("firebase", Text(eventName), Text(eventValue));
}

KELO_EXPORT void KeloSDK_AnalyticsManager_TrackEventWithToken(const char* analyticsType,
                                                              const char* eventToken, const char* eventValue)
{
    if (State().analytics) State().analytics(Text(analyticsType), Text(eventToken), Text(eventValue));
}

// Test controls of the stand-in, not part of the SDK.

/// Starts threadCount threads that each call the registered receiver linesPerThread times with the line
/// "<thread> <n>", all at once, as the SDK's worker threads do. KeloSDKStandIn_JoinLogThreads waits for them.
KELO_EXPORT void KeloSDKStandIn_LogFromThreads(int threadCount, int linesPerThread)
{
    ep::LogCallback callback = State().log.Callback();
    if (!callback) return;
    for (int t = 0; t < threadCount; ++t)
        State().testThreads.emplace_back(
            [callback, t, linesPerThread]
            {
                for (int n = 0; n < linesPerThread; ++n)
                    callback(LevelInfo, (std::to_string(t) + " " + std::to_string(n)).c_str());
            });
}

KELO_EXPORT void KeloSDKStandIn_JoinLogThreads()
{
    for (std::thread& t : State().testThreads)
        if (t.joinable()) t.join();
    State().testThreads.clear();
}

// The exports keep the signatures the game resolves them with.
static_assert(std::is_same_v<decltype(&KeloSDKManager_SetLogLevel), ep::SetLogLevelFn>);
static_assert(std::is_same_v<decltype(&KeloSDKManager_SetLogCallback), ep::SetLogCallbackFn>);
static_assert(std::is_same_v<decltype(&KeloSDKManager_SetDebug), ep::SetDebugFn>);
static_assert(std::is_same_v<decltype(&KeloSDK_CrashlyticsManager_MainThreadThrowable), ep::VoidFn>);
static_assert(std::is_same_v<decltype(&KeloSDK_CrashlyticsManager_ThreadThrowable), ep::VoidFn>);
static_assert(std::is_same_v<decltype(&KeloSDKManager_SetUserInfo), ep::TextFn>);
static_assert(std::is_same_v<decltype(&KeloSDKManager_SetReadWritePath), ep::TextFn>);
static_assert(std::is_same_v<decltype(&KeloSDKManager_InitApp), ep::InitAppFn>);
static_assert(std::is_same_v<decltype(&KeloSDK_DataReport_Send), ep::TwoTextFn>);
static_assert(std::is_same_v<decltype(&KeloSDK_DataReport_Send_Performance), ep::FiveTextFn>);
static_assert(std::is_same_v<decltype(&KeloSDKManager_Update), ep::UpdateFn>);
static_assert(std::is_same_v<decltype(&KeloSDKManager_OnApplicationPause), ep::PauseFn>);
static_assert(std::is_same_v<decltype(&KeloSDK_AnalyticsManager_SetListener), ep::SetAnalyticsListenerFn>);
static_assert(std::is_same_v<decltype(&KeloSDK_AnalyticsManager_TrackEvent), ep::TwoTextFn>);
static_assert(std::is_same_v<decltype(&KeloSDK_AnalyticsManager_TrackEventWithToken), ep::ThreeTextFn>);
