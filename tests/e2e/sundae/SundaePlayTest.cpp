// Sundae levels played through the runner with a game data file of sundae levels: the pour's holds, the
// bottle's flight and the shaking, the to-shake button, the stirring that adds up over presses, and a
// second sundae in the same run after a retry.
#include "support/RunGame.h"

#include <cmath>
#include <cstdio>
#include <fstream>
#include <functional>
#include <gtest/gtest.h>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

using nlohmann::json;
using sweet::test::RunGame;
using sweet::test::TempDir;

namespace
{
// Length of one frame in seconds at 30 frames a second; frame counts and times are converted
// through it.
constexpr double kFrame = 1.0 / 30.0;

/// A run of the game over the sundae levels, replayed from the start to each time asked.
class SundaeRun
{
public:
    // The shipped data is edited so that the first level is a sundae with the given recipe and the
    // advertisements' master switch is 0. The edit callback runs last, so it can override these
    // values too; an empty one is skipped.
    explicit SundaeRun(int recipe, const std::function<void(json&)>& edit = {})
    {
        std::ifstream in(std::string(SWEET_SOURCE_DIR) + "/resources/data/game_data.json");
        json d = json::parse(in);
        d["globalLevelDatas"][0]["type"] = 2;
        d["globalLevelDatas"][0]["levelDatasId"] = recipe;
        d["adsConfig"]["masterSwitch"] = 0;
        if (edit) edit(d);
        // The temporary stream closes at the end of the statement, so the file is complete before
        // a run reads it.
        std::ofstream(dir / "sundae_levels.json") << d.dump();
    }

    // Every call starts a fresh game with an empty save directory and plays the whole script so
    // far up to t. Looking at a moment therefore never disturbs the run, and tests may ask for
    // times in any order, but each look costs a full replay.
    json At(double t) const
    {
        std::ofstream(dir / "script.jsonl") << script;
        // The error code overloads keep the first call from throwing when there is nothing to
        // remove. Deleting the old dump matters as well: a run that writes none can't be mistaken
        // for the previous one.
        std::error_code ec;
        std::filesystem::remove_all(dir / "save", ec);
        std::filesystem::remove(dir / "out.json", ec);
        char seconds[32];
        // The time is rounded to a whole number of frames, so t = 1.01 runs 30 frames and is
        // passed as 1.000000.
        std::snprintf(seconds, sizeof seconds, "%.6f", static_cast<double>(Frame(t)) * kFrame);
        auto r = RunGame({"--headless", "--save-dir", (dir / "save").string(), "--game-data",
                          (dir / "sundae_levels.json").string(), "--script", (dir / "script.jsonl").string(),
                          "--seconds", seconds, "--dump", (dir / "out.json").string()},
                         dir / "out.json");
        EXPECT_EQ(r.exitCode, 0) << r.stderrText;
        // Without a dump the caller gets an empty object, for which Phase and Sundae return their
        // empty defaults.
        return r.dump.is_object() ? r.dump : json::object();
    }
    // Each probe is a full replay, so start close to the expected moment. The time returned is
    // that of the first probe that passes, which may be up to one step after the real change. On a
    // timeout the failure is non-fatal and the limit is returned, so the caller goes on.
    double WaitFor(double from, const std::function<bool(const json&)>& test, const char* what,
                   double step = 0.1, double limit = 60) const
    {
        for (double t = from; t <= limit; t += step)
            if (test(At(t))) return t;
        ADD_FAILURE() << "never: " << what;
        return limit;
    }
    void Mouse(double t, const char* what, double x = 0.5, double y = 0.5)
    {
        char line[160];
        // The event is set a quarter of a frame before its frame, so rounding can't push it into
        // the next one. For t = 1.0 the frame is 30 and the time written is 29.75 / 30 = 0.991667,
        // after frame 29 and before frame 30.
        std::snprintf(line, sizeof line, "{\"t\": %.6f, \"do\": \"%s\", \"x\": %.5f, \"y\": %.5f}\n",
                      (static_cast<double>(Frame(t)) - 0.25) * kFrame, what, x, y);
        script += line;
    }
    /// Holds for a whole number of frames from t (the press frame counts).
    void HoldFrames(double t, int frames, double x = 0.5, double y = 0.5)
    {
        // With t at frame 30 and 96 frames, the press is taken in frame 30 and the release in
        // frame 126, so frames 30 to 125 are held.
        Mouse(t, "down", x, y);
        Mouse(t + frames * kFrame, "up", x, y);
    }
    void Click(double t, const std::string& path)
    {
        // The buffer holds only the fixed start of the line; the path is appended as a string and
        // may have any length. It is not escaped, so it must not contain quotes or backslashes.
        char line[64];
        std::snprintf(line, sizeof line, "{\"t\": %.6f, \"do\": \"click\", \"path\": \"",
                      (static_cast<double>(Frame(t)) - 0.25) * kFrame);
        script += line + path + "\"}\n";
    }
    // Rounding to the nearest frame absorbs the small errors that build up when times are added
    // together.
    static long Frame(double t) { return std::lround(t / kFrame); }

