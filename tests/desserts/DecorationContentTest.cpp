// Every cup and decoration the game data names resolves to its template and texture.
#include "desserts/DecorationContent.h"

#include "data/DataManager.h"
#include "engine/core/Log.h"
#include "engine/resources/Resources.h"
#include "support/RunGame.h"

#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

namespace
{
// Holds the shipped game data as editable json, so a test can spoil single records in memory and
// leave the file on disk alone.
class DecorationContentTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // Set again before each test, because the search paths are static and a test may have
        // pointed them elsewhere.
        engine::Resources::SetSearchPaths({std::filesystem::path(SWEET_SOURCE_DIR) / "resources",
                                           std::filesystem::path(SWEET_BINARY_DIR) / "generated"});
        std::ifstream in(std::string(SWEET_SOURCE_DIR) + "/resources/data/game_data.json");
        data = nlohmann::json::parse(in);
    }
    // Dumps the json to text and parses it again, so edits made to data before the call are what
    // gets checked. A failed parse fails the test at the EXPECT and returns an empty list, which
    // keeps the null pointer from being used.
    std::vector<ContentProblem> Check() const
    {
        ContentReport report;
        report.isLogging = false;
        std::shared_ptr<GameData> gd = DataManager::Parse<GameData>(data.dump(), report);
        EXPECT_NE(gd, nullptr);
        if (!gd) return {};
        gd->Init();
        return decoration::CheckContent(*gd);
    }
    // Puts each problem on its own line, so tests can search for a phrase and print the whole list
    // on failure. No problems gives an empty string.
    static std::string Joined(const std::vector<ContentProblem>& problems)
    {
        std::string all;
        for (const auto& p : problems)
            all += p.ToString() + "\n";
        return all;
    }
    nlohmann::json data;
};

TEST_F(DecorationContentTest, ShippedContentResolves)
{
    // Comparing text instead of a count makes a failure print the rows at fault.
    EXPECT_EQ(Joined(Check()), "");
}

// Each kind of missing or misnamed record is reported on its own row.
TEST_F(DecorationContentTest, MissingContentIsReportedByRow)
{
    // Rows count from 0 and ids from 1, so this edit is reported as "mcGlasses[1] id 2". The name
    // is well formed but has neither a child nor a texture, which gives two separate problems.
    data["mcGlasses"][1]["glassName"] = "glass99";
    data["mcGlasses"][2]["glassName"] = "cup3";
    data["coneIceCreamGlasses"][0]["glassName"] = "cone99";
    data["mcSpoons"][3]["spoonName"] = "spoon99";
    data["coneIceCreamSpoons"][4]["spoonName"] = "../spoon1";
    const std::string all = Joined(Check());
    EXPECT_NE(all.find("mcGlasses[1] id 2: McGlass/glass1 has no child 99"), std::string::npos) << all;
    EXPECT_NE(all.find("mcGlasses[1] id 2: the cup texture \"McGlass/Textures/glass99\" is missing"),
              std::string::npos)
        << all;
    EXPECT_NE(all.find("mcGlasses[2] id 3: glassName \"cup3\" is not glass followed by its number"),
              std::string::npos)
        << all;
    EXPECT_NE(all.find("coneIceCreamGlasses[0] id 1: the cone container template"), std::string::npos) << all;
    EXPECT_NE(all.find("mcSpoons[3] id 4: the decoration template \"McSpoon/spoon99\" is missing"),
              std::string::npos)
        << all;
    EXPECT_NE(all.find("coneIceCreamSpoons[4] id 5: the decoration template"), std::string::npos) << all;
    // A row left as shipped must stay out of the report.
    EXPECT_EQ(all.find("mcSpoons[0]"), std::string::npos) << all;
}

// A HUD whose timing bar lost its arrow and whose placement hint is gone is reported by field.
TEST_F(DecorationContentTest, ATimingBarWithoutItsPartsIsReported)
{
    const std::filesystem::path resources = std::filesystem::path(SWEET_SOURCE_DIR) / "resources";
    std::ifstream in(resources / "UIPrefab" / "Canvas.json");
    nlohmann::json canvas = nlohmann::json::parse(in);
    for (auto& panel : canvas["root"]["children"])
        if (panel["name"] == "TapPanel")
        {
            // This field stays but refers to a missing object, while jiantou below is removed
            // altogether; both must read "names no object".
            for (auto& c : panel["components"])
                if (c["type"] == "TapPanel") c["decorationTipBg"] = {{"ref", "TapPanel/NoHint"}};
            for (auto& child : panel["children"])
                if (child["name"] == "DecorateSlider")
                    for (auto& c : child["components"])
                        if (c["type"] == "DecorateSliderController") c.erase("jiantou");
        }
    sweet::test::TempDir dir;
    std::filesystem::create_directories(dir / "UIPrefab");
    dir.Write("UIPrefab/Canvas.json", canvas.dump());
    // The temporary directory comes first so that its Canvas.json is found before the shipped one;
    // everything else still comes from resources.
    engine::Resources::SetSearchPaths(
        {dir.path, resources, std::filesystem::path(SWEET_BINARY_DIR) / "generated"});
    const std::string all = Joined(Check());
    EXPECT_NE(
        all.find("UIPrefab/Canvas TapPanel: TapPanel.decorationTipBg (the placement hint) names no object"),
        std::string::npos)
        << all;
    EXPECT_NE(all.find("UIPrefab/Canvas TapPanel: DecorateSliderController.jiantou names no object"),
              std::string::npos)
        << all;
    // perfectTiao was not touched, so naming it would be a false report.
    EXPECT_EQ(all.find("perfectTiao"), std::string::npos) << all;
    engine::Resources::SetSearchPaths({resources, std::filesystem::path(SWEET_BINARY_DIR) / "generated"});
}
} // namespace
