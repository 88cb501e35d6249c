// The game's entry point: the window build and the headless runner share everything but the frame pacing.
#include "Arguments.h"
#include "FpsOverlay.h"
#include "PauseMenu.h"
#include "Recorder.h"
#include "Script.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/core/Time.h"
#include "engine/input/Clickable.h"
#include "engine/input/Input.h"
#include "engine/input/Screen.h"
#include "engine/platform/DataFolder.h"
#include "engine/platform/Dump.h"
#include "engine/platform/EngineSetup.h"
#include "engine/platform/LaunchOptions.h"
#include "engine/platform/WallClock.h"
#include "engine/platform/Window.h"
#include "engine/prefs/PreferenceStore.h"
#include "engine/render/RenderStats.h"
#include "engine/render/Screenshot.h"
#include "engine/resources/Resources.h"
#include "engine/ui/Dropdown.h"
#include "level/autoplay/AutoPlayer.h"

#include <charconv>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <filesystem>
#include <fstream>
#include <iomanip>
#include <iostream>
#include <nlohmann/json.hpp>
#include <optional>
#include <sstream>
#include <string_view>
#include <thread>

namespace fs = std::filesystem;
using namespace engine;

namespace
{
// The one time step of each run: it drives the engine and also turns seconds into frame counts.
constexpr float kFrameTime = 1.0f / 30.0f;
// Exit code for bad arguments and failed set-up. Code 1 is used when the window cannot open, or
// when the screenshot or the dump cannot be written.
constexpr int kExitUsage = 2;

// Returns the exit code so that main can report and leave in one statement.
int Fail(const std::string& message)
{
    std::fprintf(stderr, "sweetshop: %s\n", message.c_str());
    return kExitUsage;
}

// An environment variable that is set but empty counts as unset, which would otherwise give a path
// relative to the current folder.
fs::path DefaultSaveDir()
{
    if (const char* x = std::getenv("XDG_DATA_HOME"); x && *x) return fs::path(x) / "sweetshop";
    if (const char* h = std::getenv("HOME"); h && *h) return fs::path(h) / ".local/share/sweetshop";
    return fs::current_path() / "sweetshop-save";
}

std::vector<fs::path> ResourceFolders(const std::string& overrideDir)
{
    return {overrideDir.empty() ? DataFolder::Resources() : fs::path(overrideDir), DataFolder::Generated()};
}

/// A full local date and time, "YYYY-MM-DD HH:MM:SS", that exists on the calendar: nothing missing, nothing
/// after it, and no day the month lacks (the C library would quietly roll 2024-02-30 into March).
bool ParseNow(const std::string& text, std::chrono::system_clock::time_point& out)
{
    static constexpr std::string_view kShape = "dddd-dd-dd dd:dd:dd";
    if (text.size() != kShape.size()) return false;
    for (size_t i = 0; i < kShape.size(); ++i)
        if (kShape[i] == 'd' ? text[i] < '0' || text[i] > '9' : text[i] != kShape[i]) return false;
    auto field = [&](size_t at, size_t length) { return std::stoi(text.substr(at, length)); };
    int year = field(0, 4), month = field(5, 2), day = field(8, 2);
    int hour = field(11, 2), minute = field(14, 2), second = field(17, 2);
    std::chrono::year_month_day date{std::chrono::year(year),
                                     std::chrono::month(static_cast<unsigned>(month)),
                                     std::chrono::day(static_cast<unsigned>(day))};
    if (year < 1970 || !date.ok() || hour > 23 || minute > 59 || second > 59) return false;
    std::tm tm{};
    tm.tm_year = year - 1900;
    tm.tm_mon = month - 1;
    tm.tm_mday = day;
    tm.tm_hour = hour;
    tm.tm_min = minute;
    tm.tm_sec = second;
    tm.tm_isdst = -1;
    std::time_t t = std::mktime(&tm);
    if (t == static_cast<std::time_t>(-1)) return false;
    out = std::chrono::system_clock::from_time_t(t);
    return true;
}

/// The active objects a script step names: a path, or a bare name matched anywhere in the scenes.
std::vector<GameObject*> FindNamed(const std::string& path)
{
    Engine* e = Engine::instance;
    std::vector<GameObject*> found;
    auto consider = [&](GameObject* go)
    {
        if (go && go->activeInHierarchy()) found.push_back(go);
    };
    if (path.find('/') != std::string::npos)
    {
        for (Scene* s : {e->activeScene(), e->persistentScene()})
            if (GameObject* go = s->Find(path); go && found.empty()) consider(go);
        return found;
    }
    for (Scene* s : {e->activeScene(), e->persistentScene()})
    {
        std::vector<Transform*> stack;
        for (GameObject* r : s->roots())
            stack.push_back(r->transform());
        while (!stack.empty())
        {
            Transform* t = stack.back();
            stack.pop_back();
            if (t->gameObject()->name == path) consider(t->gameObject());
            for (Transform* c : t->children())
                stack.push_back(c);
        }
    }
    return found;
}

/// The one component of type T on the objects a step names; logs why not and returns nullptr otherwise.
template <class T> T* FindOne(const ScriptStep& step, const char* what)
{
    std::vector<T*> found;
    for (GameObject* go : FindNamed(step.path))
        for (auto& c : go->components())
            if (auto* t = dynamic_cast<T*>(c.get())) found.push_back(t);
    if (found.size() == 1) return found[0];
    Log::Error("Script " + step.action + " " + step.path + ": " +
               (found.empty() ? std::string("no active ") + what : std::string("several ") + what + "s") +
               " of that name");
    return nullptr;
}

/// Presses the button a script step names; a name without '/' must match exactly one active button.
void ClickPath(const ScriptStep& step)
{
    Clickable* button = FindOne<Clickable>(step, "button");
    if (!button) return;
    if (!button->CanClick())
    {
        Log::Warning("Script click " + step.path + ": the button does not take taps now");
        return;
    }
    button->Click();
}

/// Picks an option of the drop-down a script step names, as a player choosing it from the open list.
void SelectPath(const ScriptStep& step)
{
    Dropdown* list = FindOne<Dropdown>(step, "drop-down");
    if (!list) return;
    int count = static_cast<int>(list->options.size());
    if (step.index < 0 || step.index >= count)
    {
        Log::Error("Script select " + step.path + ": no option " + std::to_string(step.index) + " (it has " +
                   std::to_string(count) + ")");
        return;
    }
    if (!list->CanClick())
    {
        Log::Warning("Script select " + step.path + ": the drop-down does not take taps now");
        return;
    }
    list->SetValue(step.index);
}

void FeedStep(const ScriptStep& s, Recorder& recorder)
{
    // In double, so a recorded position comes back to the very pixel it was read at.
    Vector2 p{static_cast<float>(s.x * Screen::width), static_cast<float>(s.y * Screen::height)};
    if (s.action == "click" || s.action == "select")
    {
        if (recorder.IsOpen()) recorder.Note(s);
        if (s.action == "click")
            ClickPath(s);
        else
            SelectPath(s);
    }
    else if (s.action == "key")
    {
        Input::SetKey(s.key, true);
        Input::SetKey(s.key, false);
    }
    else if (s.isFinger)
    {
        // One finger: it begins, moves and ends as fed; the input model keeps it stationary in between.
        TouchPhase phase = s.action == "down" ? TouchPhase::Began
                           : s.action == "up" ? TouchPhase::Ended
                                              : TouchPhase::Moved;
        Input::FeedTouches({Touch{0, p, {}, phase}});
    }
    else
    {
        Input::SetPointer(p);
        if (s.action == "down") Input::SetButton(0, true);
        if (s.action == "up") Input::SetButton(0, false);
    }
}

nlohmann::json BuildDump(Engine& engine, const Window& window)
{
    nlohmann::json d = nlohmann::json::object();
    d["scene"] = engine.activeScene() ? engine.activeScene()->name() : "";
    d["frame"] = engine.frame();
    // Frames are fixed, so the run time is exact in frames; print it without float drift.
    d["time"] = std::round(engine.frame() * (1000000.0 / 30.0)) / 1000000.0;
    nlohmann::json prefs = nlohmann::json::object();
    for (auto& [key, value] : PreferenceStore::All())
        std::visit([&prefs, &name = key](auto&& v) { prefs[name] = v; }, value);
    d["prefs"] = prefs;
    nlohmann::json log = nlohmann::json::array();
    for (const LogEntry& e : Log::Entries())
    {
        log.push_back({{"level", Log::LevelName(e.level)}, {"text", e.text}});
        if (e.repeats > 1) log.back()["repeats"] = e.repeats;
    }
    d["log"] = log;
    // The log keeps only its last entries; these say what came before and how often each line was written.
    d["logDropped"] = Log::DroppedEntries();
    nlohmann::json counts = nlohmann::json::array();
    for (const LogCount& c : Log::Counts())
        counts.push_back({{"level", Log::LevelName(c.level)}, {"text", c.text}, {"count", c.count}});
    d["logCounts"] = counts;
    // A finished built-in player reports the level it played, not the next one its last press opened.
    const nlohmann::json& left = AutoPlayer::IsFinished() ? AutoPlayer::LastLevelSections() : nullptr;
    d["window"] = {{"fullscreen", window.isFullscreen()}};
    for (auto& [key, section] : Dump::All())
        d[key] = left.is_object() && left.contains(key) ? left[key] : section();
    return d;
}

/// The frame whose end a time in seconds falls on.
int FrameAt(double seconds)
{
    return static_cast<int>(std::lround(seconds / kFrameTime));
}

/// What a recorded run starts from, for its record's first line: replayed with these, it runs the same.
nlohmann::json RunStart()
{
    std::time_t t = std::chrono::system_clock::to_time_t(WallClock::Now());
    std::tm tm{};
    localtime_r(&t, &tm);
    char now[32];
    std::strftime(now, sizeof now, "%Y-%m-%d %H:%M:%S", &tm);
    nlohmann::json prefs = nlohmann::json::object();
    for (auto& [key, value] : PreferenceStore::All())
        std::visit([&prefs, &name = key](auto&& v) { prefs[name] = v; }, value);
    return {{"seed", LaunchOptions::seed}, {"now", now}, {"prefs", prefs}};
}

/// The first scene: the boot start-up when the game has one, else the scene asked for or the test scene.
std::string FirstScene(const Arguments& a)
{
    // Boot comes first even when --scene was given; main has already put the requested name in
    // LaunchOptions::sceneOverride by then.
    if (Engine::HasScene("Boot")) return "Boot";
    return a.scene.empty() ? "TestScene" : a.scene;
}
} // namespace