    TempDir dir;
    // The input so far, one JSON object per line in the order of the calls. A test can copy it and
    // put it back later to try another continuation from the same point.
    std::string script;
};

std::string Phase(const json& d)
{
    return d.value("phase", std::string());
}

json Sundae(const json& d)
{
    // The copy returned is not const, so reading a missing key gives null and a comparison fails
    // instead of the program.
    return d.contains("sundae") && d["sundae"].is_object() ? d["sundae"] : json::object();
}

/// The taste button showing a taste of the level's order.
int TasteButton(const json& d, const std::string& tasteName)
{
    // The buttons' tastes are read from the prefs GameTasteWater0 to GameTasteWater2, since the
    // position of a taste is not assumed. The result is the button's index, or -1 if none shows
    // the taste.
    for (int i = 0; i < 3; ++i)
        if (d["prefs"].value("GameTasteWater" + std::to_string(i), std::string()) == tasteName) return i;
    return -1;
}

/// The shipped name of a taste id.
std::string TasteName(int id)
{
    // The shipped file will do here because the constructor's own edits leave the list of tastes
    // alone. An unknown id gives an empty name.
    std::ifstream in(std::string(SWEET_SOURCE_DIR) + "/resources/data/game_data.json");
    json d = json::parse(in);
    for (const json& t : d["popsicles"])
        if (t["id"] == id) return t["tasteName"];
    return {};
}

// Path of a taste button without its index, which the caller appends.
const std::string kTaste = "Canvas/TapPanel/EmitterButtons/Button";

/// Plays from the first tap to the taste buttons of the first taste; returns when the first pour may begin.
double ToFirstPour(SundaeRun& run, int firstTaste)
{
    // Polling starts at 4 s; everything later is timed from the moment found, not from fixed
    // times.
    double t0 = run.WaitFor(
        4.0, [](const json& d) { return Phase(d) == "StartOpenMould"; }, "first tap");
    run.HoldFrames(t0, 1);
    // The taste buttons are read and pressed 0.8 s after the tap. The return value lies two frames
    // after the press, so the pour's hold doesn't fall in the same frame as the click.
    double shown = t0 + 0.8;
    json d = run.At(shown);
    int b = TasteButton(d, TasteName(firstTaste));
    EXPECT_GE(b, 0) << t0 << " " << TasteName(firstTaste) << " " << d["prefs"].dump() << run.script;
    run.Click(shown, kTaste + std::to_string(b));
    return shown + 2 * kFrame;
}

/// Pours a one-taste sundae and moves on to the bottles; returns when they stand on the shelf.
double ToBottles(SundaeRun& run)
{
    // Taste 2 is fixed here, so this helper suits recipe 1 only, whose single taste it is.
    double t = ToFirstPour(run, 2);
    run.HoldFrames(t, 96); // 3.2 s
    // The button to the bottles is pressed 1.2 s after the pour's release, and the shelf gets
    // another second.
    t += 96 * kFrame + 1.2;
    run.Click(t, "Canvas/TapPanel/toAddSeasoningBtn");
    t += 1.0;
    // Checking the phase here makes a failed pour show up at its source and not in a later step.
    EXPECT_EQ(Phase(run.At(t)), "AddMcSeasoning");
    return t;
}

/// Taps the bottle of the given name on the shelf; returns when the bottle has flown over the cup, with
/// the cup's topping point where the finger goes.
double PickBottle(SundaeRun& run, double t, const std::string& name, double& cupX, double& cupY)
{
    json d = run.At(t);
    int slot = -1;
    // The bottles' order on the shelf is not assumed; the name decides the slot.
    for (int k = 0; k < 3; ++k)
        if (Sundae(d)["bottles"][k] == name) slot = k;
    EXPECT_GE(slot, 0) << d["sundae"].dump();
    // On this path cupX and cupY keep the caller's values.
    if (slot < 0) return t;
    const json& v = d["view"]["bottles"][slot]["viewport"];
    // The bottle's position is taken from the dump in viewport units, the same units the script
    // uses, with the tap 0.01 off in y.
    run.HoldFrames(t, 1, v[0].get<double>(), v[1].get<double>() - 0.01);
    const json& cup = d["view"]["cupToppingPoint"]["viewport"];
    cupX = cup[0].get<double>();
    cupY = cup[1].get<double>();
    // The flight is given 0.8 s, plus one frame so that the next press comes after it.
    return t + 0.8 + kFrame;
}

/// The time of the last start of a phase in the run's record, or a negative time.
double PhaseStart(const json& d, const std::string& phase)
{
    // The loop doesn't stop at the first match, so a phase entered twice reports its latest start.
    // Records hold frame numbers: frame 45 becomes 1.5 s.
    double at = -1;
    for (const json& p : d["phases"])
        if (p[1] == phase) at = p[0].get<double>() * kFrame;
    return at;
}

/// The row button whose saved name is (or, with isWanted false, is not) the given one.
int RowButton(const json& d, const std::string& key, const std::string& name, bool isWanted)
{
    // With isWanted false this gives the first button with a different name, which is how a test
    // picks a wrong cup or decoration. A missing pref reads as empty and so counts as different.
    for (int i = 0; i < 3; ++i)
        if ((d["prefs"].value(key + std::to_string(i), std::string()) == name) == isWanted) return i;
    return -1;
}

/// The fill of the result card's bar (0 shape, 1 flavour, 2 skill).
double ResultBar(const json& d, int bar)
{
    const std::string path =
        "Canvas/TapPanel/ResultPanel/Card/ProgressGroup/Bar" + std::to_string(bar) + "/Back/Fill";
    for (const json& image : d["images"])
        if (image["path"] == path) return image["fill"].get<double>();
    // A bar that isn't shown gives -1, which can't pass for an empty bar at 0.
    return -1;
}

/// Whether the dump shows an image under the path.
bool HasImageUnder(const json& d, const std::string& path)
{
    // rfind with position 0 can match only at the start, so this is a prefix test. End the path
    // with a slash to leave out siblings whose names merely begin the same way.
    for (const json& image : d["images"])
        if (image["path"].get<std::string>().rfind(path, 0) == 0) return true;
    return false;
}

/// Whether the dump shows a text at the path.
bool HasTextAt(const json& d, const std::string& path)
{
    for (const json& text : d["texts"])
        if (text["path"] == path) return true;
    return false;
}

/// Plays recipe 1 by hand from the first tap to the cup choice; returns when the glass buttons take a press.
double ToCupChoice(SundaeRun& run)
{
    double t = ToBottles(run);
    double x = 0, y = 0;
    t = PickBottle(run, t, "1", x, y);
    // The toppings advance one step per three held frames, so 150 frames give the full 50 steps.
    run.HoldFrames(t, 150, x, y);
    // One run well past the change is enough: the start is read back from the phase record, which
    // is exact to the frame and cheaper than polling.
    double stir = PhaseStart(run.At(t + 150 * kFrame + 3), "McShaking");
    EXPECT_GT(stir, 0) << "the stirring began";
    // 100 frames are 3.33 s, a little over the 3 s of stirring needed.
    run.HoldFrames(stir + 0.2, 100);
    double glass = PhaseStart(run.At(stir + 0.2 + 100 * kFrame + 1.5), "McChooseGlass");
    EXPECT_GT(glass, 0) << "the cup choice began";
    return glass + 1.2;
}
} // namespace

