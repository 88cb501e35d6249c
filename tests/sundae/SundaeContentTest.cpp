// The sundae's stage content: the shipped resources resolve, and each kind of fault in a template, the
// scene or the game data is reported where it is.
#include "sundae/SundaeContent.h"

#include "data/DataManager.h"
#include "engine/resources/Resources.h"
#include "support/RunGame.h"

#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

namespace
{
using nlohmann::json;

const std::filesystem::path kResources = std::filesystem::path(SWEET_SOURCE_DIR) / "resources";

// Parsing throws on a missing file too, since a stream that failed to open reads as empty input;
// the test then fails here and not later on an empty document.
json ReadJson(const std::filesystem::path& file)
{
    std::ifstream in(file);
    return json::parse(in);
}

class SundaeContentTest : public ::testing::Test
{
protected:
    // Every test starts from a fresh copy of the game data, so a test may edit `data` freely; the
    // shipped file is only read.
    void SetUp() override { data = ReadJson(kResources / "data" / "game_data.json"); }
    // The search paths are static state that outlives the fixture, so they are cleared before
    // another test can look in this one's folder.
    void TearDown() override { engine::Resources::SetSearchPaths({}); }

    /// A shipped resource, changed, put in the folder searched first.
    void Override(const std::string& path, const std::function<void(json&)>& change)
    {
        // The change is applied to the shipped file and not to an earlier override, so a second
        // call for the same path would drop the first change. All edits to one resource belong in
        // one call.
        json j = ReadJson(kResources / (path + ".json"));
        change(j);
        std::filesystem::create_directories((dir.path / path).parent_path());
        std::ofstream(dir.path / (path + ".json")) << j.dump();
    }
    // Runs the edited data through the real parse, Init and content check, and joins the problems
    // one per line. An empty result means no problem, but it is also what a failed parse returns;
    // the EXPECT_NE has marked the test failed by then.
    std::string Check() const
    {
        // The override folder comes first, so a file written there hides the shipped one of the
        // same path.
        engine::Resources::SetSearchPaths(
            {dir.path, kResources, std::filesystem::path(SWEET_BINARY_DIR) / "generated"});
        ContentReport report;
        report.isLogging = false;
        std::shared_ptr<GameData> gd = DataManager::Parse<GameData>(data.dump(), report);
        EXPECT_NE(gd, nullptr);
        if (!gd) return {};
        gd->Init();
        std::string all;
        for (const ContentProblem& p : sundae::CheckContent(*gd))
            all += p.ToString() + "\n";
        return all;
    }
    // Looks through the direct children only and returns a reference, so the caller edits the tree
    // in place. With no match it records a failure and hands back the parent, since a reference
    // has to name something.
    static json& Named(json& parent, const std::string& name)
    {
        for (json& c : parent["children"])
            if (c["name"] == name) return c;
        ADD_FAILURE() << "no child " << name;
        return parent;
    }
    json data;
    sweet::test::TempDir dir;
};

TEST_F(SundaeContentTest, ShippedContentResolves)
{
    EXPECT_EQ(Check(), "");
}

// Rows 0 to 3 each get a fault of their own and row 4 stays as shipped, so a message under the
// wrong row shows up.
TEST_F(SundaeContentTest, FaultsInTemplatesAndDataAreReportedWhereTheyAre)
{
    // A topping number past the mixed sundae's toppings, and a bottle of no template.
    data["mcSeasonings"][0]["seasonModelName"] = "Seasoning40";
    data["mcSeasonings"][1]["seasoningBottleName"] = "99";
    const std::string bottle =
        "McSeasoningBottle/" + data["mcSeasonings"][2]["seasoningBottleName"].get<std::string>();
    // Emptying the components takes away the collider and the nozzle together, so this single edit
    // has to give two separate messages for row 2.
    Override(bottle, [](json& j) { j["root"]["components"] = json::array(); });
    const std::string grain =
        "McSeasoningPrefab/" + data["mcSeasonings"][3]["seasonModelName"].get<std::string>();
    Override(grain, [](json& j) { j["root"]["layer"] = 0; });
    const std::string all = Check();
    EXPECT_NE(all.find("mcSeasonings[0] id 1: McFlurry/1 has no topping 40 for \"Seasoning40\""),
              std::string::npos)
        << all;
    EXPECT_NE(all.find("mcSeasonings[1] id 2: the bottle template \"McSeasoningBottle/99\" is missing"),
              std::string::npos)
        << all;
    EXPECT_NE(all.find("mcSeasonings[2] id 3: the bottle \"" + bottle + "\" has no collider to take the tap"),
              std::string::npos)
        << all;
    EXPECT_NE(all.find("mcSeasonings[2] id 3: the bottle \"" + bottle + "\" has no nozzle point"),
              std::string::npos)
        << all;
    EXPECT_NE(
        all.find("mcSeasonings[3] id 4: the grains of \"" + grain + "\" are not on the McSeasoning layer"),
        std::string::npos)
        << all;
    EXPECT_EQ(all.find("mcSeasonings[4]"), std::string::npos) << all;
}

TEST_F(SundaeContentTest, ACupWithoutItsPointsOrRimIsReported)
{
    // Both cups are changed in one call because they live in the same scene file. The McCup
    // reference names an absent object while the cone's field is erased altogether; both must be
    // reported as naming no object.
    Override("ScenePrefab/GameScene",
             [](json& j)
             {
                 json& cup = Named(j["root"], "McCup");
                 for (json& c : cup["components"])
                     if (c["type"] == "McCupSetting") c["spoonPos"] = {{"ref", "McCup/Nowhere"}};
                 cup["children"][0]["components"] = json::array();
                 json& cone = Named(j["root"], "ConeIceCreamContainer");
                 for (json& c : cone["components"])
                     if (c["type"] == "McCupSetting") c.erase("starFx");
             });
    Override("McFlurry/1", [](json& j) { j["root"]["children"] = json::array(); });
    const std::string all = Check();
    EXPECT_NE(all.find("ScenePrefab/GameScene McCup: McCupSetting.spoonPos names no object of the scene"),
              std::string::npos)
        << all;
    EXPECT_NE(all.find("ScenePrefab/GameScene McCup: the first child has no rim mesh"), std::string::npos)
        << all;
    EXPECT_NE(all.find("ScenePrefab/GameScene ConeIceCreamContainer: McCupSetting.starFx names no object"),
              std::string::npos)
        << all;
    EXPECT_NE(all.find("McFlurry/1 has no topping 1 for"), std::string::npos) << all;
    // The cone's spoonPos was left alone, so the McCup fault must not be repeated under the cone.
    EXPECT_EQ(all.find("ConeIceCreamContainer: McCupSetting.spoonPos"), std::string::npos) << all;
}
} // namespace
