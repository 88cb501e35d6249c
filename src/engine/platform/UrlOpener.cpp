/*
 * Checks a web address, then passes it to whichever opener is installed. At start-up an installer
 * is registered with the engine setup; when that runs, it puts either the logging or the desktop
 * opener into a single process-wide slot. Open reads the slot after the check, so an opener must
 * have been installed first or the call fails. The desktop opener starts a separate process and
 * does not wait for it.
 */
#include "engine/platform/UrlOpener.h"

#include "engine/core/Log.h"
#include "engine/platform/EngineSetup.h"

#include <cerrno>
#include <cstring>
#include <spawn.h>
#include <sys/wait.h>
#include <thread>

extern char** environ;

namespace engine
{
namespace
{
std::unique_ptr<UrlOpener>& Slot()
{
    static std::unique_ptr<UrlOpener> opener;
    return opener;
}

[[maybe_unused]] const bool installed =
    EngineSetup::Register(5,
                          [](Engine&, bool headless)
                          {
                              if (headless)
                                  UrlOpener::Install(std::make_unique<LoggingUrlOpener>());
                              else
                                  UrlOpener::Install(std::make_unique<DesktopUrlOpener>());
                          });
} // namespace

bool UrlOpener::IsOpenable(std::string_view url)
{
    std::string_view rest;
    if (url.starts_with("https://"))
        rest = url.substr(8);
    else if (url.starts_with("http://"))
        rest = url.substr(7);
    else
        return false;
    // An address needs a host before any path.
    if (rest.empty() || rest.front() == '/') return false;
    // Unsigned, so bytes from 0x80 up count as large values and pass, instead of looking negative
    // and falling below 0x20.
    for (unsigned char c : url)
        if (c <= 0x20 || c == 0x7F) return false;
    return true;
}

bool UrlOpener::Open(const std::string& url)
{
    if (!IsOpenable(url))
    {
        Log::Error("Refusing to open \"" + url +
                   "\": only an http or https address without spaces is opened");
        return false;
    }
    UrlOpener* opener = Installed();
    if (!opener)
    {
        Log::Error("No address opener to open " + url);
        return false;
    }
    return opener->Launch(url);
}

void UrlOpener::Install(std::unique_ptr<UrlOpener> opener)
{
    // Destroys the previous opener, so pointers taken earlier from Installed() end here.
    Slot() = std::move(opener);
}

UrlOpener* UrlOpener::Installed()
{
    return Slot().get();
}

DesktopUrlOpener::DesktopUrlOpener(Spawn spawn) : spawn_(std::move(spawn)) {}

bool DesktopUrlOpener::Launch(const std::string& url)
{
    if (spawn_({"xdg-open", url})) return true;
    Log::Error("Could not start xdg-open for " + url);
    return false;
}

bool DesktopUrlOpener::SpawnDetached(const std::vector<std::string>& argv)
{
    if (argv.empty()) return false;
    std::vector<char*> args;
    // The pointers borrow from argv, which outlives the spawn call.
    for (const std::string& a : argv)
        args.push_back(const_cast<char*>(a.c_str()));
    args.push_back(nullptr);
    pid_t pid = 0;
    // Searches PATH and returns the error number itself, not through errno; zero says nothing
    // about whether a page opened.
    int rc = posix_spawnp(&pid, args[0], nullptr, nullptr, args.data(), environ);
    if (rc != 0)
    {
        Log::Error(argv[0] + ": " + std::strerror(rc));
        return false;
    }
    // Reaped in the background so no finished child is left behind.
    std::thread([pid] { waitpid(pid, nullptr, 0); }).detach();
    return true;
}

bool LoggingUrlOpener::Launch(const std::string& url)
{
    Log::Info("open url: " + url);
    return true;
}
} // namespace engine
