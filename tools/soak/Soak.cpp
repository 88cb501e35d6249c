// Plays N levels with the built-in player in a headless game and fails when its resident memory grows by
// more than 10 % between the end of level 20 and the end of level N: a leak shows as steady growth over
// hundreds of levels, while the first levels still fill caches.
//   sweet_soak [LEVELS (default 200)] [--game PATH]
// Progress is followed from outside through the save ("GameLevel" is raised as each level is finished, but
// not by a reward level); the number of levels played is read from the game's dump at the end. Memory at a
// level is the resident size sampled as that level ends, so the dump written at exit does not count.
#include <algorithm>
#include <chrono>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <exception>
#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <sqlite3.h>
#include <string>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>

namespace fs = std::filesystem;

namespace
{
long ResidentKiB(pid_t pid)
{
    std::ifstream in("/proc/" + std::to_string(pid) + "/status");
    std::string key;
    while (in >> key)
    {
        if (key == "VmRSS:")
        {
            long kib = 0;
            in >> kib;
            return kib;
        }
        std::getline(in, key);
    }
    return 0;
}

/// "GameLevel" of the save, or 0 while it cannot be read (the game writes it at once, so a read may wait).
int SavedLevel(const fs::path& file)
{
    sqlite3* db = nullptr;
    int level = 0;
    if (sqlite3_open_v2(file.c_str(), &db, SQLITE_OPEN_READONLY, nullptr) == SQLITE_OK)
    {
        sqlite3_busy_timeout(db, 1000);
        sqlite3_stmt* st = nullptr;
        if (sqlite3_prepare_v2(db, "SELECT value FROM prefs WHERE key = 'GameLevel'", -1, &st, nullptr) ==
                SQLITE_OK &&
            sqlite3_step(st) == SQLITE_ROW)
            level = sqlite3_column_int(st, 0);
        sqlite3_finalize(st);
    }
    sqlite3_close(db);
    return level;
}

/// Levels the built-in player finished, from the "autoplay" section of the dump; -1 without one.
long PlayedLevels(const fs::path& dump)
{
    std::ifstream in(dump);
    nlohmann::json j = nlohmann::json::parse(in, nullptr, false);
    if (j.is_discarded() || !j.is_object() || !j.contains("autoplay") || !j["autoplay"].is_array()) return -1;
    return static_cast<long>(j["autoplay"].size());
}

int Run(int argc, char** argv)
{
    int levels = 200;
    std::string game = SWEET_GAME_EXE;
    for (int i = 1; i < argc; ++i)
    {
        std::string a = argv[i];
        if (a == "--game" && i + 1 < argc)
            game = argv[++i];
        else if (a.find_first_not_of("0123456789") == std::string::npos && !a.empty() && a.size() < 6)
            levels = std::stoi(a);
        else
        {
            std::fprintf(stderr, "usage: sweet_soak [LEVELS] [--game PATH]\n");
            return 2;
        }
    }
    if (levels < 21)
    {
        std::fprintf(stderr, "sweet_soak: LEVELS must be above 20\n");
        return 2;
    }
    fs::path save = fs::temp_directory_path() / ("sweet_soak_" + std::to_string(getpid()));
    fs::remove_all(save);
    fs::create_directories(save);
    pid_t pid = fork();
    if (pid == 0)
    {
        std::string n = std::to_string(levels);
        freopen("/dev/null", "w", stderr);
        std::string dump = (save / "dump.json").string();
        execl(game.c_str(), game.c_str(), "--headless", "--autoplay", n.c_str(), "--save-dir", save.c_str(),
              "--seed", "7", "--dump", dump.c_str(), nullptr);
        _exit(127);
    }
    auto start = std::chrono::steady_clock::now();
    long at20 = 0, last = 0, peak = 0;
    int lastLevel = 0, status = 0;
    while (waitpid(pid, &status, WNOHANG) == 0)
    {
        long rss = ResidentKiB(pid);
        int level = SavedLevel(save / "prefs.sqlite3") - 1;
        if (rss > 0 && level > lastLevel)
        {
            lastLevel = level;
            if (level >= 20 && at20 == 0) at20 = rss;
            if (level >= 20) last = rss;
            double s = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
            std::printf("level %4d  %7.1f MB  %6.0f s\n", level, rss / 1024.0, s);
            std::fflush(stdout);
        }
        if (rss > 0 && lastLevel >= 20) peak = std::max(peak, rss);
        std::this_thread::sleep_for(std::chrono::milliseconds(200));
    }
    long played = PlayedLevels(save / "dump.json");
    fs::remove_all(save);
    if (!WIFEXITED(status) || WEXITSTATUS(status) != 0)
    {
        std::fprintf(stderr, "sweet_soak: the game ended with status %d after %d levels\n", status,
                     lastLevel);
        return 1;
    }
    if (at20 == 0 || played < levels)
    {
        std::fprintf(stderr, "sweet_soak: only %ld of %d levels were played\n", std::max(played, 0L), levels);
        return 1;
    }
    // Reward levels leave "GameLevel" as it was: the last level seen in the save is the last level played.
    std::printf("%ld levels played; %d of them raised \"GameLevel\" (a reward level leaves it as it was)\n",
                played, lastLevel);
    double growth = (static_cast<double>(last) - at20) / at20 * 100.0;
    std::printf("resident memory: level 20 %.1f MB, level %d %.1f MB (peak %.1f MB), growth %+.1f %%\n",
                at20 / 1024.0, lastLevel, last / 1024.0, peak / 1024.0, growth);
    if (growth > 10.0)
    {
        std::fprintf(stderr, "sweet_soak: resident memory grew by more than 10 %%\n");
        return 1;
    }
    return 0;
}
} // namespace

int main(int argc, char** argv)
{
    try
    {
        return Run(argc, argv);
    }
    catch (const std::exception& e) // a save folder that cannot be made or removed
    {
        std::fprintf(stderr, "sweet_soak: %s\n", e.what());
        return 2;
    }
}
