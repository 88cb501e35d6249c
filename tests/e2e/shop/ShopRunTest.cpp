// The shop scene through the runner: captions in the language's words, the machine grids of a fresh
// install, pots chosen by pressing their icons, the way back to the level and the level's fallbacks for
// saved pots that name nothing.
#include "support/RunGame.h"

#include <algorithm>
#include <fstream>
#include <gtest/gtest.h>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

using nlohmann::json;
using sweet::test::LogTexts;
using sweet::test::RunGame;
using sweet::test::RunResult;
using sweet::test::TempDir;

namespace
{
// Expected captions are read from the same language file the source tree holds, so a reworded
// caption needs no change in the tests. A missing or malformed file makes json::parse throw, which
// fails the calling test.
json Words(const std::string& language)
{
    std::ifstream in(std::string(SWEET_SOURCE_DIR) + "/resources/data/languages/" + language + ".json");
    return json::parse(in);
}

/// "1," for every item unlocked from the start, and for the ids given; "0," for the rest.
std::string Flags(const std::vector<int>& alsoUnlocked)
{
    // The flags are positional: one per entry of unlockGoods, in file order, with a comma after
    // the last one too. An id that is not in the file sets no flag and raises no error.
    std::ifstream in(std::string(SWEET_SOURCE_DIR) + "/resources/data/game_data.json");
    json data = json::parse(in);
    std::string text;
    for (const json& g : data["unlockGoods"])
    {
        int id = g["id"];
        bool on = g["unlockOrder"] == 0 ||
                  std::find(alsoUnlocked.begin(), alsoUnlocked.end(), id) != alsoUnlocked.end();
        text += on ? "1," : "0,";
    }
    return text;
}

// Each test gets its own fixture and so its own temporary directory. Runs within one test share
// it, and Run does not clear the save directory between them.
class ShopRun : public ::testing::Test
{
protected:
    /// A run that opens the shop; script lines are clicks by name at the given times.
    RunResult Run(const std::vector<std::pair<float, std::string>>& clicks, float seconds,
                  const std::vector<std::string>& prefs = {}, const char* scene = "ShopScene")
    {
        // Each click becomes one JSON object on its own line, and dump() escapes the name. An
        // empty click list gives an empty script, so the scene just runs for the given time.
        std::string script;
        for (const auto& [t, name] : clicks)
            script += json{{"t", t}, {"do", "click"}, {"path", name}}.dump() + "\n";
        dir.Write("script.jsonl", script);
        // The same script, save and dump paths are used by every call, so a test must take what it
        // needs from one result before it relies on the files of the next run.
        std::vector<std::string> args{"--headless",
                                      "--save-dir",
                                      (dir / "save").string(),
                                      "--scene",
                                      scene,
                                      "--script",
                                      (dir / "script.jsonl").string(),
                                      "--seconds",
                                      std::to_string(seconds),
                                      "--dump",
                                      (dir / "out.json").string()};
        // Each entry has the form Name=type:value and needs its own --pref in front of it.
        for (const std::string& p : prefs)
            args.insert(args.end(), {"--pref", p});
        RunResult r = RunGame(args, dir / "out.json");
        // These checks are non-fatal because gtest's ASSERT macros return without a value, which a
        // function returning RunResult can't do. The result goes back to the test even after a
        // failure.
        EXPECT_EQ(r.exitCode, 0) << r.stderrText;
        EXPECT_TRUE(r.dump.is_object()) << "no dump written";
        return r;
    }
    static int CountText(const json& dump, const std::string& text)
    {
        // Only a text equal to the whole string counts, not one that contains it; each comparison
        // adds 0 or 1.
        int n = 0;
        for (const json& t : dump["texts"])
            n += t["text"] == text;
        return n;
    }
    TempDir dir;
};

TEST_F(ShopRun, CaptionsShowInTheLanguagesWords)
{
    for (const char* language : {"en", "cn"})
    {
        SCOPED_TRACE(language);
        json words = Words(language);
        // No click is made here, so the dump shows the page the shop opens with.
        RunResult first = Run({}, 1.0, {std::string("Language=string:") + language});
        for (const char* key : {"FLAVOR", "POPSICLE", "TAIYAKI CRUST", "TAIYAKI STUFFING"})
            EXPECT_GE(CountText(first.dump, words[key]), 1) << key;
        EXPECT_EQ(CountText(first.dump, words["CYCLONE"]), 0) << "the machines' page is not shown yet";

        // The click at 0.5 s leaves half a second for the machines' page to appear before the dump
        // at 1 s. The language is passed again so that this run doesn't depend on what the first
        // one saved.
        RunResult machines = Run({{0.5f, "MouldButton"}}, 1.0, {std::string("Language=string:") + language});
        EXPECT_GE(CountText(machines.dump, words["MOULD"]), 1);
        EXPECT_EQ(CountText(machines.dump, words["CYCLONE"]), 1);
        // Three matches the machine grids, which each have one selected pot.
        EXPECT_EQ(CountText(machines.dump, words["USING"]), 3);
        EXPECT_EQ(machines.dump["shop"]["panel"], 2);
    }
}

TEST_F(ShopRun, AFreshInstallShowsTheStartingPotsSelectedAndTheRestLocked)
{
    RunResult r = Run({{0.5f, "MouldButton"}}, 1.0);
    // If the key were missing, operator[] on the non-const dump would give a null value of size 0,
    // and the size check below would stop the test.
    const json& grids = r.dump["shop"]["grids"];
    ASSERT_EQ(grids.size(), 8u);
    // Grids 5 to 7 are the machines' grids: 5 holds the popsicle pots and 6 the taiyaki pans, as
    // the "using" paths in these tests show.
    for (size_t g = 5; g < 8; ++g)
    {
        SCOPED_TRACE(grids[g]["type"].get<std::string>());
        const json& cells = grids[g]["cells"];
        ASSERT_FALSE(cells.empty());
        // Cells come in full rows of three, so a grid with fewer pots is padded up to the next
        // multiple of three.
        EXPECT_EQ(cells.size() % 3, 0u);
        // One starting pot (pot 0), selected; the padding shows the locked picture.
        EXPECT_EQ(cells[0]["picture"], "ShopPrefab/bg_2_selection");
        EXPECT_NE(cells[0]["icon"].get<std::string>().back(), 'x');
        EXPECT_EQ(cells[0]["icon"].get<std::string>().back(), '0');
        // Locked pots and padding look alike here: the locked picture and no icon.
        for (size_t k = 1; k < cells.size(); ++k)
        {
            EXPECT_EQ(cells[k]["picture"], "ShopPrefab/bg_2_locking") << "cell " << k;
            EXPECT_EQ(cells[k]["icon"], "") << "cell " << k;
        }
    }
    EXPECT_EQ(r.dump["shop"]["using"]["TaiyakiPot"], grids[6]["path"].get<std::string>() + "/SpriteBG")
        << "pan 0 is marked although nothing is saved yet";
    EXPECT_FALSE(r.dump["prefs"].contains("Taiyaki_Pot"));
}

TEST_F(ShopRun, PressingAnUnlockedPanAndPotSavesThem)
{
    // Copper Pan (item 35, pan 1) and Pink Freezer (item 25, pot 1) unlocked.
    RunResult r = Run({{0.5f, "MouldButton"}, {0.7f, "taiyaki_pot_1"}, {0.9f, "popsicle_pot_1"}}, 1.2,
                      {"IsUnlock=string:" + Flags({25, 35})});
    // The pan is saved as a string built on its number, the popsicle pot as a plain integer. The
    // cyclone pot was never pressed, so its key must stay absent: a press saves its own kind only.
    EXPECT_EQ(r.dump["prefs"]["Taiyaki_Pot"], "1_kaoguo");
    EXPECT_EQ(r.dump["prefs"]["Popsicle_Pot"], 1);
    EXPECT_FALSE(r.dump["prefs"].contains("CyclonePot"));
    const json& grids = r.dump["shop"]["grids"];
    // The selection has to move, not spread: cell 1 gains the selected picture and cell 0 drops
    // back to the normal one.
    EXPECT_EQ(grids[5]["cells"][1]["picture"], "ShopPrefab/bg_2_selection");
    EXPECT_EQ(grids[5]["cells"][0]["picture"], "ShopPrefab/bg_2_nor");
    EXPECT_EQ(r.dump["shop"]["using"]["PopsiclePot"], grids[5]["path"].get<std::string>() + "/SpriteBG");
}

TEST_F(ShopRun, TheReturnButtonReplaysTheLevelWithTheChosenMachines)
{
    // Every pot is pressed after the page opens at 0.5 s and before the return at 1.5 s. The
    // remaining 1.5 s cover the scene change and the level's 0.6 s opening.
    RunResult r = Run({{0.5f, "MouldButton"},
                       {0.7f, "popsicle_pot_1"},
                       {0.9f, "cyclone_pot_2"},
                       {1.1f, "taiyaki_pot_3"},
                       {1.5f, "returnButton"}},
                      3.0, {"IsUnlock=string:" + Flags({25, 49, 56})});
    EXPECT_EQ(r.dump["scene"], "IndexScene");
    bool isClicked = false;
    for (const json& s : r.dump["sounds"])
        isClicked = isClicked || s["clip"] == "buttonClick";
    EXPECT_TRUE(isClicked);
    // The level opens as a replay: 0.6 s after its load, with GameReset cleared there.
    const json& phases = r.dump["phases"];
    // Each entry of phases is a pair of frame number and phase name, so the difference of two
    // first elements is a duration in frames.
    ASSERT_GE(phases.size(), 2u);
    EXPECT_EQ(phases[0][1], "Prepare");
    EXPECT_EQ(phases[1][1], "StartOpenMould");
    int frames = phases[1][0].get<int>() - phases[0][0].get<int>();
    EXPECT_NEAR(frames, 18, 2) << "0.6 s at 30 frames a second";
    EXPECT_EQ(r.dump["prefs"]["GameReset"], 0);
    const json& pots = r.dump["pots"];
    // The level must use what the shop saved: pot 1, pot 2, and pan 3 as a texture path under
    // "Pot/".
    EXPECT_EQ(pots["popsicle"], json::array({1, 1}));
    EXPECT_EQ(pots["cyclone"], 2);
    EXPECT_EQ(pots["pan"], "Pot/3_kaoguo");
}

TEST_F(ShopRun, SavedPotsThatNameNothingOpenTheLevelWithTheStandardMachines)
{
    // One set of saved prefs with the error texts the level must log for it.
    struct Case
    {
        std::vector<std::string> prefs;
        std::vector<std::string> logged;
    };
    // The two cases swap 99 and -1 between the integer prefs, so each is tried both above and
    // below its range.
    const Case cases[] = {
        {{"Popsicle_Pot=int:99", "CyclonePot=int:-1", "Taiyaki_Pot=string:"},
         {"Saved Popsicle_Pot 99 names no machine", "Saved CyclonePot -1 names no machine"}},
        {{"Popsicle_Pot=int:-1", "CyclonePot=int:99", "Taiyaki_Pot=string:zz"},
         {"Saved Popsicle_Pot -1 names no machine", "Saved CyclonePot 99 names no machine",
          "Saved Taiyaki_Pot \"zz\" has no texture"}},
    };
    for (const Case& c : cases)
    {
        // Starting in IndexScene skips the shop, so the level itself has to deal with the bad
        // values.
        RunResult r = Run({}, 5.0, c.prefs, "IndexScene");
        EXPECT_EQ(r.dump["phase"], "StartOpenMould") << "the level opens";
        EXPECT_EQ(r.dump["pots"]["popsicle"], json::array({0, 0}));
        EXPECT_EQ(r.dump["pots"]["cyclone"], 0);
        EXPECT_EQ(r.dump["pots"]["pan"], "Pot/0_kaoguo");
        std::vector<std::string> errors = LogTexts(r.dump, "error");
        // The search is for a substring in any logged error, so neither the order of the messages
        // nor extra text around them matters.
        for (const std::string& expected : c.logged)
            EXPECT_TRUE(std::any_of(errors.begin(), errors.end(),
                                    [&](const std::string& e)
                                    { return e.find(expected) != std::string::npos; }))
                << expected;
    }
}
} // namespace

