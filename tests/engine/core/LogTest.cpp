/*
 * Checks that the log stays bounded however much is written: consecutive repeats fold into one
 * entry, old entries drop off the front, and separate message counts are capped. The log is shared
 * static state, so the fixture clears it around each test.
 */
#include "engine/core/Log.h"

#include <gtest/gtest.h>
#include <string>

using namespace engine;

namespace
{
class LogTest : public testing::Test
{
protected:
    void SetUp() override
    {
        Log::SetEcho(false);
        Log::Clear();
    }
    void TearDown() override { Log::Clear(); }
};

// Text and level together identify a count; 0 means the pair has none of its own.
long long CountOf(const std::string& text, LogLevel level)
{
    for (const LogCount& c : Log::Counts())
        if (c.text == text && c.level == level) return c.count;
    return 0;
}
} // namespace

TEST_F(LogTest, RepeatedLinesAreCountedOnTheirEntryNotStoredAgain)
{
    Log::Info("start");
    for (int i = 0; i < 300000; ++i)
        Log::Info("Vibration: performHapticFeedback(1)");
    Log::Warning("Vibration: performHapticFeedback(1)"); // another level is another line
    Log::Info("start");

    // The second "start" gets a new entry because other lines came between: start, the folded info
    // line, the warning, start.
    ASSERT_EQ(Log::Entries().size(), 4u);
    EXPECT_EQ(Log::Entries()[1].repeats, 300000);
    EXPECT_EQ(Log::Entries()[2].repeats, 1);
    EXPECT_EQ(Log::Count(LogLevel::Info), 300002);
    EXPECT_EQ(CountOf("Vibration: performHapticFeedback(1)", LogLevel::Info), 300000);
    EXPECT_EQ(CountOf("start", LogLevel::Info), 2);
    // Counts puts the most frequent message first, although "start" was logged earlier.
    EXPECT_EQ(Log::Counts().front().text, "Vibration: performHapticFeedback(1)");
    EXPECT_EQ(Log::DroppedEntries(), 0);
}

TEST_F(LogTest, OnlyTheLastEntriesAreKeptAndDistinctCountsAreBounded)
{
    // Exceeds both limits by at least 500, whatever their values.
    const size_t n = Log::kMaxEntries + Log::kMaxDistinct + 500;
    for (size_t i = 0; i < n; ++i)
        Log::Error("line " + std::to_string(i));

    ASSERT_EQ(Log::Entries().size(), Log::kMaxEntries);
    EXPECT_EQ(Log::Entries().back().text, "line " + std::to_string(n - 1));
    EXPECT_EQ(Log::Entries().front().text, "line " + std::to_string(n - Log::kMaxEntries));
    EXPECT_EQ(Log::DroppedEntries(), static_cast<long long>(n - Log::kMaxEntries));
    // Totals still include dropped entries.
    EXPECT_EQ(Log::Count(LogLevel::Error), static_cast<int>(n));
    EXPECT_FALSE(Log::Contains(LogLevel::Error, "line 0"));

    // The first kMaxDistinct messages keep their own count; the rest share one.
    std::vector<LogCount> counts = Log::Counts();
    EXPECT_EQ(counts.size(), Log::kMaxDistinct + 1);
    EXPECT_EQ(CountOf("line 0", LogLevel::Error), 1);
    EXPECT_EQ(CountOf("(other messages)", LogLevel::Error), static_cast<long long>(n - Log::kMaxDistinct));
    EXPECT_EQ(counts.front().text, "(other messages)");
}
