/*
 * Runs the game as a child process through RunGame and judges it from outside by its exit code,
 * its stderr text and the JSON dump it writes. A test creates a TempDir, writes its script or
 * broken input there, and points the save folder into the same place. Runs inside one test can
 * therefore see each other's saved state, so a test that needs a fresh start deletes the save
 * folder or names another. The exit codes told apart here are 0 for a finished run, 2 for refused
 * input and 1 for a missing display.
 */
#include "support/RunGame.h"

#include <gtest/gtest.h>

using namespace sweet::test;

TEST(Runner, ScriptedRunWritesTheDump)
{
    TempDir dir;
    // One JSON object per line, with t in seconds. The empty third line must be skipped, and the
    // last click aims at a button that cannot be clicked, which has to be logged without ending
    // the run.
    dir.Write("play.jsonl", "{\"t\": 0.1, \"do\": \"down\", \"x\": 0.5, \"y\": 0.5}\n"
                            "{\"t\": 0.3, \"do\": \"up\", \"x\": 0.25, \"y\": 0.5}\n"
                            "\n"
                            "{\"t\": 0.4, \"do\": \"click\", \"path\": \"Canvas/TestButton\"}\n"
                            "{\"t\": 0.5, \"do\": \"click\", \"path\": \"HiddenButton\"}\n");
    // The value of Name holds both separators: the first "=" ends the key and the first ":" after
    // it ends the type, so "a=b:c" must survive whole. The fixed --now keeps the clock from making
    // two runs differ.
    auto r = RunGame({"--headless", "--save-dir", (dir / "save").string(), "--scene", "TestScene", "--script",
                      (dir / "play.jsonl").string(), "--frames", "30", "--pref", "Coins=int:7", "--pref",
                      "Speed=float:0.25", "--pref", "Name=string:a=b:c", "--now", "2024-01-01 12:00:00",
                      "--dump", (dir / "out.json").string()},
                     dir / "out.json");
    ASSERT_EQ(r.exitCode, 0) << r.stderrText;
    const auto& d = r.dump;
    EXPECT_EQ(d["scene"], "TestScene");
    EXPECT_EQ(d["frame"], 30);
    // 30 frames of 1/30 s each make exactly one second of game time.
    EXPECT_DOUBLE_EQ(d["time"].get<double>(), 1.0);
    EXPECT_EQ(d["prefs"]["Coins"], 7);
    EXPECT_DOUBLE_EQ(d["prefs"]["Speed"].get<double>(), 0.25);
    EXPECT_EQ(d["prefs"]["Name"], "a=b:c");
    EXPECT_EQ(d["prefs"]["TestDowns"], 1);
    EXPECT_EQ(d["prefs"]["TestUps"], 1);
    // On the 750 x 1334 logical screen, x 0.25 is 187.5, written as 187, and y 0.5 is 667. A
    // position kept from the press at x 0.5 would read 375.
    EXPECT_EQ(d["prefs"]["TestLastUp"], "187,667") << "the release is read where the pointer was let go";
    EXPECT_EQ(d["prefs"]["TestClicks"], 1);
    auto errors = LogTexts(d, "error");
    // Exactly one error also proves that the click on Canvas/TestButton found its target.
    ASSERT_EQ(errors.size(), 1u);
    EXPECT_NE(errors[0].find("HiddenButton"), std::string::npos);

    // Same arguments (fresh save), same dump.
    std::filesystem::remove_all(dir / "save");
    auto again = RunGame({"--headless", "--save-dir", (dir / "save").string(), "--scene", "TestScene",
                          "--script", (dir / "play.jsonl").string(), "--frames", "30", "--pref",
                          "Coins=int:7", "--pref", "Speed=float:0.25", "--pref", "Name=string:a=b:c", "--now",
                          "2024-01-01 12:00:00", "--dump", (dir / "out.json").string()},
                         dir / "out.json");
    // The whole dump is compared, so any value taken from the wall clock or from an unrepeatable
    // random draw would fail here.
    EXPECT_EQ(again.dump, d);
}

