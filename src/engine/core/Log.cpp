/*
 * Keeps the log in one shared LogState with three separate records of each written line. Write
 * updates a bounded list of recent entries, a tally per distinct message and a total per level,
 * then echoes the line if allowed. Because the records are separate, an entry pushed out of the
 * list still counts in Counts and Count, while Contains can no longer find it.
 */
#include "engine/core/Log.h"

#include <algorithm>
#include <climits>
#include <cstdio>
#include <mutex>
#include <unordered_map>

namespace engine
{
namespace
{
constexpr const char* kOtherMessages = "(other messages)";

struct Tally
{
    long long count = 0;
    size_t order = 0; // first appearance, to keep the listing stable
};

struct LogState
{
    std::mutex mutex;
    std::deque<LogEntry> entries;
    long long dropped = 0;
    // Keyed by the level's digit and the text, so one text at two levels counts apart.
    std::unordered_map<std::string, Tally> counts;
    // Indexed by the LogLevel value, as is totals, so a new level needs larger arrays and a wider
    // loop in Counts.
    long long other[3] = {0, 0, 0};
    long long totals[3] = {0, 0, 0};
    bool echo = true;
    LogLevel least = LogLevel::Info;
};

LogState& State()
{
    // Built on first use, so code that logs during static initialisation finds it ready.
    static LogState state;
    return state;
}

std::string CountKey(LogLevel level, std::string_view text)
{
    std::string key(1, static_cast<char>('0' + static_cast<int>(level)));
    key.append(text);
    return key;
}
} // namespace

void Log::Write(LogLevel level, std::string_view text)
{
    LogState& s = State();
    std::lock_guard lock(s.mutex);
    int li = static_cast<int>(level);
    ++s.totals[li];
    // Only the newest entry is compared. Writing A, A, B, A stores three entries with repeats 2,
    // 1, 1, while the tally for A reaches 3.
    if (!s.entries.empty() && s.entries.back().level == level && s.entries.back().text == text)
        ++s.entries.back().repeats;
    else
    {
        s.entries.push_back({level, std::string(text)});
        if (s.entries.size() > kMaxEntries)
        {
            s.entries.pop_front();
            ++s.dropped;
        }
    }
    std::string key = CountKey(level, text);
    // Messages already known keep counting after the table is full; only new ones fall through to
    // the shared counter.
    if (auto it = s.counts.find(key); it != s.counts.end())
        ++it->second.count;
    else if (s.counts.size() < kMaxDistinct)
        s.counts.emplace(std::move(key), Tally{1, s.counts.size()});
    else
        ++s.other[li];
    if (s.echo && level >= s.least)
        std::fprintf(stderr, "[%s] %.*s\n", LevelName(level), static_cast<int>(text.size()), text.data());
}

const std::deque<LogEntry>& Log::Entries()
{
    return State().entries;
}

long long Log::DroppedEntries()
{
    return State().dropped;
}

std::vector<LogCount> Log::Counts()
{
    LogState& s = State();
    std::lock_guard lock(s.mutex);
    std::vector<std::pair<size_t, LogCount>> listed;
    listed.reserve(s.counts.size() + 3);
    for (const auto& [key, tally] : s.counts)
        listed.push_back(
            {tally.order, LogCount{static_cast<LogLevel>(key[0] - '0'), key.substr(1), tally.count}});
    for (int li = 0; li < 3; ++li)
        if (s.other[li] > 0)
            listed.push_back({SIZE_MAX, LogCount{static_cast<LogLevel>(li), kOtherMessages, s.other[li]}});
    std::sort(listed.begin(), listed.end(),
              [](const auto& a, const auto& b) {
                  return a.second.count != b.second.count ? a.second.count > b.second.count
                                                          : a.first < b.first;
              });
    std::vector<LogCount> out;
    out.reserve(listed.size());
    for (auto& [order, c] : listed)
        out.push_back(std::move(c));
    return out;
}

// Echo settings survive a clear; only the recorded data is reset.
void Log::Clear()
{
    LogState& s = State();
    std::lock_guard lock(s.mutex);
    s.entries.clear();
    s.counts.clear();
    s.dropped = 0;
    std::fill(std::begin(s.other), std::end(s.other), 0);
    std::fill(std::begin(s.totals), std::end(s.totals), 0);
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
    long long n = State().totals[static_cast<int>(level)];
    // Capped so that a very long run cannot overflow the int result.
    return static_cast<int>(std::min<long long>(n, INT_MAX));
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