TEST(SundaePlay, ATasteHeldTooShortWaitsForTheNextPressAndAFullHoldEndsIt)
{
    SundaeRun run(2); // two tastes "1,2"
    double t = ToFirstPour(run, 1);
    // Kept so that the second half can start again from the same moment without the two short
    // holds.
    std::string start = run.script;
    run.HoldFrames(t, 87); // 2.9 s
    // One frame after the release: the hold covers 87 frames, and the release falls in the 88th.
    double after = t + 88 * kFrame;
    json d = run.At(after + 0.1);
    EXPECT_EQ(Phase(d), "PourWater");
    bool isHint = false;
    for (const json& text : d["texts"])
        if (text["path"] == "Canvas/TapPanel/HoldToOpen/Text" || text.value("text", "") == "HOLD TO SQUEEZE")
            isHint = true;
    EXPECT_TRUE(isHint) << "the squeeze prompt is back";
    // Six frames add 0.2 s to the 2.9 s already poured. That finishes the taste only if the
    // earlier hold was kept, since 0.2 s alone would be far too short.
    run.HoldFrames(after + 0.2, 6);
    d = run.At(after + 0.6);
    EXPECT_EQ(Phase(d), "Waiting") << "the next press resumed the taste and finished it";
    EXPECT_EQ(d["popsicle"]["pour"]["emitters"].size(), 1u) << "the same emitter";

    // Back to the state before any pouring, now with a single hold long enough by itself.
    run.script = start;
    run.HoldFrames(t, 96); // 3.2 s
    EXPECT_EQ(Phase(run.At(t + 97 * kFrame)), "Waiting");
}