// Table of refusals: the arguments of a case are added to a common start, and the program must
// exit with 2, explain itself in one line and create nothing on disk.
TEST(Runner, BadInputExitsWithTwoAndLeavesTheSaveFolderAlone)
{
    TempDir dir;
    dir.Write("bad.jsonl", "{\"t\": 0.1, \"do\": \"down\", \"x\": 0.5, \"y\": 0.5}\n{\"t\": \"soon\"}\n");
    dir.Write("unknown.jsonl", "{\"t\": 0, \"do\": \"jump\"}\n");
    // The misspelt key is deliberate; the message must quote it back as written.
    dir.Write("badkey.jsonl", "{\"t\": 0, \"do\": \"key\", \"key\": \"Escpae\"}\n");
    dir.Write("noindex.jsonl",
              "{\"t\": 0, \"do\": \"select\", \"path\": \"Language\", \"index\": \"one\"}\n");
    dir.Write("a-file", "not a folder");
    std::string save = (dir / "save").string();
    struct Case
    {
        std::vector<std::string> args;
        // A fragment to be found in stderr, not the full text.
        std::string message;
    };
    // The release fraction must be above 0 and at most 1. "nan" has its own case because
    // comparisons with NaN are false, so a plain range test could let it through. In the --at list
    // "2,,3" the empty piece is reported as ''. The last --now value has 19 characters, just like
    // a correct one, so checking the length would not catch it.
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
        {{"--script", (dir / "badkey.jsonl").string()}, "unknown key \"Escpae\""},
        {{"--script", (dir / "noindex.jsonl").string()}, "\"index\""},
        {{"--autoplay", "1", "--autoplay-release", "0"}, "--autoplay-release needs a fraction"},
        {{"--autoplay", "1", "--autoplay-release", "-0.5"}, "--autoplay-release needs a fraction"},
        {{"--autoplay", "1", "--autoplay-release", "1.01"}, "--autoplay-release needs a fraction"},
        {{"--autoplay", "1", "--autoplay-release", "half"}, "--autoplay-release needs a fraction"},
        {{"--autoplay", "1", "--autoplay-release", "nan"}, "--autoplay-release needs a fraction"},
        {{"--autoplay-release", "0.5"}, "goes with --autoplay"},
        {{"--screenshot", "s-%.png", "--at", "2,,3"}, "'' is not a number"},
        {{"--screenshot", "s-%.png", "--at", "2,soon"}, "'soon' is not a number"},
        {{"--screenshot", "s-%.png", "--at", "-1"}, "'-1' is not a number"},
        {{"--screenshot", "s.png", "--at", "2,6"}, "need % in the file name"},
        {{"--record", (dir / "rec.jsonl").string()}, "--record needs the window"},
        // Only a full date and time that exists is taken: no day rolled over, no part missing or extra.
        {{"--now", "2024-02-30 10:00:00"}, "--now"},
        {{"--now", "2023-02-29 10:00:00"}, "--now"},
        {{"--now", "2024-01-01"}, "--now"},
        {{"--now", "2024-01-01 10:00"}, "--now"},
        {{"--now", "2024-01-01 24:00:00"}, "--now"},
        {{"--now", "2024-01-01 10:00:00 UTC"}, "--now"},
        {{"--now", "2024-1-01 10:00:000"}, "--now"},
        {{"--save-dir", (dir / "a-file").string()}, "is a file"},
    };
    for (const Case& c : cases)
    {
        std::vector<std::string> args{"--headless", "--save-dir", save};
        // Case arguments come last so that a second --save-dir replaces the common one; the "is a
        // file" case depends on that.
        args.insert(args.end(), c.args.begin(), c.args.end());
        auto r = RunGame(args);
        SCOPED_TRACE(c.message);
        EXPECT_EQ(r.exitCode, 2);
        EXPECT_NE(r.stderrText.find(c.message), std::string::npos) << r.stderrText;
        EXPECT_EQ(std::count(r.stderrText.begin(), r.stderrText.end(), '\n'), 1) << "one line";
        // All cases share this folder, so once one of them creates it the later ones fail too.
        // Look at the first failing trace.
        EXPECT_FALSE(std::filesystem::exists(save));
    }
}

TEST(Runner, AnUnwritableRecordIsRefusedBeforeTheWindowOpens)
{
    // No --headless: the refusal comes before any window is asked for, so no display is needed.
    TempDir dir;
    auto r = RunGame(
        {"--save-dir", (dir / "save").string(), "--record", (dir / "no/such/folder/rec.jsonl").string()});
    // Without a display the window build exits with 1, so a 2 shows that the record path was
    // checked first.
    EXPECT_EQ(r.exitCode, 2);
    EXPECT_NE(r.stderrText.find("cannot write the record"), std::string::npos) << r.stderrText;
    EXPECT_EQ(std::count(r.stderrText.begin(), r.stderrText.end(), '\n'), 1) << r.stderrText;
    EXPECT_FALSE(std::filesystem::exists(dir / "save"));

    // Nor may it overwrite the script it would replay.
    dir.Write("play.jsonl", "{\"t\": 0.1, \"do\": \"key\", \"key\": \"Escape\"}\n");
    auto same = RunGame({"--save-dir", (dir / "save").string(), "--script", (dir / "play.jsonl").string(),
                         "--record", (dir / "play.jsonl").string()});
    EXPECT_EQ(same.exitCode, 2);
    EXPECT_NE(same.stderrText.find("would overwrite the --script file"), std::string::npos)
        << same.stderrText;
    // Opening the file for writing would already have emptied it, so reading the line back proves
    // the refusal came before that.
    std::ifstream kept(dir / "play.jsonl");
    std::string line;
    std::getline(kept, line);
    EXPECT_EQ(line, "{\"t\": 0.1, \"do\": \"key\", \"key\": \"Escape\"}");
    EXPECT_FALSE(std::filesystem::exists(dir / "save"));
}

