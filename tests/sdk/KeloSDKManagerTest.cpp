/*
 * Checks the SDK bridge from the JSON text it builds to the reports and log lines that pass
 * through the native library. The first two tests only compare strings; the rest use a fixture
 * that adds a scratch save folder and resets the planted Java failures and the start-up variable.
 * Calls go in through KeloSDKManager or libNativeKeloSDK, and results are read back from the
 * engine log, SentReports, the recorded Java calls, the scene roots and a JSON-lines file in the
 * save folder. Native log lines reach a receiver only when the bridge is pumped, so tests about
 * them step frames first.
 */
#include "SdkFixture.h"
#include "engine/core/GameObject.h"
#include "engine/platform/LaunchOptions.h"
#include "engine/platform/SharedLibrary.h"
#include "engine/platform/android/AndroidJava.h"
#include "sdk/KeloSDKMonoBehavior.h"
#include "support/RunGame.h"

#include <cstdlib>
#include <fstream>
#include <nlohmann/json.hpp>

using engine::Log;
using engine::LogLevel;
using sdktest::SdkFixture;

namespace
{
class KeloSDKBridge : public SdkFixture
{
protected:
    // The base set-up resets the manager and the bridge, so it runs first. The save folder is set
    // before a test can start the SDK, because ReportsFile later looks there. The variable is
    // cleared in case the process inherited it.
    void SetUp() override
    {
        SdkFixture::SetUp();
        engine::LaunchOptions::saveDir = save.path;
        engine::AndroidJava::ClearFailures();
        unsetenv("KELOSDK_FAIL_INIT");
    }
    // Clears the process-wide state this fixture touched. saveDir is emptied while the TempDir
    // member still exists, so no later test is left with a path to a removed folder.
    void TearDown() override
    {
        unsetenv("KELOSDK_FAIL_INIT");
        engine::AndroidJava::ClearFailures();
        engine::LaunchOptions::saveDir.clear();
        SdkFixture::TearDown();
    }

    // Leaves _enviroment and the user flag at their defaults; StartUpRecord sets those itself.
    static KeloSDKManager::ApplicationInformation Info()
    {
        KeloSDKManager::ApplicationInformation info;
        info._applicationID = "sweetshp";
        info._applicationSecret = "kqzvhtmwreodlnpa";
        info._channel = "CHANNEL";
        info._clientVersion = "0.1.0";
        return info;
    }

    // Counts only roots of the persistent scene that have both the name and the component. An
    // object of the same name in an ordinary scene counts as 0, which the last test relies on.
    int PumpObjects() const
    {
        int n = 0;
        for (engine::GameObject* root : engineInstance->persistentScene()->roots())
            n += root->name == "KeloSDK" && root->GetComponent<KeloSDKMonoBehavior>() != nullptr;
        return n;
    }

    // One value per line, in file order. With exceptions off, a broken line becomes a discarded
    // value and still counts towards the size; a file that does not exist gives an empty vector.
    std::vector<nlohmann::json> ReportsFile() const
    {
        std::vector<nlohmann::json> out;
        std::ifstream in(save.path / "kelosdk_reports.jsonl");
        for (std::string line; std::getline(in, line);)
            out.push_back(nlohmann::json::parse(line, nullptr, false));
        return out;
    }

    sweet::test::TempDir save;
};
} // namespace

