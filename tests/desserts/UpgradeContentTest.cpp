// Every scene-upgrade step finds its pieces' templates and its materials.
#include "desserts/UpgradeContent.h"

#include "data/DataManager.h"
#include "engine/resources/Resources.h"

#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

namespace
{
// Turns a JSON document into GameData and joins each problem upgrades::CheckContent finds into one
// line per problem, so an empty string means none was found. The tests load the shipped
// game_data.json, change its upgradeScene rows in memory and search that text for the expected
// lines. A failed parse also gives an empty string, but by then the EXPECT_NE has failed the test.
// The resource search paths outlive the call that sets them, so each test sets its own before
// checking.
std::string Check(const nlohmann::json& data)
{
    ContentReport report;
    report.isLogging = false;
    std::shared_ptr<GameData> gd = DataManager::Parse<GameData>(data.dump(), report);
    EXPECT_NE(gd, nullptr);
    if (!gd) return "";
    gd->Init();
    std::string all;
    for (const ContentProblem& p : upgrades::CheckContent(*gd))
        all += p.ToString() + "\n";
    return all;
}

TEST(UpgradeContent, ShippedStepsResolveAndMissingPiecesOrMaterialsAreNamed)
{
    engine::Resources::SetSearchPaths({std::filesystem::path(SWEET_SOURCE_DIR) / "resources",
                                       std::filesystem::path(SWEET_BINARY_DIR) / "generated"});
    std::ifstream in(std::string(SWEET_SOURCE_DIR) + "/resources/data/game_data.json");
    nlohmann::json data = nlohmann::json::parse(in);
    EXPECT_EQ(Check(data), "");
    // Rows count from 0 and ids from 1, so row 2 is reported as "upgradeScene[2] id 3".
    data["upgradeScene"][2]["itemNames"][0] = "lamp_golden";
    // The colon separates two material names; only the second is to be reported as missing.
    data["upgradeScene"][3]["itemMaterials"][1] = "glass_clear:candy_swirl";
    const std::string all = Check(data);
    EXPECT_NE(
        all.find("upgradeScene[2] id 3: the piece template \"EnvironmentPrefabs/upgradeItems/lamp_golden\" "
                 "is missing"),
        std::string::npos)
        << all;
    EXPECT_NE(all.find("upgradeScene[3] id 4: the material \"Materials/candy_swirl\" is missing"),
              std::string::npos)
        << all;
    // The closing quote matches the end of a reported path, so this fails if the first name of the
    // pair is reported too.
    EXPECT_EQ(all.find("glass_clear\""), std::string::npos) << all;
}

TEST(UpgradeContent, ThePriceButtonAndTheFreePicturesAreNeededOnlyWithSteps)
{
    // A search path without the interface: the button and the free pictures are not found.
    engine::Resources::SetSearchPaths({std::filesystem::path(SWEET_SOURCE_DIR) / "tests" / "desserts"});
    std::ifstream in(std::string(SWEET_SOURCE_DIR) + "/resources/data/game_data.json");
    nlohmann::json data = nlohmann::json::parse(in);
    const std::string all = Check(data);
    for (const char* missing :
         {"\"Prefab/UpgradeBtn\" is missing", "\"UISprites/btn_upgrade_free_en\" is missing",
          "\"UISprites/btn_upgrade_free_cn\" is missing"})
        EXPECT_NE(all.find(missing), std::string::npos) << missing << "\n" << all;
    // The search path is unchanged, so only the absence of steps can make the same missing button
    // and pictures go unreported.
    data["upgradeScene"] = nlohmann::json::array();
    EXPECT_EQ(Check(data), "");
    engine::Resources::SetSearchPaths({std::filesystem::path(SWEET_SOURCE_DIR) / "resources",
                                       std::filesystem::path(SWEET_BINARY_DIR) / "generated"});
}
} // namespace
