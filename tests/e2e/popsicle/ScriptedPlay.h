#pragma once

// Popsicle levels played through the runner's script (touches and HUD button clicks), the way a player
// would. Headless runs reproduce frame for frame, so a step that depends on what the game shows is
// decided from a dump of the run so far, and a play can be copied to try two endings of the same start.
#include "support/RunGame.h"

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <gtest/gtest.h>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

namespace sweet::test
{
constexpr double kFrame = 1.0 / 30.0;

/// The launch arguments and the script so far. SWEET_PLAY_TRACE=1 prints each run and its wall time.
class ScriptedPlay
{
public:
    /// launch: the arguments after the save folder (the level, a game data or resources fixture...).
    ScriptedPlay(const TempDir& dir, std::vector<std::string> launch) : dir(&dir), launch(std::move(launch))
    {
    }

    /// The dump after the script so far has run to t seconds (steps at t itself are not yet fed).
    nlohmann::json At(double t) const
    {
        std::ofstream(*dir / "script.jsonl") << script;
        std::error_code ec;
        std::filesystem::remove_all(*dir / "save", ec);
        std::vector<std::string> args = {"--headless", "--save-dir", (*dir / "save").string()};
        args.insert(args.end(), launch.begin(), launch.end());
        char seconds[32];
        std::snprintf(seconds, sizeof seconds, "%.6f", static_cast<double>(FrameOf(t)) * kFrame);
        for (const std::string& a :
             {std::string("--script"), (*dir / "script.jsonl").string(), std::string("--seconds"),
              std::string(seconds), std::string("--dump"), (*dir / "out.json").string()})
            args.push_back(a);
        std::filesystem::remove(*dir / "out.json", ec);
        auto begun = std::chrono::steady_clock::now();
        RunResult r = RunGame(args, *dir / "out.json");
        if (std::getenv("SWEET_PLAY_TRACE"))
            std::fprintf(stderr, "run to %.3f s: %.2f s\n", t,
                         std::chrono::duration<double>(std::chrono::steady_clock::now() - begun).count());
        EXPECT_EQ(r.exitCode, 0) << r.stderrText;
        EXPECT_TRUE(r.dump.is_object()) << "no dump at " << t << " s";
        return r.dump.is_object() ? r.dump : nlohmann::json::object();
    }

    /// The first of the times from, from + step, ... (up to limit) whose dump satisfies the test.
    double WaitFor(double from, const std::function<bool(const nlohmann::json&)>& test, const char* what,
                   double step = 0.5, double limit = 90.0, nlohmann::json* dump = nullptr) const
    {
        for (double t = from; t <= limit; t += step)
        {
            nlohmann::json d = At(t);
            if (test(d))
            {
                if (dump) *dump = std::move(d);
                return t;
            }
        }
        ADD_FAILURE() << "never: " << what << " (from " << from << " s to " << limit << " s)";
        return limit;
    }

    /// Mouse button at the middle of the screen ("down", "move", "up").
    void Touch(double t, const char* what) { AddPress(t, what, false); }
    /// One finger at the middle of the screen: a touch begins, rests and ends as a phone reports it.
    void Finger(double t, const char* what) { AddPress(t, what, true); }
    /// Holds the mouse button from t for the given seconds.
    void Hold(double t, double seconds)
    {
        Touch(t, "down");
        Touch(t + seconds, "up");
    }
    void Click(double t, const std::string& path)
    {
        script += "{\"t\": " + StepTime(t) + ", \"do\": \"click\", \"path\": \"" + path + "\"}\n";
    }

    /// Times are kept on frame boundaries so that a hold of n frames is exactly n frames long.
    static long FrameOf(double t) { return std::lround(t / kFrame); }
    static double Snap(double t) { return static_cast<double>(FrameOf(t)) * kFrame; }

private:
    const TempDir* dir;
    std::vector<std::string> launch;
    std::string script;

