/*
 * Starts the runner with command-line arguments and judges it by its exit code, its stderr text
 * and the JSON dump. A scripted run is compared with expected values and then repeated to show
 * that equal input gives an equal dump. Bad arguments must be refused with code 2 before the save
 * folder is created, while help and version must end with 0. The tests that need files write them
 * to a temporary folder of their own, and the save folder lies inside it.
 */
#include "support/RunGame.h"

#include <gtest/gtest.h>

using namespace sweet::test;

TEST(Runner, ScriptedRunWritesTheDump)
{
    TempDir dir;
    // The pointer goes down and comes up at different places, so the release position can be told
    // from the press. The empty line must be skipped, and the last click, on a button that can't
    // be clicked, must only log an error and leave the exit code at 0.
    dir.Write("play.jsonl", "{\"t\": 0.1, \"do\": \"down\", \"x\": 0.5, \"y\": 0.5}\n"
                            "{\"t\": 0.3, \"do\": \"up\", \"x\": 0.25, \"y\": 0.5}\n"
                            "\n"
                            "{\"t\": 0.4, \"do\": \"click\", \"path\": \"Canvas/TestButton\"}\n"
                            "{\"t\": 0.5, \"do\": \"click\", \"path\": \"HiddenButton\"}\n");
    auto r = RunGame({"--headless", "--save-dir", (dir / "save").string(), "--scene", "TestScene", "--script",
                      (dir / "play.jsonl").string(), "--frames", "30", "--pref", "Coins=int:7", "--pref",
                      "Speed=float:0.25", "--pref", "Name=string:a=b:c", "--now", "2024-01-01 12:00:00",
                      "--dump", (dir / "out.json").string()},
                     dir / "out.json");
    ASSERT_EQ(r.exitCode, 0) << r.stderrText;
    const auto& d = r.dump;
    EXPECT_EQ(d["scene"], "TestScene");
    EXPECT_EQ(d["frame"], 30);
    // 30 frames make 1.0 s, so a headless frame lasts 1/30 s.
    EXPECT_DOUBLE_EQ(d["time"].get<double>(), 1.0);
    EXPECT_EQ(d["prefs"]["Coins"], 7);
    EXPECT_DOUBLE_EQ(d["prefs"]["Speed"].get<double>(), 0.25);
    // Only the first "=" and the first ":" after it separate key, type and value; later ones
    // belong to the value.
    EXPECT_EQ(d["prefs"]["Name"], "a=b:c");
    EXPECT_EQ(d["prefs"]["TestDowns"], 1);
    EXPECT_EQ(d["prefs"]["TestUps"], 1);
    // On the 750 x 1334 screen 0.25 across is 187.5, written as 187, and 0.5 down is 667.
    EXPECT_EQ(d["prefs"]["TestLastUp"], "187,667") << "the release is read where the pointer was let go";
    EXPECT_EQ(d["prefs"]["TestClicks"], 1);
    auto errors = LogTexts(d, "error");
    ASSERT_EQ(errors.size(), 1u);
    EXPECT_NE(errors[0].find("HiddenButton"), std::string::npos);

    // Same arguments (fresh save), same dump.
    std::filesystem::remove_all(dir / "save");
    // The old save had to go first, or its prefs could leak into this run. The fixed --now keeps
    // the real clock out of the dump.
    auto again = RunGame({"--headless", "--save-dir", (dir / "save").string(), "--scene", "TestScene",
                          "--script", (dir / "play.jsonl").string(), "--frames", "30", "--pref",
                          "Coins=int:7", "--pref", "Speed=float:0.25", "--pref", "Name=string:a=b:c", "--now",
                          "2024-01-01 12:00:00", "--dump", (dir / "out.json").string()},
                         dir / "out.json");
    EXPECT_EQ(again.dump, d);
}

TEST(Runner, BadInputExitsWithTwoAndLeavesTheSaveFolderAlone)
{
    TempDir dir;
    dir.Write("bad.jsonl", "{\"t\": 0.1, \"do\": \"down\", \"x\": 0.5, \"y\": 0.5}\n{\"t\": \"soon\"}\n");
    dir.Write("unknown.jsonl", "{\"t\": 0, \"do\": \"jump\"}\n");
    std::string save = (dir / "save").string();
    struct Case
    {
        std::vector<std::string> args;
        std::string message;
    };
    const Case cases[] = {
        {{"--pref", "Coins"}, "KEY=TYPE:VALUE"},
        {{"--pref", "Coins=int:seven"}, "not a 32-bit integer"},
        {{"--pref", "Coins=double:1"}, "unknown type"},
        {{"--frames", "-3"}, "--frames"},
        {{"--frames", "3", "--seconds", "1"}, "cannot be used together"},
        {{"--script", (dir / "missing.jsonl").string()}, "cannot read script"},
        {{"--script", (dir / "bad.jsonl").string()}, "bad.jsonl:2"},
        {{"--script", (dir / "unknown.jsonl").string()}, "unknown action"},
        {{"--game-data", (dir / "nothing.json").string()}, "cannot read game data"},
        {{"--scene", "NoSuchScene"}, "unknown scene"},
        {{"--bogus"}, "unknown option"},
    };
    for (const Case& c : cases)
    {
        std::vector<std::string> args{"--headless", "--save-dir", save};
        args.insert(args.end(), c.args.begin(), c.args.end());
        auto r = RunGame(args);
        SCOPED_TRACE(c.message);
        EXPECT_EQ(r.exitCode, 2);
        EXPECT_NE(r.stderrText.find(c.message), std::string::npos) << r.stderrText;
        // A single newline means the message stands alone, with no usage text after it.
        EXPECT_EQ(std::count(r.stderrText.begin(), r.stderrText.end(), '\n'), 1) << "one line";
        // All cases share this path, so a folder created by one would fail the later ones as well.
        EXPECT_FALSE(std::filesystem::exists(save));
    }
}

TEST(Runner, HelpAndVersion)
{
    auto help = RunGame({"--help"});
    EXPECT_EQ(help.exitCode, 0);
    auto version = RunGame({"--version"});
    EXPECT_EQ(version.exitCode, 0);
}
