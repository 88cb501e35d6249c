#include "engine/core/Log.h"

#include <cstdio>
#include <mutex>

namespace engine
{
namespace
{
struct LogState
{
    std::mutex mutex;
    std::vector<LogEntry> entries;
    bool echo = true;
    LogLevel least = LogLevel::Info;
};

LogState& State()
{
    static LogState state;
    return state;
}
} // namespace

void Log::Write(LogLevel level, std::string_view text)
{
    LogState& s = State();
    std::lock_guard lock(s.mutex);
    s.entries.push_back({level, std::string(text)});
    if (s.echo && level >= s.least)
        std::fprintf(stderr, "[%s] %.*s\n", LevelName(level), static_cast<int>(text.size()), text.data());
}

const std::vector<LogEntry>& Log::Entries()
{
    return State().entries;
}

void Log::Clear()
{
    std::lock_guard lock(State().mutex);
    State().entries.clear();
}

void Log::SetEcho(bool echo)
{
    State().echo = echo;
}

void Log::SetEchoLevel(LogLevel least)
{
    State().least = least;
}

bool Log::Contains(LogLevel level, std::string_view fragment)
{
    for (const LogEntry& e : State().entries)
        if (e.level == level && e.text.find(fragment) != std::string::npos) return true;
    return false;
}

int Log::Count(LogLevel level)
{
    int n = 0;
    for (const LogEntry& e : State().entries)
        n += e.level == level;
    return n;
}

const char* Log::LevelName(LogLevel level)
{
    switch (level)
    {
    case LogLevel::Info:
        return "info";
    case LogLevel::Warning:
        return "warning";
    case LogLevel::Error:
        return "error";
    }
    return "info";
}
} // namespace engine