TEST(DictionaryToJson, KeepsTheOrderAndEscapesWhatJsonNeeds)
{
    struct Case
    {
        EventMap map;
        std::string json;
    };
    const Case cases[] = {
        {{{"stepid", "101"}}, R"({"stepid":"101"})"},
        {{}, "{}"},
        {{{"level", "3"},
          {"decorate", "2"},
          {"time", "41"},
          {"scene", "1"},
          {"rank", "level,decorate,time,scene"}},
         R"({"level":"3","decorate":"2","time":"41","scene":"1","rank":"level,decorate,time,scene"})"},
        {{{"say", "a \"b\""}}, R"({"say":"a \"b\""})"},
        {{{"path", "C:\\x"}}, R"({"path":"C:\\x"})"},
        {{{"k\n", "tab\there\x01"}}, R"({"k\n":"tab\there\u0001"})"},
        {{{"名字", "草莓"}}, R"({"名字":"草莓"})"},
    };
    for (const Case& c : cases)
    {
        std::string json = KeloSDKManager::DictionaryToJson(c.map);
        EXPECT_EQ(json, c.json);
        // Reading the text back shows that the escaping is valid JSON and restores the same
        // values. The assertion has to stop a bad case here, because indexing a discarded value by
        // key would throw.
        nlohmann::json parsed = nlohmann::json::parse(json, nullptr, false);
        ASSERT_TRUE(parsed.is_object()) << json;
        for (const auto& [key, value] : c.map)
            EXPECT_EQ(parsed[key], value) << json;
    }
    EXPECT_EQ(KeloSDKManager::DictionaryToJson(nullptr), "{}");

    EventMap replaced{{"a", "1"}, {"b", "2"}};
    replaced.Set("a", "3");
    EXPECT_EQ(KeloSDKManager::DictionaryToJson(replaced), R"({"a":"3","b":"2"})")
        << "a key set again keeps its place";
}

TEST(StartUpRecord, ListsItsKeysInTheFixedOrder)
{
    KeloSDKManager::ApplicationInformation info;
    info._applicationID = "sweetshp";
    info._applicationSecret = "kqzvhtmwreodlnpa";
    info._enviroment = KeloSDKManager::Enviroment::ENV_PRODUCTION;
    info._channel = "CHANNEL";
    info._clientVersion = "0.1.0";
    EXPECT_EQ(
        KeloSDKManager::DictionaryToJson(info.ToMap()),
        R"({"appID":"sweetshp","appSecret":"kqzvhtmwreodlnpa","enviroment":"production","channel":"CHANNEL",)"
        R"("clientVersion":"0.1.0"})");
    // The flag adds its key at the end, as the string "true" and not as a JSON boolean. While it
    // has its default the key is left out altogether, as the text above shows.
    info._enviroment = KeloSDKManager::Enviroment::ENV_SANDBOX;
    info._hasUserInformation = true;
    EXPECT_EQ(
        KeloSDKManager::DictionaryToJson(info.ToMap()),
        R"({"appID":"sweetshp","appSecret":"kqzvhtmwreodlnpa","enviroment":"sandbox","channel":"CHANNEL",)"
        R"("clientVersion":"0.1.0","hasUserInformation":"true"})");
    KeloSDKManager::UserInformation user{"z1", "u2", "t3"};
    EXPECT_EQ(KeloSDKManager::DictionaryToJson(user.ToMap()),
              R"({"zone":"z1","account":"u2","userCreateTime":"t3"})");
}

// The second InitApp must succeed without adding a pump. Survival across scene loads follows from
// where the pump lives, since PumpObjects looks only at the persistent scene.
TEST_F(KeloSDKBridge, InitAppTwiceMakesOnePumpObjectThatSurvivesSceneLoads)
{
    EXPECT_TRUE(KeloSDKManager::Instance().InitApp(Info()));
    EXPECT_TRUE(KeloSDKManager::Instance().InitApp(Info()));
    EXPECT_EQ(PumpObjects(), 1);
    EXPECT_TRUE(KeloSDKManager::IsInited());
    EXPECT_EQ(Log::Count(LogLevel::Warning), 0);
    const auto& calls = engine::AndroidJava::Calls();
    // A Java call is recorded as one string of class, method and arguments, so the search needs
    // the exact text. The order of the calls is not checked.
    auto has = [&](const std::string& call)
    { return std::find(calls.begin(), calls.end(), call) != calls.end(); };
    EXPECT_TRUE(has("com.kelo.sdk.kelosdk.KeloSDKManager.SetMainThreadLooper()"));
    EXPECT_TRUE(has("com.kelo.sdk.tools.ActivityUtil.setCurrentActivity(" +
                    std::string(engine::AndroidJava::PLAYER_CLASS) + ")"));
}