TEST(SundaePlay, FiftyStepsOfHeldShakingAfterTheFlightEndTheToppings)
{
    SundaeRun run(1); // topping 1, bottle "1"
    double t = ToBottles(run);
    double x = 0, y = 0;
    t = PickBottle(run, t, "1", x, y);
    json d = run.At(t);
    EXPECT_TRUE(Sundae(d)["isBottleOverCup"].get<bool>());
    // The button is never released, so the phase can end only because the steps run out.
    run.Mouse(t, "down", x, y);
    // One step takes three frames, so 149 frames make 49 whole steps and the next frame completes
    // the fiftieth.
    d = run.At(t + 149 * kFrame);
    EXPECT_EQ(Phase(d), "AddMcSeasoning");
    EXPECT_EQ(Sundae(d)["steps"], 49);
    d = run.At(t + 150 * kFrame);
    EXPECT_EQ(Sundae(d)["steps"], 50);
    EXPECT_EQ(Phase(d), "Waiting");
    EXPECT_GT(Sundae(d)["grains"].get<int>(), 48);
}

TEST(SundaePlay, ThreeStepsBringNoToShakeButtonAndTheFourthDoes)
{
    SundaeRun run(1);
    double t = ToBottles(run);
    double x = 0, y = 0;
    t = PickBottle(run, t, "1", x, y);
    // Nine frames are exactly three steps, the most that leave the button hidden.
    run.HoldFrames(t, 9, x, y);
    json d = run.At(t + 10 * kFrame);
    EXPECT_EQ(Sundae(d)["steps"], 3);
    EXPECT_FALSE(Sundae(d)["hud"]["toShake"].get<bool>());
    // Three more frames make the fourth step. The count must carry over the release, or it would
    // read 1 here.
    run.HoldFrames(t + 0.5, 3, x, y);
    d = run.At(t + 0.5 + 4 * kFrame);
    EXPECT_EQ(Sundae(d)["steps"], 4);
    EXPECT_TRUE(Sundae(d)["hud"]["toShake"].get<bool>());
    run.Click(t + 0.7, "Canvas/TapPanel/toShakeBtn");
    EXPECT_EQ(Phase(run.At(t + 0.7 + 1.6)), "McShaking");
}

TEST(SundaePlay, StirringAddsUpOverPressesToTheCupChoice)
{
    SundaeRun run(1);
    double t = ToBottles(run);
    double x = 0, y = 0;
    t = PickBottle(run, t, "1", x, y);
    run.HoldFrames(t, 150, x, y);
    // The limit is raised to 80 s because the search starts late in the level.
    t = run.WaitFor(
        t + 150 * kFrame, [](const json& d) { return Phase(d) == "McShaking"; }, "stirring", 0.1, 80);
    t += 0.2;
    run.HoldFrames(t, 30); // 1 s
    std::string start = run.script;
    // 1 s and 2.2 s add up to 3.2 s, past the 3 s needed, though neither press would do alone.
    run.HoldFrames(t + 1.5, 66); // 2.2 s more
    json d = run.At(t + 1.5 + 67 * kFrame);
    EXPECT_EQ(Phase(d), "McChooseGlass");
    EXPECT_NEAR(Sundae(d)["mixed"]["scale"][0].get<double>(), 1.0, 1e-3);
    EXPECT_FALSE(Sundae(d)["hud"]["stirBar"].get<bool>());

    run.script = start;
    // 1 s and 1.9 s stop at 2.9 s, just short, so the stirring must still be going on.
    run.HoldFrames(t + 1.5, 57); // 1.9 s more
    d = run.At(t + 1.5 + 58 * kFrame);
    EXPECT_EQ(Phase(d), "McShaking");
    EXPECT_NEAR(Sundae(d)["stirred"].get<double>(), 2.9, 0.01);
}