TEST(Runner, ScriptKeysAndDropDownPicks)
{
    TempDir dir;
    // Keys by SDL name in any case; the probe lists the keys it saw pressed, in order.
    dir.Write("keys.jsonl", "{\"t\": 0.1, \"do\": \"key\", \"key\": \"escape\"}\n"
                            "{\"t\": 0.2, \"do\": \"key\", \"key\": \"F11\"}\n"
                            "{\"t\": 0.2, \"do\": \"key\", \"key\": \"Return\"}\n"
                            "# a comment line is skipped\n"
                            "{\"t\": 0.3, \"do\": \"key\", \"key\": \"Escape\"}\n");
    auto keys =
        RunGame({"--headless", "--save-dir", (dir / "save").string(), "--scene", "TestScene", "--script",
                 (dir / "keys.jsonl").string(), "--frames", "15", "--dump", (dir / "keys.json").string()},
                dir / "keys.json");
    ASSERT_EQ(keys.exitCode, 0) << keys.stderrText;
    // The lower-case "escape" comes back in SDL's spelling. F11 and Return share t 0.2, so their
    // order in the file decides, and neither may be lost.
    EXPECT_EQ(keys.dump["prefs"]["TestKeys"], "Escape,F11,Return,Escape");

    // The demo scene's language drop-down: a pick changes the shown option; a wrong index or a path with
    // no drop-down is one logged error each and the run goes on.
    dir.Write("pick.jsonl", "{\"t\": 0.2, \"do\": \"select\", \"path\": \"Language\", \"index\": 1}\n"
                            "{\"t\": 0.3, \"do\": \"select\", \"path\": \"Canvas/Language\", \"index\": 2}\n"
                            "{\"t\": 0.3, \"do\": \"select\", \"path\": \"Language\", \"index\": -1}\n"
                            "{\"t\": 0.4, \"do\": \"select\", \"path\": \"PlayButton\", \"index\": 0}\n");
    // Returns a readable placeholder when the label is absent, so the comparison fails with a
    // clear text instead of an exception.
    auto label = [](const nlohmann::json& d)
    {
        for (const auto& t : d["texts"])
            if (t["path"] == "Canvas/Language/Label") return t["text"].get<std::string>();
        return std::string("(not shown)");
    };
    // The pass without the script is the baseline: it shows English and no errors, so the change
    // in the second pass must come from the pick.
    for (bool isPicked : {false, true})
    {
        std::vector<std::string> args{"--headless", "--save-dir", (dir / "save2").string(),
                                      "--scene",    "Demo",       "--frames",
                                      "20",         "--dump",     (dir / "pick.json").string()};
        if (isPicked)
        {
            args.push_back("--script");
            args.push_back((dir / "pick.jsonl").string());
        }
        // Both passes use this folder; nothing saved by the first may reach the second.
        std::filesystem::remove_all(dir / "save2");
        auto r = RunGame(args, dir / "pick.json");
        ASSERT_EQ(r.exitCode, 0) << r.stderrText;
        EXPECT_EQ(r.dump["frame"], 20) << "the run goes on after the errors";
        auto errors = LogTexts(r.dump, "error");
        if (!isPicked)
        {
            EXPECT_EQ(label(r.dump), "English");
            EXPECT_TRUE(errors.empty());
            continue;
        }
        // Indexes count from 0, so 1 is the second of two options. The three failed picks that
        // follow must leave it selected.
        EXPECT_EQ(label(r.dump), "中文");
        ASSERT_EQ(errors.size(), 3u);
        // "Canvas/Language" reaches the same drop-down as the short name "Language": the complaint
        // is about the option, not the path.
        EXPECT_NE(errors[0].find("no option 2 (it has 2)"), std::string::npos) << errors[0];
        EXPECT_NE(errors[1].find("no option -1"), std::string::npos) << errors[1];
        EXPECT_NE(errors[2].find("PlayButton: no active drop-down"), std::string::npos) << errors[2];
    }
}

TEST(Runner, HelpAndVersion)
{
    // No --headless and no save folder are given: neither option may need a window.
    auto help = RunGame({"--help"});
    EXPECT_EQ(help.exitCode, 0);
    auto version = RunGame({"--version"});
    EXPECT_EQ(version.exitCode, 0);
}