int main(int argc, char** argv)
{
    Arguments args;
    if (auto err = Arguments::Parse(argc, argv, args)) return Fail(*err);
    if (args.help)
    {
        std::cout << Arguments::Usage();
        return 0;
    }
    if (args.version)
    {
        std::cout << "sweetshop " << SWEET_VERSION << "\n";
        return 0;
    }

    // Check every input before anything is opened or written.
    Script script;
    if (!args.script.empty())
        if (auto err = Script::Load(args.script, script)) return Fail(*err);
    if (!args.gameData.empty())
    {
        std::ifstream probe(args.gameData);
        if (!probe) return Fail("cannot read game data " + args.gameData);
    }
    if (args.headless && !args.screenshot.empty())
        return Fail("--screenshot needs the window (drop --headless)");
    if (args.headless && !args.record.empty())
        return Fail("--record needs the window (drop --headless; a headless run replays its --script)");
    if (!args.resourcesDir.empty() && !fs::is_directory(args.resourcesDir))
        return Fail("no resources folder " + args.resourcesDir);
    if (args.resourcesDir.empty() && !fs::is_directory(DataFolder::Resources()))
        return Fail("no game data in " + DataFolder::Root().string() +
                    " (SWEETSHOP_DATA names the folder holding resources/ and generated/)");
    std::chrono::system_clock::time_point now;
    if (!args.now.empty() && !ParseNow(args.now, now))
        return Fail("--now needs a full, valid date and time 'YYYY-MM-DD HH:MM:SS', not '" + args.now + "'");
    if (!args.saveDir.empty() && fs::exists(args.saveDir) && !fs::is_directory(args.saveDir))
        return Fail("--save-dir " + args.saveDir + " is a file, not a folder");
    if (!args.dump.empty())
    {
        fs::path parent = fs::path(args.dump).parent_path();
        if (!parent.empty() && !fs::is_directory(parent)) return Fail("no folder for the dump " + args.dump);
    }
    Resources::SetSearchPaths(ResourceFolders(args.resourcesDir));
    if (!args.scene.empty() && !Engine::HasScene(args.scene)) return Fail("unknown scene " + args.scene);
    std::error_code ec;
    // Last of the checks: opening the record is the first thing written.
    Recorder recorder;
    for (const std::string* other : {&args.script, &args.dump})
        if (!args.record.empty() && !other->empty() && fs::equivalent(args.record, *other, ec))
            return Fail("--record " + args.record + " would overwrite the " +
                        (other == &args.script ? "--script" : "--dump") + " file");
    if (!args.record.empty())
        if (auto err = recorder.Open(args.record)) return Fail(*err);

    LaunchOptions::headless = args.headless;
    LaunchOptions::sceneOverride = args.scene;
    LaunchOptions::gameDataFile = args.gameData;
    LaunchOptions::seed = args.seed.value_or(0);
    if (!args.now.empty()) WallClock::pinned = now;
    // A recorded run keeps the clock it started at, so that its replay, pinned to it, sees the same.
    if (recorder.IsOpen() && !WallClock::pinned)
        WallClock::pinned =
            std::chrono::time_point_cast<std::chrono::seconds>(std::chrono::system_clock::now());
    LaunchOptions::saveDir = args.saveDir.empty() ? DefaultSaveDir() : fs::path(args.saveDir);
    // Warnings and errors always reach stderr; the info lines only when asked (SWEET_LOG_ECHO: as --verbose).
    Log::SetEchoLevel(args.verbose || std::getenv("SWEET_LOG_ECHO") ? LogLevel::Info : LogLevel::Warning);

    fs::create_directories(LaunchOptions::saveDir, ec);
    if (!PreferenceStore::Open(LaunchOptions::saveDir))
        return Fail("cannot open the save folder " + LaunchOptions::saveDir.string());
    // Declared before the window and the engine so that it closes the store after both are gone: scenes
    // torn down at exit still write (the level driver saves its play time then).
    struct StoreCloser
    {
        ~StoreCloser() { PreferenceStore::Close(); }
    } const closeStoreLast;
    for (const Arguments::Pref& p : args.prefs)
    {
        // Values were checked by the parser; from_chars reads them the same whatever the locale.
        if (p.type == "int")
        {
            int v = 0;
            std::from_chars(p.value.data(), p.value.data() + p.value.size(), v);
            PreferenceStore::SetInt(p.key, v);
        }
        if (p.type == "float")
        {
            float v = 0;
            std::from_chars(p.value.data(), p.value.data() + p.value.size(), v);
            PreferenceStore::SetFloat(p.key, v);
        }
        if (p.type == "string") PreferenceStore::SetString(p.key, p.value);
    }
    Random::InitState(LaunchOptions::seed);
    if (recorder.IsOpen()) recorder.WriteStart(RunStart());

    // The window opens before the engine so the renderer finds its GL context.
    std::unique_ptr<Window> window = EngineSetup::CreateWindow(args.headless);
    if (!args.headless)
    {
        std::string error;
        window->RememberPlacementIn((LaunchOptions::saveDir / "window.txt").string());
        if (!window->Open(args.windowWidth, args.windowHeight, args.fullscreen, error))
        {
            std::fprintf(stderr, "sweetshop: cannot open a window (%s); use --headless\n", error.c_str());
            return 1;
        }
        window->SetTitle("Sweet Shop");
    }

    Engine engine;
    EngineSetup::InstallAll(engine, args.headless);
    if (!engine.LoadSceneNow(FirstScene(args))) return Fail("cannot open the first scene");
    sweetshop::PauseMenu::Install();
    RenderStats::countPixels = args.countPixels;
    if (args.fps && !args.headless) sweetshop::FpsOverlay::Install();

    // Headless, scripted and screenshot runs step fixed frames as fast as they can; an interactive
    // window steps the same fixed frames paced to the target frame rate.
    std::optional<int> frames;
    if (args.frames)
        frames = *args.frames;
    else if (args.seconds)
        frames = FrameAt(*args.seconds);
    else if (!args.screenshotAt.empty())
        frames = FrameAt(args.screenshotAt.back()) + 1;
    else if (args.headless)
        frames = FrameAt(script.LastTime() + 1.0);
    // The built-in player runs until it has played its levels (with a cap of 200 s a level).
    if (args.autoplay)
    {
        AutoPlayer::levelsToPlay = *args.autoplay;
        AutoPlayer::releaseFraction = args.autoplayRelease;
        if (!args.frames && !args.seconds) frames = *args.autoplay * 6000;
    }
    bool paced = !args.headless && args.screenshotAt.empty() && !args.frames && !args.seconds;
    size_t shots = 0; // screenshots taken, in time order

    size_t next = 0;
    auto frameStart = std::chrono::steady_clock::now();
    int rc = 0;
    for (int f = 0; !frames || f < *frames; ++f)
    {
        double t = f * static_cast<double>(kFrameTime);
        if (recorder.IsOpen()) recorder.BeginFeeding(t);
        if (!args.headless && !window->PumpEvents()) break;
        while (next < script.steps.size() && script.steps[next].t <= t + 1e-9)
            FeedStep(script.steps[next++], recorder);
        if (recorder.IsOpen()) recorder.EndFeeding();
        engine.Step(kFrameTime);
        if (!args.headless)
        {
            for (; shots < args.screenshotAt.size() && FrameAt(args.screenshotAt[shots]) == f; ++shots)
            {
                std::string file = Arguments::ScreenshotFile(args.screenshot, args.screenshotAt[shots]);
                if (!Screenshot::Save(file))
                {
                    std::fprintf(stderr, "sweetshop: cannot write the screenshot %s\n", file.c_str());
                    rc = 1;
                }
            }
            window->Present();
        }
        if (!args.screenshotAt.empty() && shots == args.screenshotAt.size()) break;
        if (AutoPlayer::IsFinished()) break;
        if (sweetshop::PauseMenu::quitAsked()) break;
        // F11, pressed or scripted, switches between full screen and the window.
        if (Input::GetKeyDown("F11")) window->ToggleFullscreen();
        if (paced)
        {
            frameStart += std::chrono::microseconds(static_cast<long long>(1e6 / Time::targetFrameRate));
            std::this_thread::sleep_until(frameStart);
        }
    }
    if (shots < args.screenshotAt.size())
    {
        // The run ended first (the built-in player finished, the frames ran out, the window closed).
        std::fprintf(stderr, "sweetshop: the run ended before the screenshot at %s s\n",
                     Arguments::ScreenshotFile("%", args.screenshotAt[shots]).c_str());
        rc = 1;
    }
    if (!recorder.Close())
    {
        std::fprintf(stderr, "sweetshop: cannot write the record %s\n", args.record.c_str());
        rc = 1;
    }
    if (!args.dump.empty())
    {
        std::ofstream out(args.dump, std::ios::binary | std::ios::trunc);
        out << BuildDump(engine, *window).dump(2, ' ', false, nlohmann::json::error_handler_t::replace)
            << "\n";
        if (!out)
        {
            std::fprintf(stderr, "sweetshop: cannot write the dump %s\n", args.dump.c_str());
            rc = 1;
        }
    }
    return rc;
}
