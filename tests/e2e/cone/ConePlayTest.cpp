// Cone levels played through the runner with game data files of cone levels: the taste's clock and the
// level's limit, the tube that fills and ends the cone, the squeeze prompt after an early release, a press
// while the ribbon still falls, the rainbow cone, the target picture's bands, and bad content that is
// logged and still plays.
#include "support/RunGame.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <fstream>
#include <functional>
#include <gtest/gtest.h>
#include <nlohmann/json.hpp>
#include <string>

using nlohmann::json;
using sweet::test::LogTexts;
using sweet::test::RunGame;
using sweet::test::TempDir;

namespace
{
// Scripted times and run lengths are rounded to this step, so frame 150 is 5.0 s.
constexpr double kFrame = 1.0 / 30.0;

json ShippedData()
{
    std::ifstream in(std::string(SWEET_SOURCE_DIR) + "/resources/data/game_data.json");
    return json::parse(in);
}

/// A run of the game over one cone recipe (changed as the test asks), replayed from the start to each time.
class ConeRun
{
public:
    // The data file is written once, here; the script goes out later, in At, so a test can keep
    // adding input between runs.
    explicit ConeRun(int recipe, const std::function<void(json&)>& change = {})
    {
        json d = ShippedData();
        d["globalLevelDatas"][0]["type"] = 3;
        d["globalLevelDatas"][0]["levelDatasId"] = recipe;
        d["adsConfig"]["masterSwitch"] = 0;
        // Only the chosen recipe's record is handed to change. An empty change is skipped, since
        // calling an empty std::function throws.
        for (json& level : d["coneIceCreamLevelDatas"])
            if (level["id"] == recipe && change) change(level);
        // The changed copy is kept so that taste names and colours are looked up in the data the
        // game itself reads.
        data = d;
        std::ofstream(dir / "cone_levels.json") << d.dump();
    }

    // Each call starts the game again from time zero with the script as it stands now, so two
    // calls share nothing but that script. Input timed after t may already be in it; the run ends
    // first.
    json At(double t, const std::vector<std::string>& extra = {}) const
    {
        std::ofstream(dir / "script.jsonl") << script;
        std::error_code ec;
        // Without this, progress saved by an earlier call would carry over into this run.
        std::filesystem::remove_all(dir / "save", ec);
        // A run that fails to write its dump must not be answered with the one before it.
        std::filesystem::remove(dir / "out.json", ec);
        char seconds[32];
        // The length is a whole number of frames: 4.51 s is 135.3 frames, so 135 frames and
        // 4.500000 are passed.
        std::snprintf(seconds, sizeof seconds, "%.6f", static_cast<double>(Frame(t)) * kFrame);
        std::vector<std::string> args{"--headless",
                                      "--save-dir",
                                      (dir / "save").string(),
                                      "--game-data",
                                      (dir / "cone_levels.json").string(),
                                      "--seconds",
                                      seconds,
                                      "--dump",
                                      (dir / "out.json").string()};
        if (!script.empty())
        {
            args.push_back("--script");
            args.push_back((dir / "script.jsonl").string());
        }
        args.insert(args.end(), extra.begin(), extra.end());
        auto r = RunGame(args, dir / "out.json");
        EXPECT_EQ(r.exitCode, 0) << r.stderrText;
        // Phase and Cone then return their empty results; json's value() would throw on anything
        // but an object.
        return r.dump.is_object() ? r.dump : json::object();
    }
    // Appends one mouse line, set a quarter of a frame before its frame so that rounding cannot
    // push it into the next one: t = 5.0 is frame 150, written as 149.75 / 30 = 4.991667.
    void Mouse(double t, const char* what)
    {
        char line[160];
        std::snprintf(line, sizeof line, "{\"t\": %.6f, \"do\": \"%s\", \"x\": 0.5, \"y\": 0.5}\n",
                      (static_cast<double>(Frame(t)) - 0.25) * kFrame, what);
        script += line;
    }
    // The two times must round to different frames, or the press and its release get the same
    // time.
    void Hold(double from, double to)
    {
        Mouse(from, "down");
        Mouse(to, "up");
    }
    // Uses the same quarter-frame lead as Mouse. Only the fixed start of the line goes through the
    // buffer; the path is joined as a string, so its length is not limited by the 64 characters.
    // It is not escaped, so it must hold no quotes or backslashes.
    void Click(double t, const std::string& path)
    {
        char line[64];
        std::snprintf(line, sizeof line, "{\"t\": %.6f, \"do\": \"click\", \"path\": \"",
                      (static_cast<double>(Frame(t)) - 0.25) * kFrame);
        script += line + path + "\"}\n";
    }
    // Rounds to the nearest frame instead of cutting off, because a quotient such as 4.2 / kFrame
    // may come out just under 126.
    static long Frame(double t) { return std::lround(t / kFrame); }