namespace
{
// The built-in player chooses a pot in the shop before the first tap of the level after it was unlocked,
// and plays that level as the replay the shop opens.
TEST(ShopAutoplay, APotUnlockedOnTheWayIsChosenInTheShopBeforeTheNextLevel)
{
    TempDir dir;
    std::ifstream in(std::string(SWEET_SOURCE_DIR) + "/resources/data/game_data.json");
    json data = json::parse(in);
    // The Pink Freezer (item 25) comes first in the queue, after one level, with no advertisement.
    for (json& g : data["unlockGoods"])
        if (g["id"] == 25)
            g["unlockOrder"] = 1, g["levelNum"] = 1, g["ad"] = 0;
        else if (g["unlockOrder"] == 1)
            g["unlockOrder"] = 9;
    // Item 25 is now the only good with unlockOrder 1, because the others that had 1 were moved to
    // 9. Goods with order 0 stay unlocked from the start.
    dir.Write("game_data.json", data.dump());
    RunResult r =
        RunGame({"--headless", "--save-dir", (dir / "save").string(), "--game-data",
                 (dir / "game_data.json").string(), "--autoplay", "3", "--dump", (dir / "out.json").string()},
                dir / "out.json");
    ASSERT_EQ(r.exitCode, 0) << r.stderrText;
    const json& visits = r.dump["autoplayShop"];
    // Exactly one visit: later levels must not send the player back to the shop for a pot already
    // chosen.
    ASSERT_EQ(visits.size(), 1u) << visits.dump();
    // The pot is unlocked after level 1, so the visit belongs to level 2.
    EXPECT_EQ(visits[0]["level"], 2);
    EXPECT_EQ(visits[0]["pot"], "popsicle_pot_1");
    EXPECT_EQ(visits[0]["pressed"], true);
    EXPECT_EQ(visits[0]["Popsicle_Pot"], 1);
    // Three levels played, the second after the shop as its replay; the last one shows the chosen pot.
    ASSERT_EQ(r.dump["autoplay"].size(), 3u);
    EXPECT_EQ(r.dump["autoplay"][1]["recipe"], 2);
    // Three levels played from level 1 leave the counter at 4.
    EXPECT_EQ(r.dump["prefs"]["GameLevel"], 4);
    EXPECT_EQ(r.dump["prefs"]["Popsicle_Pot"], 1);
    EXPECT_EQ(r.dump["pots"]["popsicle"], json::array({1, 1}));
    EXPECT_TRUE(LogTexts(r.dump, "error").empty());
}
} // namespace
