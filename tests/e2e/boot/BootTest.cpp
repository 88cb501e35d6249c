#include "support/RunGame.h"

#include <gtest/gtest.h>
#include <string>
#include <vector>

using namespace sweet::test;

namespace
{
/// Starts the game on save folder `save` with the device language `lang` and a pinned clock, runs a few
/// frames past the boot scene and returns the dump.
RunResult Boot(const TempDir& dir, const std::string& lang, const std::string& now)
{
    std::filesystem::path dump = dir / ("boot_" + std::to_string(std::rand()) + ".json");
    return RunGame({"--headless", "--save-dir", (dir / "save").string(), "--scene", "TestScene", "--frames",
                    "5", "--now", now, "--dump", dump.string()},
                   dump, "env -u LC_ALL -u LC_MESSAGES LANG=" + lang + " ");
}

std::vector<std::pair<std::string, std::string>> Reports(const nlohmann::json& dump)
{
    std::vector<std::pair<std::string, std::string>> out;
    if (dump.contains("reports"))
        for (const auto& r : dump["reports"])
            out.emplace_back(r["event"].get<std::string>(), r["json"].get<std::string>());
    return out;
}
} // namespace

TEST(Boot, FirstStartRecordsTheInstallAndSecondStartOnlyLogsIn)
{
    TempDir dir;
    RunResult first = Boot(dir, "en_US.UTF-8", "2024-03-01 09:30:00");
    ASSERT_EQ(first.exitCode, 0) << first.stderrText;
    const nlohmann::json& prefs = first.dump["prefs"];
    EXPECT_EQ(prefs["IsOldor_one"], 1);
    ASSERT_TRUE(prefs.contains("first_login_time"));
    EXPECT_EQ(prefs["first_login_time"], prefs["login_time"]);
    EXPECT_EQ(prefs["Language"], "en");
    using Sent = std::vector<std::pair<std::string, std::string>>;
    EXPECT_EQ(Reports(first.dump),
              (Sent{{"newbie_guide", "{\"stepid\":\"101\"}"}, {"login", "{\"uuid\":\"0\"}"}}));
    // The boot scene hands over to the scene asked for.
    EXPECT_EQ(first.dump["scene"], "TestScene");

    // A day later, on a device now set to Chinese: only the login is reported and the stored choices stay.
    RunResult second = Boot(dir, "zh_CN.UTF-8", "2024-03-02 10:00:00");
    ASSERT_EQ(second.exitCode, 0) << second.stderrText;
    const nlohmann::json& again = second.dump["prefs"];
    EXPECT_EQ(again["first_login_time"], prefs["first_login_time"]);
    EXPECT_NE(again["login_time"], prefs["login_time"]);
    EXPECT_EQ(again["Language"], "en");
    EXPECT_EQ(Reports(second.dump), (Sent{{"login", "{\"uuid\":\"0\"}"}}));
    // One day apart, in the stored form: 864000000000 ticks per day.
    long long firstTicks = std::stoll(prefs["first_login_time"].get<std::string>());
    long long secondTicks = std::stoll(again["login_time"].get<std::string>());
    EXPECT_EQ(secondTicks - firstTicks, 864000000000LL + 30LL * 60 * 10000000LL);
}

TEST(Boot, AnyOtherDeviceLanguageGivesChinese)
{
    TempDir dir;
    RunResult r = Boot(dir, "de_DE.UTF-8", "2024-03-01 09:30:00");
    ASSERT_EQ(r.exitCode, 0) << r.stderrText;
    EXPECT_EQ(r.dump["prefs"]["Language"], "cn");
}