    TempDir dir;
    // One JSON object per line, in the order the helpers were called. A test may copy it and put
    // it back to branch off from an earlier point.
    std::string script;
    json data;
};

// Gives an empty string when the dump names no phase, which matches none of the expected names.
std::string Phase(const json& d)
{
    return d.value("phase", std::string());
}

// Returned by value, as the fallback is a temporary. An empty object stands for a dump without a
// cone.
json Cone(const json& d)
{
    return d.contains("cone") && d["cone"].is_object() ? d["cone"] : json::object();
}

// The result refers into data and lives only as long as it does.
const json& Taste(const json& data, int id)
{
    for (const json& t : data["popsicles"])
        if (t["id"] == id) return t;
    // Static, so that the reference returned for an unknown id does not dangle.
    static const json none = json::object();
    return none;
}

/// A taste's colour as the dump writes it.
std::string Html(const json& data, int id)
{
    std::string text = Taste(data, id).value("tasteColor", std::string());
    // The colour is text of three fractions from 0 to 1; a part that does not parse stays 0. Each
    // is scaled and rounded, so 0.5 gives 127.5, then 128, written as 80.
    float c[3] = {0, 0, 0};
    std::sscanf(text.c_str(), "%f,%f,%f", &c[0], &c[1], &c[2]);
    char out[8];
    std::snprintf(out, sizeof out, "#%02X%02X%02X", static_cast<int>(std::lround(c[0] * 255)),
                  static_cast<int>(std::lround(c[1] * 255)), static_cast<int>(std::lround(c[2] * 255)));
    return out;
}

// Finds the button by the saved names of the three offered tastes, GameTasteWater0 to
// GameTasteWater2; -1 when the taste is not among them.
int TasteButton(const json& d, const std::string& tasteName)
{
    for (int i = 0; i < 3; ++i)
        if (d["prefs"].value("GameTasteWater" + std::to_string(i), std::string()) == tasteName) return i;
    return -1;
}

// The button's index, 0 to 2, is appended to this.
const std::string kTaste = "Canvas/TapPanel/EmitterButtons/Button";

/// The first tap, then the taste button of taste id; returns when the first press may come.
double PickTaste(ConeRun& run, double at, int id)
{
    // The row's order is not fixed by the tests, so the game is first run up to this moment to
    // read it. The click added below then relies on the replay offering the same row.
    json d = run.At(at);
    int b = TasteButton(d, Taste(run.data, id).value("tasteName", std::string()));
    EXPECT_GE(b, 0) << "taste " << id << " is offered at " << at << ": " << d["prefs"].dump();
    // The expectation above does not stop the test, so a missing taste falls back to button 0 and
    // the path still names a button.
    run.Click(at, kTaste + std::to_string(std::max(b, 0)));
    return at + 2 * kFrame;
}

// A one-frame tap at 4.2 s, then the taste at 5.0 s. The returned time, about 5.067 s, is the base
// the tests add their own offsets to.
double ToFirstTaste(ConeRun& run, int id)
{
    run.Mouse(4.2, "down");
    run.Mouse(4.2 + kFrame, "up");
    return PickTaste(run, 5.0, id);
}

/// The frame at which the phase first became name at or after frame from; -1 when it never did.
long PhaseFrame(const json& d, const std::string& name, long from = 0)
{
    // Entries are pairs of frame and name in order of time, so the first match is the earliest.
    for (const json& p : d["phases"])
        if (p[0].get<long>() >= from && p[1] == name) return p[0].get<long>();
    return -1;
}
} // namespace