// Counterpart of the refused dates above: a check that turned down every 29 February would pass
// that table but fail here. The time is the last second of the day.
TEST(Runner, ALeapDayIsAValidDate)
{
    TempDir dir;
    auto r = RunGame({"--headless", "--save-dir", (dir / "save").string(), "--scene", "TestScene", "--frames",
                      "1", "--now", "2024-02-29 23:59:59"});
    EXPECT_EQ(r.exitCode, 0) << r.stderrText;
}

TEST(Runner, WithoutADisplayTheWindowBuildSaysSoAndStops)
{
    TempDir dir;
    // No display at all, and SDL's drivers that would draw into memory where nobody sees it.
    for (const char* env :
         {"env -u DISPLAY -u WAYLAND_DISPLAY -u SDL_VIDEODRIVER ",
          "env -u DISPLAY -u WAYLAND_DISPLAY SDL_VIDEODRIVER=offscreen ", "env SDL_VIDEODRIVER=dummy "})
    {
        SCOPED_TRACE(env);
        // The environment is set in front of the command. The dummy case leaves DISPLAY alone, so
        // it must be refused even on a machine that has a screen.
        auto r = RunGame({"--save-dir", (dir / "save").string(), "--frames", "1"}, {}, env);
        EXPECT_EQ(r.exitCode, 1);
        // The full text is compared, so no further line may follow the message.
        EXPECT_EQ(r.stderrText, "sweetshop: cannot open a window (no display); use --headless\n");
    }
}

TEST(Runner, InfoLinesOnlyWhenVerboseWarningsAndErrorsAlways)
{
    TempDir dir;
    // t 0.4 is frame 12 of the 20, so the failing click happens well before the run ends.
    dir.Write("play.jsonl", "{\"t\": 0.4, \"do\": \"click\", \"path\": \"HiddenButton\"}\n");
    dir.Write("broken.json", "{\"levels\": [");
    std::vector<std::string> args{"--headless", "--save-dir", (dir / "save").string(),       "--scene",
                                  "TestScene",  "--script",   (dir / "play.jsonl").string(), "--frames",
                                  "20"};
    auto quiet = RunGame(args);
    EXPECT_EQ(quiet.exitCode, 0) << quiet.stderrText;
    EXPECT_NE(quiet.stderrText.find("[error] Script click HiddenButton"), std::string::npos)
        << quiet.stderrText;
    EXPECT_EQ(quiet.stderrText.find("[info]"), std::string::npos) << quiet.stderrText;

    // The same arguments are reused, so --verbose alone accounts for the info lines.
    args.push_back("--verbose");
    auto verbose = RunGame(args);
    EXPECT_EQ(verbose.exitCode, 0) << verbose.stderrText;
    EXPECT_NE(verbose.stderrText.find("[info]"), std::string::npos) << verbose.stderrText;

    // Game data that is not JSON: the run goes on, and says so on stderr.
    auto broken = RunGame({"--headless", "--save-dir", (dir / "save2").string(), "--game-data",
                           (dir / "broken.json").string(), "--frames", "20"});
    // A game data file that is missing is refused with exit code 2 in the table above. This one
    // can be opened and fails in its content, so it is reported as a logged error.
    EXPECT_NE(broken.stderrText.find("[error] The game data could not be read from"), std::string::npos)
        << broken.stderrText;
}

TEST(Runner, TheDataFolderComesFromBesideTheProgramOrFromSweetshopData)
{
    TempDir dir;
    // The build tree mirrors the installed layout: <build>/share/sweetshop beside <build>/app.
    std::string data = (std::filesystem::path(SWEET_BINARY_DIR) / "share" / "sweetshop").string();
    std::vector<std::string> args{"--headless", "--save-dir", (dir / "save").string(),
                                  "--scene",    "TestScene",  "--frames",
                                  "3",          "--dump",     (dir / "out.json").string()};
    // Starting in / rules out finding the data through the working directory; the save and dump
    // paths have to be absolute for this.
    auto fromData = RunGame(args, dir / "out.json", "cd / && SWEETSHOP_DATA=" + Quote(data) + " ");
    EXPECT_EQ(fromData.exitCode, 0) << fromData.stderrText;
    EXPECT_EQ(fromData.dump["scene"], "TestScene");

    auto missing = RunGame(args, {}, "SWEETSHOP_DATA=" + Quote((dir / "nothing").string()) + " ");
    // A wrong SWEETSHOP_DATA is an error in itself: the program must not fall back to the data
    // beside it, and the message names the folder that was asked for.
    EXPECT_EQ(missing.exitCode, 2);
    EXPECT_NE(missing.stderrText.find("no game data in " + (dir / "nothing").string()), std::string::npos)
        << missing.stderrText;
}
