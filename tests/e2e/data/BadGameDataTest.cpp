#include "support/RunGame.h"

#include <gtest/gtest.h>

using namespace sweet::test;

// A broken game data file is reported with its name and the place of the fault, and the level does not
// start on half-read data; nothing crashes and the save keeps the player's progress.
TEST(BadGameData, LevelSaysItCannotStartAndKeepsTheSave)
{
    TempDir dir;
    dir.Write("broken.json", "{\"globalLevelData\": [\n  {\"id\": 1,\n  \"levelDatasId\": }\n");
    auto r = RunGame({"--headless", "--save-dir", (dir / "save").string(), "--now", "2024-01-01 12:00:00",
                      "--game-data", (dir / "broken.json").string(), "--pref", "GameLevel=int:7", "--pref",
                      "GameCoin=int:120", "--seconds", "6", "--dump", (dir / "out.json").string()},
                     dir / "out.json");
    ASSERT_EQ(r.exitCode, 0) << r.stderrText;
    EXPECT_EQ(r.dump["scene"], "IndexScene");
    EXPECT_EQ(r.dump["phase"], "Prepare");
    bool named = false, cannotStart = false;
    for (const std::string& e : LogTexts(r.dump, "error"))
    {
        if (e.find("broken.json") != std::string::npos && e.find("line 3") != std::string::npos) named = true;
        if (e.find("does not start") != std::string::npos) cannotStart = true;
    }
    EXPECT_TRUE(named) << r.dump["log"].dump(1);
    EXPECT_TRUE(cannotStart);
    ASSERT_TRUE(r.dump.contains("notices"));
    ASSERT_FALSE(r.dump["notices"].empty());
    EXPECT_EQ(r.dump["notices"][0]["text"], "This level cannot start: the game data could not be read.");
    EXPECT_EQ(r.dump["prefs"]["GameLevel"], 7);
    EXPECT_EQ(r.dump["prefs"]["GameCoin"], 120);
}