TEST(SundaePlay, ASecondSundaeInTheSameRunShowsOnlyItsOwnTopping)
{
    SundaeRun run(1); // the level's own topping is bottle "1"
    double t = ToBottles(run);
    json d = run.At(t);
    std::string other;
    json bottles = Sundae(d)["bottles"];
    // Any bottle but the level's own will do; the last one found is used.
    for (const json& name : bottles)
        if (name != "1") other = name;
    ASSERT_FALSE(other.empty());
    double x = 0, y = 0;
    t = PickBottle(run, t, other, x, y);
    // Five steps are enough to bring up the to-shake button, which needs four.
    run.HoldFrames(t, 15, x, y); // five steps
    run.Click(t + 0.7, "Canvas/TapPanel/toShakeBtn");
    t = run.WaitFor(
        t + 0.8, [](const json& d) { return Phase(d) == "McShaking"; }, "first stirring", 0.1, t + 5);
    EXPECT_EQ(Sundae(run.At(t))["mixed"]["toppings"], json::array({"Topping" + other}));

    // Retry: the same sundae again in the same process, this time with its own topping.
    run.Click(t + 0.2, "Canvas/TapPanel/ResetBtn/resetBtn");
    // The search begins after the reset press, so the phase found is the retry's opening and not
    // the first one.
    double t0 = run.WaitFor(
        t + 0.5, [](const json& d) { return Phase(d) == "StartOpenMould"; }, "retry", 0.1, t + 8);
    // The steps of ToFirstPour and ToBottles are repeated by hand because ToFirstPour searches
    // from 4 s and would find the first sundae's opening again. The taste button is looked up anew
    // as well.
    run.HoldFrames(t0, 1);
    double shown = t0 + 0.8;
    int b = TasteButton(run.At(shown), TasteName(2));
    ASSERT_GE(b, 0);
    run.Click(shown, kTaste + std::to_string(b));
    double p = shown + 2 * kFrame;
    run.HoldFrames(p, 96);
    p += 96 * kFrame + 1.2;
    run.Click(p, "Canvas/TapPanel/toAddSeasoningBtn");
    p += 1.0;
    p = PickBottle(run, p, "1", x, y);
    run.HoldFrames(p, 15, x, y);
    run.Click(p + 0.7, "Canvas/TapPanel/toShakeBtn");
    p = run.WaitFor(
        p + 0.8, [](const json& d) { return Phase(d) == "McShaking"; }, "second stirring", 0.1, p + 5);
    d = run.At(p);
    EXPECT_EQ(Sundae(d)["mixed"]["toppings"], json::array({"Topping1"})) << "one topping, its own";
    // The log covers the whole process, so an error in either sundae fails the test.
    for (const json& line : d["log"])
        EXPECT_NE(line["level"], "error") << line["text"];
}