TEST(ConePlay, OneLongHoldOfThreeTastesClosesJustPastTheLoweredLimitThenTheCupChoice)
{
    ConeRun run(5,
                [](json& l)
                {
                    // Together 6 s of cream against a limit of 5 s, so the limit is reached while
                    // the tube still has room.
                    l["curveTimes"] = {2, 2, 2};
                    l["curveMaxTime"] = 5;
                    l["isSpecialCone"] = 0;
                });
    double t = ToFirstTaste(run, 1);
    // Held beyond the limit, and still down at the t + 7 dump, so the closing cannot come from a
    // release.
    run.Hold(t, t + 8);
    json mid = run.At(t + 3);
    ASSERT_EQ(Phase(mid), "MakeCurveConeIceCream");
    const json cone = Cone(mid);
    // 5 - 0.15 = 4.85, the limit the rest of the test counts with.
    EXPECT_NEAR(cone["maxTime"].get<double>(), 4.85, 1e-4) << "the first colour laid costs 0.15 s";
    EXPECT_GT(cone["pourTime"].get<double>(), 2.0);
    EXPECT_NEAR(cone["fill"].get<double>(), cone["pourTime"].get<double>() * 0.425, 1e-4);

    json end = run.At(t + 7);
    EXPECT_EQ(Phase(end), "McChooseGlass");
    const double poured = Cone(end)["pourTime"].get<double>();
    EXPECT_GT(poured, 4.85);
    EXPECT_LE(poured, 4.85 + kFrame + 1e-3) << "closed in the first frame past the limit";
    EXPECT_LT(Cone(end)["maxLength"].get<double>(), Cone(end)["totalDistance"].get<double>())
        << "the limit, not the tube, ended it";
    // The search starts at the first press, so a Waiting phase from before it is not taken for the
    // closing.
    const long closed = PhaseFrame(end, "Waiting", ConeRun::Frame(t));
    const long cup = PhaseFrame(end, "McChooseGlass", ConeRun::Frame(t));
    // PhaseFrame gives -1 for a missing phase, and the comparison below would then prove nothing.
    ASSERT_GT(closed, 0);
    EXPECT_GT(cup, closed) << "the cup choice follows the closing";
    EXPECT_FALSE(Cone(end)["hud"]["tasteButtons"].get<bool>());
}

TEST(ConePlay, TwoTwoSecondTastesFillTheTubeAtFourSecondsAndTheTasteRowStaysAway)
{
    // The tube needs 2 + 2 = 4 s, less than the lowered limit of 4.85 s, so here the tube ends the
    // cone and not the clock.
    ConeRun run(2, [](json& l) { l["curveMaxTime"] = 5; }); // tastes 1,2 of 2 s each
    double t = ToFirstTaste(run, 1);
    run.Hold(t, t + 8);
    json end = run.At(t + 7);
    const json cone = Cone(end);
    EXPECT_EQ(Phase(end), "McChooseGlass");
    // Laying advances by whole frames, so the end may miss 4 s by up to one of them.
    EXPECT_NEAR(cone["laid"].get<double>(), 4.0, kFrame + 1e-3) << "the tube is full at 4 s of laying";
    EXPECT_NEAR(cone["maxLength"].get<double>(), cone["totalDistance"].get<double>(), 0.01);
    EXPECT_LT(cone["pourTime"].get<double>(), 4.85) << "with time left on the limit";
    // A complete cream with time left once brought the taste row back over the cup choice a second later.
    EXPECT_FALSE(cone["hud"]["tasteButtons"].get<bool>());
    EXPECT_FALSE(LogTexts(end, "error").size() > 0) << end["log"].dump();
}

TEST(ConePlay, AnEarlyReleaseAsksForMoreAndTheNextPressGoesOnWithTheSameTaste)
{
    ConeRun run(2);
    double t = ToFirstTaste(run, 1);
    // Released well inside the first taste's 2 s.
    run.Hold(t, t + 1.2);
    json after = run.At(t + 2.0);
    const double first = Cone(after)["pourTime"].get<double>();
    EXPECT_EQ(Phase(after), "MakeCurveConeIceCream");
    EXPECT_GT(first, 0.3);
    EXPECT_LT(first, 2.0);
    EXPECT_TRUE(Cone(after)["hud"]["holdHint"].get<bool>()) << "HOLD TO SQUEEZE is back";

    // Both holds come to 1.2 + 0.5 = 1.7 s, still under 2 s, so the taste index must stay 0 and no
    // second dye may appear.
    run.Hold(t + 2.1, t + 2.6);
    json more = run.At(t + 3.2);
    EXPECT_EQ(Phase(more), "MakeCurveConeIceCream");
    EXPECT_GT(Cone(more)["pourTime"].get<double>(), first + 0.2) << "the second press goes on";
    EXPECT_EQ(Cone(more)["tasteIndex"], 0);
    EXPECT_EQ(Cone(more)["dyes"].size(), 1u) << "still the first taste's colour";
    EXPECT_EQ(Cone(more)["streamIndex"], 2) << "a stream per dispensing press";
}

