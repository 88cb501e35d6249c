#pragma once

#include <cstddef>
#include <deque>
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
    /// How many times in a row the line was written (a repeated line is counted, not stored again).
    long long repeats = 1;
};

/// How often one distinct message was written over the whole run.
struct LogCount
{
    LogLevel level;
    std::string text;
    long long count = 0;
};

/// The engine's log: three levels, kept in memory (for tests and the headless dump) and echoed to stderr.
/// Memory stays bounded however long a run lasts: only the last kMaxEntries entries are kept, a line equal
/// to the one before only raises that entry's repeat count, and each distinct message (up to
/// kMaxDistinct of them) keeps a count of every time it was written.
class Log
{
public:
    static constexpr size_t kMaxEntries = 10000;
    static constexpr size_t kMaxDistinct = 10000;

    static void Info(std::string_view text) { Write(LogLevel::Info, text); }
    static void Warning(std::string_view text) { Write(LogLevel::Warning, text); }
    static void Error(std::string_view text) { Write(LogLevel::Error, text); }
    static void Write(LogLevel level, std::string_view text);

    /// The last entries, oldest first.
    static const std::deque<LogEntry>& Entries();
    /// Entries dropped from the front to keep the bound.
    static long long DroppedEntries();
    /// Every distinct message with its count, most frequent first (then by first appearance). Messages
    /// past the distinct bound are counted together under "(other messages)".
    static std::vector<LogCount> Counts();
    static void Clear();
    /// Whether lines are also written to stderr (on by default; the runner and tests may quiet it).
    static void SetEcho(bool echo);
    /// The least level written to stderr while echoing (info by default; the game shows warnings and
    /// errors unless asked to be verbose).
    static void SetEchoLevel(LogLevel least);
    /// Whether a kept entry of the level contains the fragment.
    static bool Contains(LogLevel level, std::string_view fragment);
    /// Lines written at the level since the last Clear (repeats included, dropped entries too).
    static int Count(LogLevel level);
    static const char* LevelName(LogLevel level);
};
} // namespace engine
