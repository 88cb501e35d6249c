// Starts the headless game with the built-in player on one save folder, kills it with SIGKILL at a random
// moment, and checks the save: it opens, passes PRAGMA integrity_check, and "GameLevel" is never lower
// than the highest value seen before. Repeats KILLS times (default 1000); the next start plays on from the
// save the kill left.
//   sweet_kill9 [KILLS] [--max-ms MS] [--seed N] [--game PATH]
#include <chrono>
#include <csignal>
#include <cstdio>
#include <filesystem>
#include <random>
#include <sqlite3.h>
#include <string>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>

namespace fs = std::filesystem;

namespace
{
struct Check
{
    bool opens = false;
    std::string integrity;
    int level = 0;
    bool hasLevel = false;
};

Check Inspect(const fs::path& file)
{
    Check c;
    sqlite3* db = nullptr;
    // Read-write, as the game opens it: a log left by the kill is rolled into the file the same way.
    if (sqlite3_open_v2(file.c_str(), &db, SQLITE_OPEN_READWRITE, nullptr) != SQLITE_OK)
    {
        sqlite3_close(db);
        return c;
    }
    c.opens = true;
    sqlite3_stmt* st = nullptr;
    if (sqlite3_prepare_v2(db, "PRAGMA integrity_check", -1, &st, nullptr) == SQLITE_OK &&
        sqlite3_step(st) == SQLITE_ROW)
        c.integrity = reinterpret_cast<const char*>(sqlite3_column_text(st, 0));
    sqlite3_finalize(st);
    if (sqlite3_prepare_v2(db, "SELECT value FROM prefs WHERE key = 'GameLevel'", -1, &st, nullptr) ==
            SQLITE_OK &&
        sqlite3_step(st) == SQLITE_ROW)
    {
        c.level = sqlite3_column_int(st, 0);
        c.hasLevel = true;
    }
    sqlite3_finalize(st);
    sqlite3_close(db);
    return c;
}
} // namespace

int main(int argc, char** argv)
{
    int kills = 1000, maxMs = 3000;
    unsigned seed = std::random_device{}();
    std::string game = SWEET_GAME_EXE;
    for (int i = 1; i < argc; ++i)
    {
        std::string a = argv[i];
        if (a == "--max-ms" && i + 1 < argc)
            maxMs = std::stoi(argv[++i]);
        else if (a == "--seed" && i + 1 < argc)
            seed = static_cast<unsigned>(std::stoul(argv[++i]));
        else if (a == "--game" && i + 1 < argc)
            game = argv[++i];
        else if (!a.empty() && a.find_first_not_of("0123456789") == std::string::npos && a.size() < 7)
            kills = std::stoi(a);
        else
        {
            std::fprintf(stderr, "usage: sweet_kill9 [KILLS] [--max-ms MS] [--seed N] [--game PATH]\n");
            return 2;
        }
    }
    fs::path save = fs::temp_directory_path() / ("sweet_kill9_" + std::to_string(getpid()));
    fs::remove_all(save);
    fs::create_directories(save);
    std::mt19937 rng(seed);
    std::uniform_int_distribution<int> wait(0, maxMs);
    int highest = 0, failures = 0, finished = 0, damaged = 0;
    std::printf("sweet_kill9: %d kills of %s, up to %d ms into each run, seed %u\n", kills, game.c_str(),
                maxMs, seed);
    for (int k = 1; k <= kills; ++k)
    {
        pid_t pid = fork();
        if (pid == 0)
        {
            freopen("/dev/null", "w", stderr);
            execl(game.c_str(), game.c_str(), "--headless", "--autoplay", "100000", "--save-dir",
                  save.c_str(), nullptr);
            _exit(127);
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(wait(rng)));
        kill(pid, SIGKILL);
        int status = 0;
        waitpid(pid, &status, 0);
        if (WIFEXITED(status)) ++finished; // ended before the kill (should not happen with 100000 levels)
        Check c = Inspect(save / "prefs.sqlite3");
        bool ok = c.opens && c.integrity == "ok" && (!c.hasLevel || c.level >= highest);
        if (!ok)
        {
            ++failures;
            std::printf("kill %d: opens %d, integrity \"%s\", GameLevel %d (highest before %d)\n", k, c.opens,
                        c.integrity.c_str(), c.level, highest);
        }
        if (c.hasLevel && c.level > highest) highest = c.level;
        if (k % 100 == 0)
        {
            std::printf("%5d kills, GameLevel %d, %d failures\n", k, highest, failures);
            std::fflush(stdout);
        }
    }
    // A kill must never leave a file the game takes for damaged (it would move it aside at the next start).
    for (const auto& e : fs::directory_iterator(save))
        damaged += e.path().filename().string().find(".damaged-") != std::string::npos;
    fs::remove_all(save);
    std::printf("sweet_kill9: %d kills, %d bad saves, %d moved-aside saves, %d runs ended on their own, "
                "GameLevel reached %d\n",
                kills, failures, damaged, finished, highest);
    return failures == 0 && damaged == 0 ? 0 : 1;
}