TEST(SundaePlay, TheBuiltInPlayerPlaysASundaeFromTheFirstTapToTheNextLevel)
{
    SundaeRun run(2); // two tastes, topping 2
    // The helper serves only for its data file and directory here; the player makes its own input,
    // so no script is passed.
    auto r = RunGame({"--headless", "--save-dir", (run.dir / "save").string(), "--game-data",
                      (run.dir / "sundae_levels.json").string(), "--autoplay", "1", "--dump",
                      (run.dir / "out.json").string()},
                     run.dir / "out.json");
    ASSERT_EQ(r.exitCode, 0) << r.stderrText;
    const json& d = r.dump;
    ASSERT_EQ(d["autoplay"].size(), 1u) << d["autoplay"].dump();
    const json& played = d["autoplay"][0];
    EXPECT_EQ(played["dessert"], "McFlurry");
    EXPECT_EQ(played["stars"], 3);
    EXPECT_EQ(d["prefs"]["GameLevel"], 2) << "the next level was started";
    // The dump shows the sundae just played.
    json s = Sundae(d);
    EXPECT_EQ(s["bottle"], "2") << "the level's own bottle";
    EXPECT_EQ(s["steps"], 50) << "held until the steps ran out";
    EXPECT_GT(s["stirred"].get<double>(), 3.0);
    EXPECT_EQ(s["mixed"]["toppings"], json::array({"Topping2"}));
    EXPECT_EQ(d["prefs"]["GameResultTaste"], 2) << "both wanted tastes";
    EXPECT_EQ(d["prefs"]["GameResultGlass"], 1) << "the level's cup";
    EXPECT_EQ(d["prefs"]["GameResultSpoon"], 1) << "the level's decoration";
    EXPECT_EQ(d["prefs"]["GameCurSkill"], 0) << "placed in the good range";
    for (const json& line : d["log"])
        EXPECT_NE(line["level"], "error") << line["text"];
}

TEST(SundaePlay, TheRightCupAndDecorationFillTheShapeBarAndWrongOnesLeaveItEmpty)
{
    struct Case
    {
        bool isRight;
        int grade;
        double shapeBar;
    };
    for (const Case& c : {Case{true, 1, 1.0}, Case{false, 0, 0.0}})
    {
        SCOPED_TRACE(c.isRight ? "the level's cup and decoration" : "others");
        SundaeRun run(1); // glass1 and spoon1
        double t = ToCupChoice(run);
        // For the wrong case this picks the first cup that is not glass1, and the decoration is
        // chosen the same way below.
        int glass = RowButton(run.At(t), "GameMcFlurryGlassName", "glass1", c.isRight);
        ASSERT_GE(glass, 0);
        run.Click(t, "Canvas/TapPanel/GlassButtons/Button" + std::to_string(glass));
        double spoonAt = t + 2.2;
        json d = run.At(spoonAt);
        EXPECT_EQ(Phase(d), "McChooseSpoon");
        EXPECT_EQ(d["prefs"]["GameResultGlass"], c.grade);
        EXPECT_FALSE(HasImageUnder(d, "Canvas/TapPanel/GlassButtons/")) << "the cup row went with its press";
        EXPECT_TRUE(HasImageUnder(d, "Canvas/TapPanel/SpoonButtons/")) << "the decoration row is up";
        EXPECT_TRUE(HasTextAt(d, "Canvas/TapPanel/SpoonTipsBox/spoonTips")) << "with its prompt";
        int spoon = RowButton(d, "GameMcFlurrySpoonName", "spoon1", c.isRight);
        ASSERT_GE(spoon, 0);
        run.Click(spoonAt, "Canvas/TapPanel/SpoonButtons/Button" + std::to_string(spoon));
        d = run.At(spoonAt + 2);
        // The tap is timed from the recorded start of the timing bar, so it doesn't depend on how
        // long the change to it takes.
        double locate = PhaseStart(d, "McLocateSpoon");
        ASSERT_GT(locate, 0) << "the timing bar runs";
        EXPECT_FALSE(HasImageUnder(d, "Canvas/TapPanel/SpoonButtons/")) << "the row leaves the cup in view";
        run.HoldFrames(locate + 0.5, 1);
        // 14 s leave time for the result card, whose bar is read from this dump.
        d = run.At(locate + 14);
        EXPECT_EQ(d["prefs"]["GameResultGlass"], c.grade);
        EXPECT_EQ(d["prefs"]["GameResultSpoon"], c.grade);
        EXPECT_NEAR(ResultBar(d, 0), c.shapeBar, 1e-3) << "the shape bar";
        EXPECT_GT(PhaseStart(d, "Waiting"), locate) << "the tap was taken";
        for (const json& line : d["log"])
            EXPECT_NE(line["level"], "error") << line["text"];
    }
}

