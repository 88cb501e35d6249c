#pragma once

#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace engine
{
/// Opens a web address in the system browser. Only an absolute http or https address without spaces or
/// control characters is handed on; anything else is logged as an error and nothing starts.
class UrlOpener
{
public:
    virtual ~UrlOpener() = default;

    /// Checks the address and hands it to the installed opener; false when refused or it could not start.
    static bool Open(const std::string& url);
    static bool IsOpenable(std::string_view url);

    /// The opener in use (the engine setup installs the desktop one, or the stand-in when headless).
    static void Install(std::unique_ptr<UrlOpener> opener);
    static UrlOpener* Installed();

protected:
    /// Starts the browser on an address that has passed the check.
    virtual bool Launch(const std::string& url) = 0;
};

/// The desktop opener: starts "xdg-open" with the address as its one argument, directly, without a shell,
/// so nothing in the address is read as a command.
class DesktopUrlOpener : public UrlOpener
{
public:
    /// Starts a program from its argument list; the real one spawns it and reaps it in the background.
    using Spawn = std::function<bool(const std::vector<std::string>& argv)>;
    explicit DesktopUrlOpener(Spawn spawn = SpawnDetached);

    static bool SpawnDetached(const std::vector<std::string>& argv);

protected:
    bool Launch(const std::string& url) override;

private:
    Spawn spawn_;
};

/// The headless stand-in: logs "open url: " followed by the address.
class LoggingUrlOpener : public UrlOpener
{
protected:
    bool Launch(const std::string& url) override;
};
} // namespace engine
