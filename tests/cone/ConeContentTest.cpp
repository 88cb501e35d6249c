// Every cone recipe's target picture resolves to a model cone whose cream the HUD can band.
#include "cone/ConeContent.h"

#include "data/DataManager.h"
#include "engine/resources/Resources.h"
#include "support/RunGame.h"

#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

namespace
{
// Each test gets a fresh fixture, so edits to the parsed data or the extra templates don't carry
// over to the next test.
class ConeContentTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        engine::Resources::SetSearchPaths({extra.path, std::filesystem::path(SWEET_SOURCE_DIR) / "resources",
                                           std::filesystem::path(SWEET_BINARY_DIR) / "generated"});
        std::ifstream in(std::string(SWEET_SOURCE_DIR) + "/resources/data/game_data.json");
        data = nlohmann::json::parse(in);
    }
    // Runs the current data, edits included, through the real parser and returns one line per
    // problem; an empty string means none was found.
    std::string Check() const
    {
        ContentReport report;
        report.isLogging = false;
        std::shared_ptr<GameData> gd = DataManager::Parse<GameData>(data.dump(), report);
        // A fatal assertion can't be used in a function that returns a value, so a failed parse is
        // recorded here and the next line leaves early.
        EXPECT_NE(gd, nullptr);
        if (!gd) return {};
        gd->Init();
        std::string all;
        for (const auto& p : cone::CheckContent(*gd))
            all += p.ToString() + "\n";
        return all;
    }
    // The name becomes the file name: "card" is written to TargetConeIceCream/card.json. The
    // temporary stream closes at the end of the statement, so the file is complete before Check
    // reads it.
    void WriteTemplate(const std::string& name, const nlohmann::json& root) const
    {
        std::filesystem::create_directories(extra.path / "TargetConeIceCream");
        std::ofstream(extra.path / "TargetConeIceCream" / (name + ".json"))
            << nlohmann::json{{"root", root}}.dump();
    }
    sweet::test::TempDir extra; // searched first, so a test's templates stand in for shipped ones
    nlohmann::json data;
};

TEST_F(ConeContentTest, EveryShippedTargetPictureIsABandableCone)
{
    EXPECT_EQ(Check(), "");
}

// Breaks three rows in three ways: no template, a template without the setting component, and a
// setting whose cream object lacks a SpiralCream. Messages count rows from zero, so row 0 is id 1.
TEST_F(ConeContentTest, MissingAndHollowTargetPicturesAreReportedByRow)
{
    data["coneIceCreamLevelDatas"][0]["targetIconName"] = "cone_99";
    WriteTemplate("card",
                  {{"name", "card"}, {"components", nlohmann::json::array({{{"type", "MeshFilter"}}})}});
    data["coneIceCreamLevelDatas"][1]["targetIconName"] = "card";
    // The "sc" reference names a child that exists but has no components, so the fault lies in the
    // cream itself.
    WriteTemplate("bare",
                  {{"name", "bare"},
                   {"components", {{{"type", "TargetConeIceCreamSetting"}, {"sc", {{"ref", "Cream"}}}}}},
                   {"children", {{{"name", "Cream"}, {"components", nlohmann::json::array()}}}}});
    data["coneIceCreamLevelDatas"][2]["targetIconName"] = "bare";
    const std::string all = Check();
    EXPECT_NE(
        all.find(
            "coneIceCreamLevelDatas[0] id 1: the target picture \"TargetConeIceCream/cone_99\" is missing"),
        std::string::npos)
        << all;
    EXPECT_NE(
        all.find("coneIceCreamLevelDatas[1] id 2: the target picture \"TargetConeIceCream/card\" has no "
                 "TargetConeIceCreamSetting"),
        std::string::npos)
        << all;
    EXPECT_NE(
        all.find(
            "coneIceCreamLevelDatas[2] id 3: the cream of the target picture \"TargetConeIceCream/bare\" "
            "needs a SpiralCream"),
        std::string::npos)
        << all;
    // Exactly three lines means the untouched rows add no problems.
    EXPECT_EQ(std::count(all.begin(), all.end(), '\n'), 3) << all;
}
} // namespace