TEST(SundaePlay, TheBuiltInPlayersDecorationIsJudgedWhereItLetsGo)
{
    // A release point for the decoration and the judgement expected for it.
    struct Case
    {
        const char* release; // nullptr: the player's own aim
        int skill;
        int stars;
        const char* title;
    };
    // 0.35 lies between the first two limits, 0.3 and 0.45, and still earns three stars as good.
    // 0.8 is past the last limit, 0.75, which sets the skill to 1 and costs a star.
    for (const Case& c : {Case{nullptr, 0, 3, "UISprites/title_perfect_en"},
                          Case{"0.35", 0, 3, "UISprites/title_good_en"}, Case{"0.8", 1, 2, ""}})
    {
        SCOPED_TRACE(c.release ? c.release : "the perfect aim");
        SundaeRun run(1); // limits 0.3, 0.45, 0.6, 0.75
        std::vector<std::string> args = {"--headless",
                                         "--save-dir",
                                         (run.dir / "save").string(),
                                         "--game-data",
                                         (run.dir / "sundae_levels.json").string(),
                                         "--autoplay",
                                         "1",
                                         "--dump",
                                         (run.dir / "out.json").string()};
        // Without the option the player uses its own aim, so nothing is passed for the null case.
        if (c.release)
        {
            args.push_back("--autoplay-release");
            args.push_back(c.release);
        }
        auto r = RunGame(args, run.dir / "out.json");
        ASSERT_EQ(r.exitCode, 0) << r.stderrText;
        const json& d = r.dump;
        ASSERT_EQ(d["autoplay"].size(), 1u);
        const json& played = d["autoplay"][0];
        EXPECT_EQ(played["stars"], c.stars);
        EXPECT_EQ(d["prefs"]["GameCurSkill"], c.skill);
        ASSERT_EQ(played["timings"].size(), 1u);
        const json& timing = played["timings"][0];
        EXPECT_EQ(timing["stage"], "decoration");
        EXPECT_EQ(timing["title"], c.title);
        if (c.release)
        {
            // The bar moves in frame steps, so the release can only come near the point asked for;
            // 0.03 allows for that.
            EXPECT_NEAR(timing["release"].get<double>(), std::stod(c.release), 0.03);
        }
    }
}

TEST(SundaePlay, ASundaeWithMaterialTypeOneEndsOnceAfterItsDecoration)
{
    // The callback changes the first sundae's material type after the constructor's own edits; all
    // else stays as in the other runs of recipe 1.
    SundaeRun run(1, [](json& d) { d["mcFlurryLevelDatas"][0]["materialType"] = 1; });
    auto r = RunGame({"--headless", "--save-dir", (run.dir / "save").string(), "--game-data",
                      (run.dir / "sundae_levels.json").string(), "--autoplay", "1", "--dump",
                      (run.dir / "out.json").string()},
                     run.dir / "out.json");
    ASSERT_EQ(r.exitCode, 0) << r.stderrText;
    const json& d = r.dump;
    // Counting entries in the phase record shows a step that is started twice, which the final
    // state alone would not reveal.
    int glassChoices = 0, toppings = 0;
    for (const json& p : d["phases"])
    {
        glassChoices += p[1] == "McChooseGlass";
        toppings += p[1] == "AddMcSeasoning";
    }
    EXPECT_EQ(glassChoices, 1);
    EXPECT_EQ(toppings, 1) << "no second topping step";
    ASSERT_EQ(d["autoplay"].size(), 1u);
    EXPECT_EQ(d["autoplay"][0]["stars"], 3);
    EXPECT_EQ(d["prefs"]["GameLevel"], 2);
}

TEST(SundaePlay, TheShippedSundaeLevelPlaysToTheNextLevel)
{
    TempDir dir;
    // No data file is passed, so this plays the shipped levels, and the GameLevel pref starts the
    // run directly at level 8.
    auto r = RunGame({"--headless", "--save-dir", (dir / "save").string(), "--pref", "GameLevel=int:8",
                      "--autoplay", "1", "--dump", (dir / "out.json").string()},
                     dir / "out.json");
    ASSERT_EQ(r.exitCode, 0) << r.stderrText;
    const json& d = r.dump;
    ASSERT_EQ(d["autoplay"].size(), 1u);
    EXPECT_EQ(d["autoplay"][0]["dessert"], "McFlurry");
    EXPECT_EQ(d["autoplay"][0]["stars"], 3);
    EXPECT_EQ(d["prefs"]["GameLevel"], 9);
    for (const json& line : d["log"])
        EXPECT_NE(line["level"], "error") << line["text"];
}