TEST_F(KeloSDKBridge, AFailedStartUpIsAWarningAndTheSdkIsNeverPumped)
{
    // Has to come after SetUp, which clears the variable, and before InitApp. TearDown removes it
    // again for the next test.
    setenv("KELOSDK_FAIL_INIT", "7", 1);
    std::vector<std::string> lines;
    // Registered before InitApp because the bridge drops lines that arrive while there is no
    // receiver; otherwise an empty list would prove nothing about pumping.
    libNativeKeloSDK::SetLogCallback([&](int, const std::string& text) { lines.push_back(text); });
    EXPECT_FALSE(KeloSDKManager::Instance().InitApp(Info()));
    EXPECT_FALSE(KeloSDKManager::IsInited());
    EXPECT_TRUE(Log::Contains(LogLevel::Warning, "libNativeKeloSDK, InitApp, Exception: "));
    EXPECT_EQ(PumpObjects(), 1) << "the pump object exists all the same";
    // The stand-in said why on its log thread; with no pumping, the line never reaches the receiver.
    for (int f = 0; f < 30; ++f)
        Frame();
    EXPECT_TRUE(lines.empty());

    // Reports still go through before (and without) a successful start-up.
    KeloSDKManager::Instance().ReportData("login", {{"uuid", "0"}});
    ASSERT_EQ(SentReports::All().size(), 1u);
}

// Each failure is caught and logged at its own step, so the second warning shows that the first
// did not cut start-up short. The warning names the bridge's step: a failure planted on
// getInstance is logged under SetMainThreadLooper.
TEST_F(KeloSDKBridge, AndroidFailuresAreLoggedAndStartUpGoesOn)
{
    engine::AndroidJava::SetFailure("com.kelo.sdk.kelosdk.KeloSDKManager", "getInstance", "no such class");
    engine::AndroidJava::SetFailure("com.kelo.sdk.tools.ActivityUtil", "setCurrentActivity", "no activity");
    EXPECT_TRUE(KeloSDKManager::Instance().InitApp(Info()));
    EXPECT_TRUE(
        Log::Contains(LogLevel::Warning, "libNativeKeloSDK, SetMainThreadLooper, Exception: no such class"));
    EXPECT_TRUE(Log::Contains(LogLevel::Warning, "libNativeKeloSDK, InitActivity, Exception: no activity"));
    EXPECT_TRUE(KeloSDKManager::IsInited());
}

TEST_F(KeloSDKBridge, ReportsReachTheLibraryAndItsFileInOrder)
{
    // The first report comes before start-up, as at the boot; the stand-in keeps it until it knows the
    // folder.
    KeloSDKManager::Instance().ReportData("newbie_guide", {{"stepid", "101"}});
    KeloSDKManager::Instance().InitApp(Info());
    KeloSDKManager::Instance().ReportData("login", {{"uuid", "0"}});
    // This overload takes the event name from the "event" key of the first map.
    KeloSDKManager::Instance().ReportData({{"event", "process"}}, {{"say", "a \"quoted\" word"}});
    // Two refusals with one warning each: here the key is absent, in the next call its value is
    // empty. Neither is passed on, so five calls leave three reports.
    KeloSDKManager::Instance().ReportData({{"name", "process"}}, {{"x", "1"}});
    KeloSDKManager::Instance().ReportData({{"event", ""}}, {{"x", "1"}});
    EXPECT_EQ(Log::Count(LogLevel::Warning), 2);
    EXPECT_TRUE(Log::Contains(LogLevel::Warning,
                              "KeloSDKManager, ReportData, can not find key: event, in basicInfo"));

    const std::vector<std::pair<std::string, std::string>> expected = {
        {"newbie_guide", R"({"stepid":"101"})"},
        {"login", R"({"uuid":"0"})"},
        {"process", R"({"say":"a \"quoted\" word"})"},
    };
    ASSERT_EQ(SentReports::All().size(), expected.size());
    std::vector<nlohmann::json> file = ReportsFile();
    ASSERT_EQ(file.size(), expected.size());
    for (size_t i = 0; i < expected.size(); ++i)
    {
        EXPECT_EQ(SentReports::All()[i].event, expected[i].first);
        EXPECT_EQ(SentReports::All()[i].json, expected[i].second);
        EXPECT_EQ(file[i]["event"], expected[i].first);
        // The file stores the payload as a string inside the line's object, so it is compared with
        // the JSON text and not with a nested object.
        EXPECT_EQ(file[i]["json"], expected[i].second);
        EXPECT_TRUE(nlohmann::json::parse(expected[i].second, nullptr, false).is_object());
    }
}