TEST(ConePlay, APressWhileTheRibbonStillFallsLaysNothing)
{
    ConeRun run(2);
    double t = ToFirstTaste(run, 1);
    run.Hold(t, t + 1.2);
    // Kept so that the last run can leave out the press tried in between.
    const std::string released = run.script;
    json quiet = run.At(t + 2.0);
    // Shows that t + 2.0 is late enough for the final press; were a stream still falling then,
    // that press would be a blocked one too.
    ASSERT_EQ(Cone(quiet)["streams"], 0) << "the ribbon has fallen away by then";

    // Starts two frames after the release and lasts four, while the ribbon is in the air.
    run.Hold(t + 1.2 + 2 * kFrame, t + 1.2 + 6 * kFrame);
    // Dumped at the same time as the quiet run, so the ignored press is the only difference and
    // the laid amounts can be compared exactly.
    json pressed = run.At(t + 2.0);
    EXPECT_EQ(Cone(pressed)["streamIndex"], Cone(quiet)["streamIndex"]) << "no stream for that press";
    EXPECT_DOUBLE_EQ(Cone(pressed)["laid"].get<double>(), Cone(quiet)["laid"].get<double>());

    // Drops the blocked press, leaving the first hold alone before the new one.
    run.script = released;
    run.Hold(t + 2.0, t + 2.5);
    json later = run.At(t + 3.0);
    EXPECT_GT(Cone(later)["laid"].get<double>(), Cone(quiet)["laid"].get<double>() + 0.1)
        << "the next press after the ribbon has gone lays";
}

TEST(ConePlay, TheRainbowConeChangesColourEverySixTenthsOfLayingOnceARightTasteIsIn)
{
    ConeRun run(5); // tastes 1,3,4; the rainbow cone
    double t = ToFirstTaste(run, 1);
    run.Hold(t, t + 2.5);
    json d = run.At(t + 3.0);
    const json cone = Cone(d);
    const double laid = cone["laid"].get<double>();
    // With this much laid the lower bound below is at least 2 (1.3 / 0.633 = 2.05), so a second
    // dye has to exist.
    ASSERT_GT(laid, 1.3);
    // A change once more than 0.6 s has been laid since the last: every 18 or 19 frames of laying.
    const int changes = cone["colorChanges"].get<int>();
    // The two bounds may differ by one: 1.85 s laid gives 1.85 / 0.633 = 2.9, so at least 2
    // changes, and 1.85 / 0.6 = 3.08, so at most 3.
    EXPECT_GE(changes, static_cast<int>(std::floor(laid / (0.6 + kFrame)))) << "laid " << laid;
    EXPECT_LE(changes, static_cast<int>(std::floor(laid / 0.6))) << "laid " << laid;
    ASSERT_GE(cone["dyes"].size(), 2u);
    EXPECT_EQ(cone["dyes"][0]["color"], Html(run.data, 1));
    EXPECT_EQ(cone["dyes"][1]["color"], "#FBA93D") << "the first change";
    // Turns seconds of laying into length along the cream, the unit in which dyes record where
    // they start.
    const double perSecond = cone["totalDistance"].get<double>() / cone["duration"].get<double>();
    EXPECT_GE(cone["dyes"][1]["distance"].get<double>(), perSecond * (0.6 - 1e-3));
    EXPECT_LE(cone["dyes"][1]["distance"].get<double>(), perSecond * (0.6 + kFrame + 1e-3));
    // The extra dye is the taste's own colour at the start.
    EXPECT_EQ(cone["dyes"].size(), static_cast<size_t>(changes) + 1) << "one dye per change";

    ConeRun wrong(5);
    double w = ToFirstTaste(wrong, 2); // not the recipe's first taste
    wrong.Hold(w, w + 2.5);
    json plain = wrong.At(w + 3.0);
    // As much cream as in the first run, so the missing changes are due to the taste and not to a
    // short pour.
    EXPECT_GT(Cone(plain)["laid"].get<double>(), 1.3);
    EXPECT_EQ(Cone(plain)["colorChanges"], 0) << "never without a right taste";
}

