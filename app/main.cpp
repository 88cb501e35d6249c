// The game's entry point: the window build and the headless runner share everything but the frame pacing.
#include "Arguments.h"
#include "Script.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/core/Time.h"
#include "engine/input/Clickable.h"
#include "engine/input/Input.h"
#include "engine/input/Screen.h"
#include "engine/platform/Dump.h"
#include "engine/platform/EngineSetup.h"
#include "engine/platform/LaunchOptions.h"
#include "engine/platform/WallClock.h"
#include "engine/platform/Window.h"
#include "engine/prefs/PreferenceStore.h"
#include "engine/render/Screenshot.h"
#include "engine/resources/Resources.h"
#include "level/autoplay/AutoPlayer.h"

#include <charconv>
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
#include <thread>

namespace fs = std::filesystem;
using namespace engine;

namespace
{
constexpr float kFrameTime = 1.0f / 30.0f;
constexpr int kExitUsage = 2;

int Fail(const std::string& message)
{
    std::fprintf(stderr, "sweetshop: %s\n", message.c_str());
    return kExitUsage;
}

fs::path DefaultSaveDir()
{
    if (const char* x = std::getenv("XDG_DATA_HOME"); x && *x) return fs::path(x) / "sweetshop";
    if (const char* h = std::getenv("HOME"); h && *h) return fs::path(h) / ".local/share/sweetshop";
    return fs::current_path() / "sweetshop-save";
}

fs::path ExecutableDir()
{
    std::error_code ec;
    fs::path p = fs::read_symlink("/proc/self/exe", ec);
    return ec ? fs::current_path() : p.parent_path();
}

std::vector<fs::path> ResourceFolders(const std::string& overrideDir)
{
    std::vector<fs::path> out;
    fs::path exe = ExecutableDir();
    if (!overrideDir.empty())
        out.emplace_back(overrideDir);
    else if (fs::is_directory(exe / "resources"))
        out.push_back(exe / "resources");
    else
        out.emplace_back(SWEET_RESOURCE_DIR);
    if (fs::is_directory(exe / "generated"))
        out.push_back(exe / "generated");
    else
        out.emplace_back(SWEET_GENERATED_DIR);
    return out;
}

bool ParseNow(const std::string& text, std::chrono::system_clock::time_point& out)
{
    std::tm tm{};
    std::istringstream in(text);
    in >> std::get_time(&tm, "%Y-%m-%d %H:%M:%S");
    if (in.fail()) return false;
    tm.tm_isdst = -1;
    std::time_t t = std::mktime(&tm);
    if (t == static_cast<std::time_t>(-1)) return false;
    out = std::chrono::system_clock::from_time_t(t);
    return true;
}

/// Presses the button a script step names; a name without '/' must match exactly one active button.
void ClickPath(const std::string& path)
{
    Engine* e = Engine::instance;
    std::vector<Clickable*> found;
    auto consider = [&](GameObject* go)
    {
        if (!go || !go->activeInHierarchy()) return;
        for (auto& c : go->components())
            if (auto* cl = dynamic_cast<Clickable*>(c.get())) found.push_back(cl);
    };
    if (path.find('/') != std::string::npos)
    {
        for (Scene* s : {e->activeScene(), e->persistentScene()})
            if (GameObject* go = s->Find(path); go && found.empty()) consider(go);
    }
    else
    {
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
    }
    if (found.size() != 1)
    {
        Log::Error("Script click " + path + ": " + (found.empty() ? "no active button" : "several buttons") +
                   " of that name");
        return;
    }
    if (!found[0]->CanClick())
    {
        Log::Warning("Script click " + path + ": the button does not take taps now");
        return;
    }
    found[0]->Click();
}

void FeedStep(const ScriptStep& s)
{
    Vector2 p{s.x * static_cast<float>(Screen::width), s.y * static_cast<float>(Screen::height)};
    if (s.action == "click")
        ClickPath(s.path);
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

nlohmann::json BuildDump(Engine& engine)
{
    nlohmann::json d = nlohmann::json::object();
    d["scene"] = engine.activeScene() ? engine.activeScene()->name() : "";
    d["frame"] = engine.frame();
    // Frames are fixed, so the run time is exact in frames; print it without float drift.
    d["time"] = std::round(engine.frame() * (1000000.0 / 30.0)) / 1000000.0;
    nlohmann::json prefs = nlohmann::json::object();
    for (auto& [key, value] : PreferenceStore::All())
        std::visit([&](auto&& v) { prefs[key] = v; }, value);
    d["prefs"] = prefs;
    nlohmann::json log = nlohmann::json::array();
    for (const LogEntry& e : Log::Entries())
        log.push_back({{"level", Log::LevelName(e.level)}, {"text", e.text}});
    d["log"] = log;
    for (auto& [key, section] : Dump::All())
        d[key] = section();
    return d;
}

/// The first scene: the boot start-up when the game has one, else the scene asked for or the test scene.
std::string FirstScene(const Arguments& a)
{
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
    if (!args.resourcesDir.empty() && !fs::is_directory(args.resourcesDir))
        return Fail("no resources folder " + args.resourcesDir);
    std::chrono::system_clock::time_point now;
    if (!args.now.empty() && !ParseNow(args.now, now)) return Fail("--now needs 'YYYY-MM-DD HH:MM:SS'");
    if (!args.dump.empty())
    {
        fs::path parent = fs::path(args.dump).parent_path();
        if (!parent.empty() && !fs::is_directory(parent)) return Fail("no folder for the dump " + args.dump);
    }
    Resources::SetSearchPaths(ResourceFolders(args.resourcesDir));
    if (!args.scene.empty() && !Engine::HasScene(args.scene)) return Fail("unknown scene " + args.scene);

    LaunchOptions::headless = args.headless;
    LaunchOptions::sceneOverride = args.scene;
    LaunchOptions::gameDataFile = args.gameData;
    LaunchOptions::seed = args.seed.value_or(0);
    if (!args.now.empty()) WallClock::pinned = now;
    LaunchOptions::saveDir = args.saveDir.empty() ? DefaultSaveDir() : fs::path(args.saveDir);
    Log::SetEcho(!args.headless || std::getenv("SWEET_LOG_ECHO"));

    std::error_code ec;
    fs::create_directories(LaunchOptions::saveDir, ec);
    if (!PreferenceStore::Open(LaunchOptions::saveDir))
        return Fail("cannot open the save folder " + LaunchOptions::saveDir.string());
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

    // The window opens before the engine so the renderer finds its GL context.
    std::unique_ptr<Window> window = EngineSetup::CreateWindow(args.headless);
    if (!args.headless)
    {
        std::string error;
        if (!window->Open(args.windowWidth, args.windowHeight, args.fullscreen, error))
        {
            std::fprintf(stderr, "sweetshop: cannot open a window: %s (use --headless to run without one)\n",
                         error.c_str());
            PreferenceStore::Close();
            return 1;
        }
        window->SetTitle("Sweet Shop");
    }

    Engine engine;
    EngineSetup::InstallAll(engine, args.headless);
    if (!engine.LoadSceneNow(FirstScene(args))) return Fail("cannot open the first scene");

    // Headless, scripted and screenshot runs step fixed frames as fast as they can; an interactive
    // window steps the same fixed frames paced to the target frame rate.
    std::optional<int> frames;
    if (args.frames)
        frames = *args.frames;
    else if (args.seconds)
        frames = static_cast<int>(*args.seconds / kFrameTime + 0.5);
    else if (args.screenshotAt)
        frames = static_cast<int>(*args.screenshotAt / kFrameTime + 0.5) + 1;
    else if (args.headless)
        frames = static_cast<int>((script.LastTime() + 1.0) / kFrameTime + 0.5);
    // The built-in player runs until it has played its levels (with a cap of 200 s a level).
    if (args.autoplay)
    {
        AutoPlayer::levelsToPlay = *args.autoplay;
        if (!args.frames && !args.seconds) frames = *args.autoplay * 6000;
    }
    bool paced = !args.headless && !args.screenshotAt && !args.frames && !args.seconds;
    int screenshotFrame = args.screenshotAt ? static_cast<int>(*args.screenshotAt / kFrameTime + 0.5) : -1;

    size_t next = 0;
    auto frameStart = std::chrono::steady_clock::now();
    int rc = 0;
    for (int f = 0; !frames || f < *frames; ++f)
    {
        if (!args.headless && !window->PumpEvents()) break;
        double t = f * static_cast<double>(kFrameTime);
        while (next < script.steps.size() && script.steps[next].t <= t + 1e-9)
            FeedStep(script.steps[next++]);
        engine.Step(kFrameTime);
        if (!args.headless)
        {
            if (f == screenshotFrame && !Screenshot::Save(args.screenshot)) rc = 1;
            window->Present();
        }
        if (f == screenshotFrame) break;
        if (AutoPlayer::IsFinished()) break;
        if (paced)
        {
            frameStart += std::chrono::microseconds(static_cast<long long>(1e6 / Time::targetFrameRate));
            std::this_thread::sleep_until(frameStart);
        }
    }
    if (!args.dump.empty())
    {
        std::ofstream out(args.dump, std::ios::binary | std::ios::trunc);
        out << BuildDump(engine).dump(2, ' ', false, nlohmann::json::error_handler_t::replace) << "\n";
        if (!out)
        {
            std::fprintf(stderr, "sweetshop: cannot write the dump %s\n", args.dump.c_str());
            rc = 1;
        }
    }
    PreferenceStore::Close();
    return rc;
}
