// The scene-upgrade view through the runner: the overview's pose and lens 0.5 s after opening, and the
// saved camera exactly with the tap prompt back 0.5 s after cancelling, also during the opening move.
#include "support/RunGame.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

using nlohmann::json;
using sweet::test::RunGame;
using sweet::test::RunResult;
using sweet::test::TempDir;

namespace
{
class UpgradeView : public ::testing::Test
{
protected:
    /// Level 2 (not the first level ever, which hides the button) with the given presses, dumped at
    /// `seconds`.
    json Run(const std::vector<std::pair<float, std::string>>& clicks, float seconds)
    {
        std::string script;
        for (const auto& [t, name] : clicks)
            script += json{{"t", t}, {"do", "click"}, {"path", name}}.dump() + "\n";
        dir.Write("script.jsonl", script);
        RunResult r =
            RunGame({"--headless", "--save-dir", (dir / ("save" + std::to_string(runs++))).string(), "--pref",
                     "NoShowUpGradeBtn=string:show", "--script", (dir / "script.jsonl").string(), "--seconds",
                     std::to_string(seconds), "--dump", (dir / "out.json").string()},
                    dir / "out.json");
        EXPECT_EQ(r.exitCode, 0) << r.stderrText;
        return r.dump;
    }
    static void ExpectVector(const json& got, std::vector<double> want, double tolerance)
    {
        ASSERT_EQ(got.size(), want.size()) << got.dump();
        for (size_t i = 0; i < want.size(); ++i)
            EXPECT_NEAR(got[i].get<double>(), want[i], tolerance) << got.dump();
    }
    static bool PromptShown(const json& dump)
    {
        for (const json& t : dump["texts"])
            if (t["path"].get<std::string>().find("HoldToOpen") != std::string::npos) return true;
        for (const json& i : dump["images"])
            if (i["path"].get<std::string>().find("HoldToOpen") != std::string::npos) return true;
        return false;
    }
    TempDir dir;
    int runs = 0;
};

TEST_F(UpgradeView, OpeningMovesToTheOverviewAndCancellingComesBackExactly)
{
    json before = Run({}, 4.6f);
    ASSERT_EQ(before["phase"], "StartOpenMould");
    const json saved = before["view"]["camera"];
    EXPECT_EQ(saved["isPhysical"], true);
    EXPECT_TRUE(PromptShown(before));

    json open = Run({{4.5f, "GoUpgradeBtn"}}, 5.1f);
    EXPECT_EQ(open["phase"], "Prepare");
    const json& cam = open["view"]["camera"];
    ExpectVector(cam["position"], {-23.7, 13.3, 13.4}, 1e-3);
    ExpectVector(cam["rotation"], {4.3, 153.4, 0}, 1e-2);
    ExpectVector(cam["sensorSize"], {24.89, 18.66}, 1e-4);
    EXPECT_NEAR(cam["focalLength"].get<double>(), 25.56453, 1e-4);
    EXPECT_NEAR(cam["farClip"].get<double>(), 1000, 1e-3);
    EXPECT_FALSE(PromptShown(open));

    struct Case
    {
        const char* what;
        float cancelAt;
    };
    for (const Case& c : {Case{"after the opening", 5.2f}, Case{"during the opening", 4.7f}})
    {
        SCOPED_TRACE(c.what);
        json back = Run({{4.5f, "GoUpgradeBtn"}, {c.cancelAt, "CancelBtn"}}, c.cancelAt + 0.6f);
        EXPECT_EQ(back["phase"], "StartOpenMould");
        EXPECT_EQ(back["view"]["camera"], saved) << "the saved camera, exactly";
        EXPECT_TRUE(PromptShown(back));
    }
}
} // namespace
