/*
 * Turns the game's records and reports into JSON text and passes them to the native SDK through
 * libNativeKeloSDK. Records become an EventMap first, and DictionaryToJson writes the map as one
 * flat object of strings. InitApp sets up the pump object before it starts the SDK; success
 * arrives in OnInitFinished, which sets the flag that KeloSDKMonoBehavior tests each frame. The
 * two crash triggers take another path, calling a Java class under NativeGuard.
 */
#include "sdk/KeloSDKManager.h"

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/platform/android/AndroidJava.h"
#include "sdk/KeloSDKMonoBehavior.h"
#include "sdk/NativeGuard.h"
#include "sdk/libNativeKeloSDK.h"

#include <cstdio>

namespace
{
constexpr const char* PUMP_OBJECT = "KeloSDK";
constexpr const char* CRASHLYTICS_CLASS = "com.kelo.sdk.crashlytics.CrashlyticsManager";

void AppendJsonString(std::string& out, std::string_view text)
{
    for (char c : text)
    {
        switch (c)
        {
        case '"':
            out += "\\\"";
            break;
        case '\\':
            out += "\\\\";
            break;
        case '\b':
            out += "\\b";
            break;
        case '\f':
            out += "\\f";
            break;
        case '\n':
            out += "\\n";
            break;
        case '\r':
            out += "\\r";
            break;
        case '\t':
            out += "\\t";
            break;
        default:
            // The cast matters where char is signed: bytes of UTF-8 text would be negative there
            // and be escaped as control characters. With it they are copied unchanged.
            if (static_cast<unsigned char>(c) < 0x20)
            {
                char buffer[8];
                std::snprintf(buffer, sizeof buffer, "\\u%04x",
                              static_cast<unsigned>(static_cast<unsigned char>(c)));
                out += buffer;
            }
            else
                out += c;
        }
    }
}

// entry is the label given to the guard, method the Java method called. The call's error text is
// returned to the guard.
void CallCrashlytics(const char* entry, const char* method)
{
    NativeGuard("KeloSDKManager", entry,
                [&]() -> std::string
                { return engine::AndroidJava::CallStatic(CRASHLYTICS_CLASS, method).error; });
}
} // namespace

EventMap KeloSDKManager::ApplicationInformation::ToMap() const
{
    // The order here is the order in the JSON text. Any value other than ENV_SANDBOX goes out as
    // production.
    EventMap map{{"appID", _applicationID},
                 {"appSecret", _applicationSecret},
                 {"enviroment", _enviroment == Enviroment::ENV_SANDBOX ? "sandbox" : "production"},
                 {"channel", _channel},
                 {"clientVersion", _clientVersion}};
    // When the flag is off the key is left out altogether, not sent as "false".
    if (_hasUserInformation) map.Set("hasUserInformation", "true");
    return map;
}

EventMap KeloSDKManager::UserInformation::ToMap() const
{
    return {{"zone", _zoneID}, {"account", _userID}, {"userCreateTime", _createTime}};
}

KeloSDKManager& KeloSDKManager::Instance()
{
    static KeloSDKManager instance;
    return instance;
}

void KeloSDKManager::OnInitFinished(bool success)
{
    // A failure leaves the flag as it was, so a failed repeat does not undo an earlier success.
    if (success) _isInited = true;
}

bool KeloSDKManager::InitApp(const ApplicationInformation& applicationInfo)
{
    engine::Engine* engine = engine::Engine::instance;
    // Without an engine the SDK is still started; only the pump is left out.
    if (!engine)
        engine::Log::Warning("KeloSDKManager, InitApp: no engine is running, the SDK will not be pumped");
    else if (!engine::GameObject::Find(PUMP_OBJECT))
    {
        // Made only when no object of that name is found, so a repeated InitApp does not add a
        // second pump that would update the SDK twice a frame.
        engine::GameObject* pump = engine::GameObject::Create(PUMP_OBJECT);
        pump->AddComponent<KeloSDKMonoBehavior>();
        engine::GameObject::KeepAcrossLoads(pump);
    }
    return libNativeKeloSDK::InitApp(DictionaryToJson(applicationInfo.ToMap()),
                                     &KeloSDKManager::OnInitFinished);
}

void KeloSDKManager::ReportData(std::string_view eventName, const EventMap& eventDesc)
{
    libNativeKeloSDK::ReportData(eventName, DictionaryToJson(eventDesc));
}

void KeloSDKManager::ReportData(const EventMap& basicInfo, const EventMap& eventDesc)
{
    const std::string* name = basicInfo.Find("event");
    if (!name || name->empty())
    {
        engine::Log::Warning("KeloSDKManager, ReportData, can not find key: event, in basicInfo");
        return;
    }
    // Only the name comes from basicInfo; its other entries are not sent.
    ReportData(*name, eventDesc);
}

void KeloSDKManager::ReportPerformance(std::string_view url, std::string_view appID, std::string_view key,
                                       std::string_view eventName, const EventMap& eventDesc)
{
    libNativeKeloSDK::ReportPerformance(url, appID, key, eventName, DictionaryToJson(eventDesc));
}

void KeloSDKManager::SetUserInformation(const UserInformation& userInfo)
{
    libNativeKeloSDK::SetUserInfo(DictionaryToJson(userInfo.ToMap()));
}

void KeloSDKManager::SetLogLevel(int level)
{
    libNativeKeloSDK::SetLogLevel(level);
}

void KeloSDKManager::SetLogCallback(LogCallback callback)
{
    libNativeKeloSDK::SetLogCallback(std::move(callback));
}

void KeloSDKManager::SetDebug(bool debug)
{
    libNativeKeloSDK::SetDebug(debug);
}

void KeloSDKManager::MainThreadThrowable()
{
    CallCrashlytics("MainThreadThrowable", "MainThreadThrowable");
}

void KeloSDKManager::ThreadThrowable()
{
    // The guard's label and the Java method differ in the case of the first letter, and Java
    // method names are case-sensitive.
    CallCrashlytics("ThreadThrowable", "threadThrowable");
}

std::string KeloSDKManager::DictionaryToJson(const EventMap& map)
{
    std::string out = "{";
    for (const auto& [key, value] : map)
    {
        out += '"';
        AppendJsonString(out, key);
        out += "\":\"";
        AppendJsonString(out, value);
        out += "\",";
    }
    // Every entry ends with a comma, so a=1, b=2 stands here as {"a":"1","b":"2", and loses the
    // last one. At size 1 the map was empty and the brace must stay.
    if (out.size() > 1) out.pop_back();
    out += '}';
    return out;
}

void KeloSDKManager::Reset()
{
    // Clears only the game's own flag; the native side is not told.
    _isInited = false;
}
