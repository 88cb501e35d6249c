#pragma once

#include "sdk/EventMap.h"

#include <functional>
#include <string>
#include <string_view>

/// The game's side of the publisher's native SDK: start-up, data reports and the pass-throughs. A plain
/// singleton created on first access; the native calls go through libNativeKeloSDK, which never lets a
/// failure reach the game.
class KeloSDKManager
{
public:
    enum class Enviroment
    {
        ENV_SANDBOX = 1,
        ENV_PRODUCTION = 2
    };

    /// The start-up record handed to the native SDK as JSON.
    struct ApplicationInformation
    {
        std::string _applicationID;
        std::string _applicationSecret;
        Enviroment _enviroment = Enviroment::ENV_PRODUCTION;
        std::string _channel;
        std::string _clientVersion;
        bool _hasUserInformation = false;

        /// appID, appSecret, enviroment, channel, clientVersion and, when set, hasUserInformation.
        EventMap ToMap() const;
    };

    /// The player's account record (the game never sends one).
    struct UserInformation
    {
        std::string _zoneID;
        std::string _userID;
        std::string _createTime;

        EventMap ToMap() const;
    };

    using LogCallback = std::function<void(int level, const std::string& text)>;

    static KeloSDKManager& Instance();

    /// Whether the native start-up succeeded in this process.
    static bool IsInited() { return _isInited; }

    /// Starts the native SDK once the pump object "KeloSDK" exists (made here when missing, kept across
    /// scene loads). Returns whether the native start-up succeeded.
    bool InitApp(const ApplicationInformation& applicationInfo);

    /// Sends one data report: the event name and its entries as JSON text.
    void ReportData(std::string_view eventName, const EventMap& eventDesc);
    /// The same with the name taken from basicInfo's "event"; nothing is sent when it is missing or empty.
    void ReportData(const EventMap& basicInfo, const EventMap& eventDesc);
    void ReportPerformance(std::string_view url, std::string_view appID, std::string_view key,
                           std::string_view eventName, const EventMap& eventDesc);

    void SetUserInformation(const UserInformation& userInfo);
    void SetLogLevel(int level);
    void SetLogCallback(LogCallback callback);
    void SetDebug(bool debug);
    /// Crash-report test triggers of the SDK's crash reporter.
    void MainThreadThrowable();
    void ThreadThrowable();

    /// {"key":"value",...} in the map's order; an empty map gives {}. Keys and values are escaped as JSON
    /// strings need (quote, backslash, control characters), so the text always parses.
    static std::string DictionaryToJson(const EventMap& map);
    static std::string DictionaryToJson(const EventMap* map) { return map ? DictionaryToJson(*map) : "{}"; }

    /// Forgets the start-up, as at a new process (tests).
    static void Reset();

private:
    KeloSDKManager() = default;
    static void OnInitFinished(bool success);

    static inline bool _isInited = false;
};