// Each entry point has to fail by itself, with a warning under its own name, and return normally
// to the caller.
TEST_F(KeloSDKBridge, AMissingLibraryIsAWarningPerEntryAndPlayGoesOn)
{
    // A library in the working directory is never picked up.
    sweet::test::TempDir cwd, empty;
    // Puts a loadable library in the working directory, so a search there would succeed and
    // InitApp would return true.
    std::filesystem::copy_file(sdktest::StandInFolder() / "libKeloSDK.so", cwd.path / "libKeloSDK.so");
    std::filesystem::path previous = std::filesystem::current_path();
    std::filesystem::current_path(cwd.path);
    KeloSDKLibrary::SetFolder(empty.path);

    EXPECT_FALSE(KeloSDKManager::Instance().InitApp(Info()));
    KeloSDKManager::Instance().ReportData("login", {{"uuid", "0"}});
    KeloSDKManager::Instance().SetLogLevel(1);
    KeloSDKManager::Instance().SetDebug(true);
    libNativeKeloSDK::OnApplicationPause(true);
    libNativeKeloSDK::Update(0.0f);
    // The working directory belongs to the whole process, so it is put back before the checks and
    // before cwd is removed.
    std::filesystem::current_path(previous);

    for (const char* entry :
         {"InitApp", "ReportData", "SetLogLevel", "SetDebug", "OnApplicationPause", "Update"})
        EXPECT_TRUE(
            Log::Contains(LogLevel::Warning, std::string("libNativeKeloSDK, ") + entry + ", Exception: "))
            << entry;
    EXPECT_TRUE(SentReports::All().empty()) << "nothing was handed to a library";
    EXPECT_FALSE(KeloSDKManager::IsInited());
}

TEST_F(KeloSDKBridge, TheLibraryFolderIsTheExecutablesOwn)
{
    KeloSDKLibrary::SetFolder({});
    std::error_code ec;
    // On Linux this link names the running program, which gives an answer independent of the
    // engine's own.
    std::filesystem::path exe = std::filesystem::read_symlink("/proc/self/exe", ec);
    ASSERT_FALSE(ec);
    EXPECT_EQ(engine::SharedLibrary::ExecutableFolder(), exe.parent_path());
    EXPECT_FALSE(engine::SharedLibrary().Open("libKeloSDK.so")) << "relative paths are refused";
}

TEST_F(KeloSDKBridge, ThePumpRunsOnlyAfterASuccessfulStartUpAndPausesPassAnyway)
{
    std::vector<std::string> lines;
    libNativeKeloSDK::SetLogCallback([&](int, const std::string& text) { lines.push_back(text); });
    // Goes straight into the log cache before start-up, so it stays there until something pumps
    // the bridge.
    libNativeKeloSDK::KeloSDKInternalLogCallback(2, "queued");
    // Made by hand before InitApp, as if the scene already held a pump for it to find.
    engine::GameObject* pump = engine::GameObject::Create("KeloSDK");
    auto* behaviour = pump->AddComponent<KeloSDKMonoBehavior>();
    Frame();
    EXPECT_TRUE(lines.empty()) << "not started: not pumped";
    behaviour->OnApplicationPause(true);
    EXPECT_EQ(Log::Count(LogLevel::Warning), 0);

    ASSERT_TRUE(KeloSDKManager::Instance().InitApp(Info()));
    Frame();
    // Guards the index below. Only the first line is compared, as start-up can queue lines of the
    // library's own behind it.
    ASSERT_FALSE(lines.empty());
    EXPECT_EQ(lines[0], "queued");
    EXPECT_EQ(PumpObjects(), 0) << "the pump object found in the scene is used, none is added";
}
