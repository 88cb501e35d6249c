#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace engine
{
enum class LogLevel
{
    Info,
    Warning,
    Error
};

struct LogEntry
{
    LogLevel level;
    std::string text;
};

/// The engine's log: three levels, kept in memory (for tests and the headless dump) and echoed to stderr.
class Log
{
public:
    static void Info(std::string_view text) { Write(LogLevel::Info, text); }
    static void Warning(std::string_view text) { Write(LogLevel::Warning, text); }
    static void Error(std::string_view text) { Write(LogLevel::Error, text); }
    static void Write(LogLevel level, std::string_view text);

    static const std::vector<LogEntry>& Entries();
    static void Clear();
    /// Whether lines are also written to stderr (on by default; the runner and tests may quiet it).
    static void SetEcho(bool echo);
    /// The least level written to stderr while echoing (info by default; the game shows warnings and
    /// errors unless asked to be verbose).
    static void SetEchoLevel(LogLevel least);
    static bool Contains(LogLevel level, std::string_view fragment);
    static int Count(LogLevel level);
    static const char* LevelName(LogLevel level);
};
} // namespace engine
