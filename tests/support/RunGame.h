#pragma once

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <random>
#include <sstream>
#include <string>
#include <sys/wait.h>
#include <vector>

namespace sweet::test
{
/// A scratch folder removed when the test ends.
struct TempDir
{
    std::filesystem::path path;
    TempDir()
    {
        std::random_device rd;
        path =
            std::filesystem::temp_directory_path() / ("sweet_" + std::to_string(rd()) + std::to_string(rd()));
        std::filesystem::create_directories(path);
    }
    ~TempDir()
    {
        // The error_code form does not throw; an exception leaving a destructor would end the test
        // process.
        std::error_code ec;
        std::filesystem::remove_all(path, ec);
    }
    std::filesystem::path operator/(const std::string& rel) const { return path / rel; }
    void Write(const std::string& rel, const std::string& text) const { std::ofstream(path / rel) << text; }
};

/// A display number to start xvfb-run's search at. Its `-a` takes the first number without a lock file,
/// so runs started together (parallel tests, several checkouts on one machine) from the same number race
/// for one display and one of them fails; a random start keeps them apart.
inline std::string XvfbServerNum()
{
    std::random_device rd;
    return std::to_string(100 + rd() % 30000);
}

/// The shell prefix that runs the game in a virtual display of the given screen size, without sound.
inline std::string XvfbPrefix(const std::string& screen = "800x1400x24")
{
    return "SDL_AUDIODRIVER=dummy xvfb-run -a -n " + XvfbServerNum() + " -s '-screen 0 " + screen + "' ";
}

// A json dump may allocate while it is torn down; a test run out of memory may stop there.
struct RunResult // NOLINT(bugprone-exception-escape)
{
    int exitCode = -1;
    std::string stderrText;
    nlohmann::json dump;
};

// Within single quotes the shell takes everything literally except the quote itself, so it's
// becomes 'it'\''s'.
inline std::string Quote(const std::string& s)
{
    std::string out = "'";
    for (char c : s)
    {
        if (c == '\'')
            out += "'\\''";
        else
            out += c;
    }
    return out + "'";
}

/// Runs the game executable with arguments; reads the dump when dumpFile is given and was written.
inline RunResult RunGame(const std::vector<std::string>& args, const std::filesystem::path& dumpFile = {},
                         const std::string& prefix = "")
{
    // prefix goes in unquoted, so it can set variables but must bring its own trailing space.
    std::string cmd = prefix + Quote(SWEET_GAME_EXE);
    for (const std::string& a : args)
        cmd += " " + Quote(a);
    std::filesystem::path errFile = std::filesystem::temp_directory_path() /
                                    ("sweet_err_" + std::to_string(std::random_device{}()) + ".txt");
    cmd += " 2>" + Quote(errFile.string());
    RunResult r;
    int status = std::system(cmd.c_str());
    r.exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    std::ifstream err(errFile);
    std::stringstream ss;
    ss << err.rdbuf();
    r.stderrText = ss.str();
    std::filesystem::remove(errFile);
    if (!dumpFile.empty() && std::filesystem::exists(dumpFile))
    {
        std::ifstream in(dumpFile);
        r.dump = nlohmann::json::parse(in, nullptr, false);
    }
    return r;
}

/// The texts of the dump's log lines at one level.
inline std::vector<std::string> LogTexts(const nlohmann::json& dump, const std::string& level)
{
    std::vector<std::string> out;
    // False for a null or discarded dump, which therefore gives an empty list.
    if (dump.contains("log"))
        for (auto& e : dump["log"])
            if (e["level"] == level) out.push_back(e["text"].get<std::string>());
    return out;
}
} // namespace sweet::test
