// Every pot of the game data has its machine in the level, its pan texture and its shop pictures.
#include "desserts/PotContent.h"

#include "data/DataManager.h"
#include "engine/resources/Resources.h"

#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

namespace
{
class PotContentTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        engine::Resources::SetSearchPaths({std::filesystem::path(SWEET_SOURCE_DIR) / "resources",
                                           std::filesystem::path(SWEET_BINARY_DIR) / "generated"});
        std::ifstream in(std::string(SWEET_SOURCE_DIR) + "/resources/data/game_data.json");
        data = nlohmann::json::parse(in);
    }
    std::string Check() const
    {
        ContentReport report;
        report.isLogging = false;
        std::shared_ptr<GameData> gd = DataManager::Parse<GameData>(data.dump(), report);
        EXPECT_NE(gd, nullptr);
        if (!gd) return "";
        gd->Init();
        std::string all;
        for (const ContentProblem& p : pots::CheckContent(*gd))
            all += p.ToString() + "\n";
        return all;
    }
    nlohmann::json data;
};

TEST_F(PotContentTest, ShippedPotsAllHaveTheirContent)
{
    EXPECT_EQ(Check(), "");
}

// A sixth pot of each kind, shipped without content: each missing piece is named on the pot's row.
TEST_F(PotContentTest, APotWithoutContentIsReportedByRow)
{
    data["popsiclePot"].push_back({{"id", 5}, {"type", "PopsiclePot"}, {"iconName", "popsicle_pot_5"}});
    data["cyclonePot"].push_back({{"id", 5}, {"type", "CyclonePot"}, {"iconName", "cyclone_pot_5"}});
    data["taiyakiPot"].push_back({{"id", 5}, {"type", "TaiyakiPot"}, {"iconName", "taiyaki_pot_5"}});
    const std::string all = Check();
    for (const char* expected :
         {"popsiclePot[5] id 5: GameScene/MouldShakePos/Mould/Bottom/PopsiclePotParts1 has no machine 5",
          "popsiclePot[5] id 5: GameScene/MouldShakePos/Mould/Lid/PopsiclePotParts2 has no machine 5",
          "cyclonePot[5] id 5: GameScene/McEmitterMachine/CyclonePotParts has no machine 5",
          "taiyakiPot[5] id 5: the pan texture \"Pot/5_kaoguo\" is missing",
          "popsiclePot[5] id 5: the shop picture \"UnlockPrefab/Pot/popsicle_pot_5\" is missing",
          "taiyakiPot[5] id 5: the shop picture \"UnlockPrefab/Pot/taiyaki_pot_5_lock\" is missing"})
        EXPECT_NE(all.find(expected), std::string::npos) << expected << "\n" << all;
    // The pots that do have content are not reported.
    EXPECT_EQ(all.find("id 4"), std::string::npos) << all;
}
} // namespace