TEST(ConePlay, TheTargetPictureBandsTheRecipesColoursAlongItsCream)
{
    ConeRun run(2); // bands of tastes 1 and 2 from 0 and 6
    // No input is scripted: the target is there before the first tap.
    json d = run.At(4.5);
    const json target = Cone(d)["target"];
    // Asserted, because indexing past the end of a const json array is undefined.
    ASSERT_EQ(target.size(), 2u) << d["log"].dump();
    EXPECT_EQ(target[0]["color"], Html(run.data, 1));
    EXPECT_EQ(target[1]["color"], Html(run.data, 2));
    EXPECT_NEAR(target[0]["distance"].get<double>(), 0.0, 1e-6);
    // Band lengths are given along the unit-size spiral; the shipped cream is 0.32 of it.
    EXPECT_NEAR(target[1]["distance"].get<double>(), 6.0 * 0.32, 1e-4);
}

TEST(ConePlay, BadContentIsLoggedAndTheConeStillPlaysToItsEnd)
{
    struct Case
    {
        const char* name;
        std::function<void(json&)> change;
        // A fragment looked for inside the logged errors, not the whole message.
        const char* logged;
        // How many target colours are left: an unknown taste is dropped, so {1, 999} leaves 1, and
        // a third taste without a length leaves 2.
        size_t bands;
    };
    const std::vector<Case> cases{
        {"limit below a taste's time", [](json& l) { l["curveMaxTime"] = 1; }, "配置时间的最大值小于最小值",
         2},
        {"no curve record", [](json& l) { l["coneIceCreamCurveDatas"] = 99; },
         "在配置中没有找到, 用默认的螺旋", 2},
        {"times summing to nothing",
         [](json& l) {
             l["curveTimes"] = {0, 0};
         },
         "curveTimes 之和不大于0", 2},
        {"fewer times than tastes", [](json& l) { l["curveTimes"] = {2}; }, "curveTimes 少于口味数", 2},
        {"an unknown target taste",
         [](json& l) {
             l["targetConeColorIds"] = {1, 999};
         },
         "目标冰淇淋的口味 999", 1},
        {"more target tastes than lengths",
         [](json& l) {
             l["targetConeColorIds"] = {1, 2, 3};
         },
         "只画对得上的颜色", 2},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        ConeRun run(2, c.change);
        // The built-in player takes the place of a script.
        json d = run.At(60, {"--autoplay", "1"});
        EXPECT_GT(PhaseFrame(d, "McChooseGlass"), 0) << "the cone was finished";
        EXPECT_EQ(d["autoplay"].size(), 1u) << "and the level played to its end";
        // Other errors may be logged beside the expected one; a single match is enough.
        bool isLogged = false;
        for (const std::string& e : LogTexts(d, "error"))
            isLogged = isLogged || e.find(c.logged) != std::string::npos;
        EXPECT_TRUE(isLogged) << d["log"].dump();
        EXPECT_GT(Cone(d)["maxLength"].get<double>(), 0.02) << "cream was laid";
        EXPECT_EQ(Cone(d)["target"].size(), c.bands);
        // A sum of times of 0 used as a divisor would show up here as infinity or NaN.
        for (const json& v : {Cone(d)["fill"], Cone(d)["pourTime"], Cone(d)["maxLength"]})
            EXPECT_TRUE(std::isfinite(v.get<double>()));
    }
}

TEST(ConePlay, TheBuiltInPlayerPlaysShippedConesToThreeStarsAndTheNextLevel)
{
    // A two-taste cone, the topped cone (its toppings after the decoration) and the rainbow cone.
    for (int recipe : {2, 3, 5})
    {
        SCOPED_TRACE(recipe);
        ConeRun run(recipe);
        json d = run.At(60, {"--autoplay", "1"});
        ASSERT_EQ(d["autoplay"].size(), 1u) << d["log"].dump();
        EXPECT_EQ(d["autoplay"][0]["dessert"], "ConeIceCream");
        EXPECT_EQ(d["autoplay"][0]["stars"], 3);
        EXPECT_EQ(LogTexts(d, "error"), std::vector<std::string>{});
        // Checks both ways: recipe 3 must reach the topping phase, while the others get -1 and
        // must not.
        EXPECT_EQ(PhaseFrame(d, "AddMcSeasoning") > 0, recipe == 3) << "only the topped cone tops";
        EXPECT_GT(PhaseFrame(d, "McLocateSpoon"), PhaseFrame(d, "McChooseGlass"));
    }
}