    /// A step is fed before the frame it falls on; a quarter frame early keeps float drift out of it.
    static std::string StepTime(double t)
    {
        char buf[32];
        std::snprintf(buf, sizeof buf, "%.6f", (static_cast<double>(FrameOf(t)) - 0.25) * kFrame);
        return buf;
    }
    void AddPress(double t, const char* what, bool isFinger)
    {
        script += "{\"t\": " + StepTime(t) + ", \"do\": \"" + what + "\", \"x\": 0.5, \"y\": 0.5" +
                  (isFinger ? ", \"finger\": true" : "") + "}\n";
    }
};

// What the dump shows.
inline bool IsShown(const nlohmann::json& dump, const std::string& path)
{
    if (dump.contains("images"))
        for (const nlohmann::json& image : dump["images"])
            if (image["path"] == path) return true;
    return false;
}

inline double FillOf(const nlohmann::json& dump, const std::string& path)
{
    if (dump.contains("images"))
        for (const nlohmann::json& image : dump["images"])
            if (image["path"] == path) return image["fill"].get<double>();
    ADD_FAILURE() << path << " is not shown";
    return -1;
}

inline std::string SpriteOf(const nlohmann::json& dump, const std::string& path)
{
    if (dump.contains("images"))
        for (const nlohmann::json& image : dump["images"])
            if (image["path"] == path) return image["sprite"].get<std::string>();
    return {};
}

inline std::string Phase(const nlohmann::json& dump)
{
    return dump.contains("phase") && dump["phase"].is_string() ? dump["phase"].get<std::string>() : "";
}

inline int PrefInt(const nlohmann::json& dump, const std::string& key, int otherwise = 0)
{
    return dump.contains("prefs") && dump["prefs"].contains(key) ? dump["prefs"][key].get<int>() : otherwise;
}

inline double PrefFloat(const nlohmann::json& dump, const std::string& key, double otherwise = 0)
{
    return dump.contains("prefs") && dump["prefs"].contains(key) ? dump["prefs"][key].get<double>()
                                                                 : otherwise;
}

inline std::string PrefString(const nlohmann::json& dump, const std::string& key)
{
    return dump.contains("prefs") && dump["prefs"].contains(key) ? dump["prefs"][key].get<std::string>()
                                                                 : std::string();
}

/// The popsicle stages' own section of the dump ("pour", "toppings", "freezing", "dip").
inline nlohmann::json Popsicle(const nlohmann::json& dump, const char* part)
{
    return dump.contains("popsicle") && dump["popsicle"].is_object() ? dump["popsicle"][part]
                                                                     : nlohmann::json::object();
}

/// The design events of that name, in the order they were sent.
inline std::vector<nlohmann::json> DesignEvents(const nlohmann::json& dump, const std::string& name)
{
    std::vector<nlohmann::json> out;
    if (dump.contains("designEvents"))
        for (const nlohmann::json& e : dump["designEvents"])
            if (e["name"] == name) out.push_back(e["params"]);
    return out;
}

inline int SoundCount(const nlohmann::json& dump, const std::string& clipPrefix)
{
    int n = 0;
    if (dump.contains("sounds"))
        for (const nlohmann::json& s : dump["sounds"])
            if (s["clip"].get<std::string>().rfind(clipPrefix, 0) == 0) ++n;
    return n;
}

// HUD paths the plays look at.
inline const std::string kHud = "Canvas/TapPanel/";
inline const std::string kHoldHint = kHud + "HoldToOpen";
inline const std::string kTipFill = kHud + "tasteTipsGroup/Bar/Fill";
inline const std::string kToAddSeasoning = kHud + "toAddSeasoningBtn";
inline const std::string kToNext = kHud + "toNextBtn";
inline const std::string kDone = kHud + "toAddCuiPiBtn";
inline const std::string kSlider = kHud + "OpenMouldSliderParent/Bar";
inline const std::string kSliderTime = kHud + "OpenMouldSliderParent/Bar/Time";
inline const std::string kCelebration = kHud + "CelebrationText/Title";
inline std::string ModelButton(int i)
{
    return kHud + "ModelButtons/Button" + std::to_string(i);
}
inline std::string TasteButton(int i)
{
    return kHud + "EmitterButtons/Button" + std::to_string(i);
}

// The steps every popsicle play begins with.

/// Taps to start and picks a mould on its row: the one with the id (or, with isWanted false, another).
/// Returns the time of the pick.
inline double OpenAndChooseMould(ScriptedPlay& play, int mouldId, bool isWanted = true)
{
    // The level takes its first tap some seconds after it loads.
    double t = play.WaitFor(
        3.5, [](const nlohmann::json& d) { return Phase(d) == "StartOpenMould"; }, "the first tap is taken",
        0.25);
    play.Touch(t, "down");
    play.Touch(t + 0.1, "up");
    nlohmann::json d;
    t = play.WaitFor(
        t + 0.4, [](const nlohmann::json& dd) { return IsShown(dd, ModelButton(0)); }, "the mould row shows",
        0.25, 30, &d);
    for (int i = 0; i < 3; ++i)
        if ((PrefInt(d, "GameModelId" + std::to_string(i)) == mouldId) == isWanted)
        {
            play.Click(t, ModelButton(i));
            return t;
        }
    ADD_FAILURE() << "no mould button of the wanted kind";
    return t;
}

/// The button of the wanted taste in the row shown by the dump, or -1.
inline int WantedTasteButton(const nlohmann::json& d)
{
    std::string wanted = PrefString(d, "GameCurTasteWater");
    for (int i = 0; i < 3; ++i)
        if (PrefString(d, "GameTasteWater" + std::to_string(i)) == wanted) return i;
    return -1;
}

/// Waits for the taste row from `from` on, picks the wanted taste and returns the first time the finger
/// can pour.
inline double PickWantedTaste(ScriptedPlay& play, double from)
{
    nlohmann::json d;
    double t = play.WaitFor(
        from, [](const nlohmann::json& dd) { return IsShown(dd, TasteButton(0)); }, "the taste row shows",
        0.25, 90, &d);
    int button = WantedTasteButton(d);
    EXPECT_GE(button, 0) << "the row does not offer the wanted taste";
    play.Click(t, TasteButton(std::max(0, button)));
    return play.WaitFor(
        t + 0.2, [](const nlohmann::json& dd) { return Phase(dd) == "PourWater"; }, "pouring begins", 0.1,
        t + 5);
}

/// A one-region level up to its toppings: picks the mould and the wanted taste, holds the pour for
/// `hold` seconds (past the region's time) and presses the to-toppings button once it shows. Returns
/// the time of that press.
inline double PourAndContinue(ScriptedPlay& play, int mouldId, double hold)
{
    double a = PickWantedTaste(play, OpenAndChooseMould(play, mouldId) + 0.75) + 0.2;
    play.Hold(a, hold);
    double t = play.WaitFor(
        a + hold + 0.1, [](const nlohmann::json& d) { return IsShown(d, kToAddSeasoning); },
        "the pour is done");
    play.Click(t, kToAddSeasoning);
    return t;
}

// Content fixtures made from the shipped content, so they follow it when it changes.

inline nlohmann::json ShippedGameData()
{
    std::ifstream in(std::string(SWEET_SOURCE_DIR) + "/resources/data/game_data.json");
    return nlohmann::json::parse(in, nullptr, false);
}

inline nlohmann::json& RecordOf(nlohmann::json& data, const char* table, int id)
{
    for (nlohmann::json& r : data[table])
        if (r["id"] == id) return r;
    ADD_FAILURE() << "no record " << id << " in " << table;
    static nlohmann::json none;
    return none;
}

/// A copy of the shipped resources folder in which the listed files (paths under resources/) are
/// replaced by the given texts; everything else links to the shipped files.
inline std::filesystem::path ResourcesWith(const TempDir& dir,
                                           const std::vector<std::pair<std::string, std::string>>& files)
{
    namespace fs = std::filesystem;
    fs::path shipped = fs::path(SWEET_SOURCE_DIR) / "resources";
    fs::path root = dir / "resources";
    fs::create_directories(root);
    for (const auto& [rel, text] : files)
    {
        // Link every entry beside the replaced file, folder by folder down to it.
        fs::path from = shipped, to = root;
        for (const fs::path& part : fs::path(rel))
        {
            for (const fs::directory_entry& e : fs::directory_iterator(from))
                if (!fs::exists(fs::symlink_status(to / e.path().filename())))
                    fs::create_symlink(e.path(), to / e.path().filename());
            from /= part;
            to /= part;
            if (fs::is_symlink(fs::symlink_status(to))) fs::remove(to);
            if (fs::is_directory(from)) fs::create_directories(to);
        }
        std::ofstream(to) << text;
    }
    return root;
}
} // namespace sweet::test
