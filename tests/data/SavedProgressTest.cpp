/*
 * Tests the layer between the raw preference store and the game, which has to turn whatever was
 * saved into usable values. The tests put values of the right and the wrong kind into an in-memory
 * store, read them back through SavedProgress and check both the result and whether a warning was
 * logged. The log is part of the expected behaviour, so tests that check several values clear it
 * between them. Level lists, the last recipe, login times and counters each have their own text
 * form or range to keep.
 */
#include "data/SavedProgress.h"

#include "data/G.h"
#include "engine/core/Log.h"
#include "engine/prefs/PreferenceStore.h"

#include <climits>
#include <gtest/gtest.h>

namespace
{
using engine::Log;
using engine::LogLevel;
using engine::PreferenceStore;

class SavedProgressTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // Starts each test with an empty store in memory, so no saved file is read or changed.
        PreferenceStore::OpenInMemory();
        Log::SetEcho(false);
        Log::Clear();
    }
    void TearDown() override { Log::SetEcho(true); }
};

TEST_F(SavedProgressTest, GameLevelFallsBackToAPlayableLevel)
{
    struct Case
    {
        const char* name;
        // A plain function pointer is enough, because none of the lambdas in the table capture
        // anything.
        void (*store)();
        int level;
        bool isWarned;
    };
    // A value of another kind is still used when it can be converted, but with a warning: 12.75 is
    // cut to 12 and the text "15" gives 15. Values below 1, beyond the int range or not numeric
    // fall back to level 1. An absent key also gives 1, without a warning.
    const Case cases[] = {
        {"absent", [] {}, 1, false},
        {"stored", [] { PreferenceStore::SetInt(G::GAME_LEVEL, 7); }, 7, false},
        {"zero", [] { PreferenceStore::SetInt(G::GAME_LEVEL, 0); }, 1, true},
        {"negative", [] { PreferenceStore::SetInt(G::GAME_LEVEL, -3); }, 1, true},
        {"float", [] { PreferenceStore::SetFloat(G::GAME_LEVEL, 12.75f); }, 12, true},
        {"huge float", [] { PreferenceStore::SetFloat(G::GAME_LEVEL, 3e12f); }, 1, true},
        {"number text", [] { PreferenceStore::SetString(G::GAME_LEVEL, "15"); }, 15, true},
        {"garbage text", [] { PreferenceStore::SetString(G::GAME_LEVEL, "level five"); }, 1, true},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        PreferenceStore::DeleteAll();
        Log::Clear();
        c.store();
        EXPECT_EQ(SavedProgress::GameLevel(), c.level);
        // Compares in both directions, so a needless warning fails just like a missing one.
        EXPECT_EQ(Log::Contains(LogLevel::Warning, "GameLevel"), c.isWarned);
    }
}

TEST_F(SavedProgressTest, ReadsOfTheOtherKindsConvertAndWarn)
{
    PreferenceStore::SetInt(G::UPGRADE_ONLINE_TIME, 42);
    EXPECT_FLOAT_EQ(SavedProgress::GetFloat(G::UPGRADE_ONLINE_TIME), 42.0f);
    PreferenceStore::SetString(G::GAME_SAUCE_HEIGHT, "7.5");
    EXPECT_FLOAT_EQ(SavedProgress::GetFloat(G::GAME_SAUCE_HEIGHT, 1000.0f), 7.5f);
    PreferenceStore::SetString(G::GAME_SAUCE_HEIGHT, "deep");
    EXPECT_FLOAT_EQ(SavedProgress::GetFloat(G::GAME_SAUCE_HEIGHT, 1000.0f), 1000.0f);
    PreferenceStore::SetInt(G::LANG, 3);
    EXPECT_EQ(SavedProgress::GetString(G::LANG, "en"), "3");
    // One warning for each of the four reads above: an int read as a float, a number in text, text
    // that is no number and an int read as a string.
    EXPECT_EQ(Log::Count(LogLevel::Warning), 4);
    // Values of the written kind are read silently.
    Log::Clear();
    PreferenceStore::SetInt(G::GAME_COIN, 250);
    PreferenceStore::SetFloat(G::GAME_CUR_CUIPI_SCORE, 0.25f);
    PreferenceStore::SetString(G::LANG, "cn");
    EXPECT_EQ(SavedProgress::GetInt(G::GAME_COIN), 250);
    EXPECT_FLOAT_EQ(SavedProgress::GetFloat(G::GAME_CUR_CUIPI_SCORE), 0.25f);
    EXPECT_EQ(SavedProgress::GetString(G::LANG), "cn");
    // A key that was never written gives the default and counts as normal, so the log stays
    // silent.
    EXPECT_EQ(SavedProgress::GetInt("NeverWritten", 9), 9);
    EXPECT_EQ(Log::Count(LogLevel::Warning), 0);
}

TEST_F(SavedProgressTest, PreviousGlobalLevelsDropEntriesThatAreNoLevel)
{
    struct Case
    {
        const char* stored;
        std::vector<int> ids;
        bool isWarned;
    };
    // Bad entries are dropped one by one and the rest keep their order, so "3,x,12" gives 3 and
    // 12. Empty pieces, numbers below 1 and "1.5" are no levels. An entirely empty text is a valid
    // empty list and logs nothing.
    for (const Case& c : {Case{"", {}, false}, Case{"3,7,12", {3, 7, 12}, false},
                          Case{"3,x,12", {3, 12}, true}, Case{"3,,12,", {3, 12}, true}, Case{"abc", {}, true},
                          Case{"4,-1,0,5", {4, 5}, true}, Case{"1.5,2", {2}, true}})
    {
        SCOPED_TRACE(c.stored);
        Log::Clear();
        PreferenceStore::SetString(G::GAME_PREVIOUS_GLOBAL_LEVEL, c.stored);
        EXPECT_EQ(SavedProgress::PreviousGlobalLevels(), c.ids);
        EXPECT_EQ(Log::Contains(LogLevel::Warning, "GamePreviousGlobalLevel"), c.isWarned);
    }
    SavedProgress::SetPreviousGlobalLevels({3, 7, 12});
    EXPECT_EQ(PreferenceStore::GetString(G::GAME_PREVIOUS_GLOBAL_LEVEL), "3,7,12");
}

TEST_F(SavedProgressTest, MalformedPreviousLevelGivesNoRecipe)
{
    SavedProgress::SetPreviousLevel(TargetFood::McFlurry, 14);
    // The form is the food's number, an underscore and the recipe id, so McFlurry with recipe 14
    // is "2_14".
    EXPECT_EQ(PreferenceStore::GetString(G::GAME_PREVIOUS_LEVEL), "2_14");
    std::optional<SavedProgress::PreviousLevel> previous = SavedProgress::GetPreviousLevel();
    ASSERT_TRUE(previous.has_value());
    EXPECT_EQ(previous->food, TargetFood::McFlurry);
    EXPECT_EQ(previous->levelDataId, 14);

    // Each text breaks one rule: a wrong separator, a missing half, letters, an unknown food such
    // as 7, a third part, or an id of 0. The whole value is then refused and nothing is guessed
    // from the valid half.
    for (const char* bad : {"2-14", "2_", "_14", "x_1", "7_3", "1_2_3", "2_0", "-1_4"})
    {
        SCOPED_TRACE(bad);
        Log::Clear();
        PreferenceStore::SetString(G::GAME_PREVIOUS_LEVEL, bad);
        EXPECT_FALSE(SavedProgress::GetPreviousLevel().has_value());
        EXPECT_TRUE(Log::Contains(LogLevel::Warning, "GamePreviousLevel"));
    }
    PreferenceStore::DeleteKey(G::GAME_PREVIOUS_LEVEL);
    EXPECT_FALSE(SavedProgress::GetPreviousLevel().has_value());
}

TEST_F(SavedProgressTest, DefaultTaiyakiPotTexts)
{
    for (const char* value : {"", "0", "0_kaoguo"})
        EXPECT_TRUE(SavedProgress::IsDefaultTaiyakiPot(value)) << value;
    // "00_kaoguo" is not the default although its number is 0, so the text is matched as written
    // and not by value.
    for (const char* value : {"3_kaoguo", "3", "00_kaoguo"})
        EXPECT_FALSE(SavedProgress::IsDefaultTaiyakiPot(value)) << value;
}

TEST_F(SavedProgressTest, LoginMomentsCountWholeDays)
{
    long long now = SavedProgress::NowDateTime();
    // The text form has to keep the full precision, because the parsed value must equal the
    // original to the tick.
    std::optional<long long> back = SavedProgress::ParseDateTime(SavedProgress::DateTimeText(now));
    ASSERT_TRUE(back.has_value());
    EXPECT_EQ(*back, now);
    // Ticks of local time since year one: this century lies between 6.3e17 and 6.4e17.
    EXPECT_GT(now, 630000000000000000LL);
    EXPECT_LT(now, 640000000000000000LL);

    // A day in ticks of 100 nanoseconds: 86,400 seconds times 10,000,000.
    const long long day = 864000000000LL;
    // One tick short of three days still counts as 2. Negative spans are cut towards zero as well:
    // minus half a day gives 0, where rounding down would give -1.
    EXPECT_EQ(SavedProgress::WholeDaysBetween(now, now + 3 * day - 1), 2);
    EXPECT_EQ(SavedProgress::WholeDaysBetween(now, now + 3 * day), 3);
    EXPECT_EQ(SavedProgress::WholeDaysBetween(now, now - day / 2), 0);
    EXPECT_EQ(SavedProgress::WholeDaysBetween(now, now - 2 * day - 5), -2);

    EXPECT_FALSE(SavedProgress::ParseDateTime("yesterday").has_value());
    EXPECT_TRUE(Log::Contains(LogLevel::Warning, "yesterday"));
}
} // namespace

TEST_F(SavedProgressTest, CountersStopAtTheEndsOfTheIntRangeInsteadOfWrapping)
{
    // The sum is held at the nearest end of the range, so INT_MAX plus 1 stays INT_MAX. The last
    // row reaches INT_MIN exactly, which is still a valid result.
    const struct
    {
        int saved, delta, expected;
    } cases[] = {{INT_MAX, 1, INT_MAX},
                 {INT_MAX - 1, 1, INT_MAX},
                 {INT_MIN, -1, INT_MIN},
                 {INT_MIN, 1, INT_MIN + 1},
                 {5, 1, 6},
                 {0, INT_MIN, INT_MIN}};
    for (const auto& c : cases)
    {
        SCOPED_TRACE(std::to_string(c.saved) + " + " + std::to_string(c.delta));
        PreferenceStore::SetInt("Counter", c.saved);
        EXPECT_EQ(SavedProgress::Increment("Counter", 0, c.delta), c.expected);
        // The stored value must equal the returned one, so the next increment continues from the
        // limited number.
        EXPECT_EQ(PreferenceStore::GetInt("Counter", 0), c.expected);
    }
    // An absent key starts from its default; a number saved as text is read as GetInt reads it.
    PreferenceStore::DeleteKey("Counter");
    // The second argument is the starting value for an absent key, not the step: 1 plus the
    // default step of 1 gives 2.
    EXPECT_EQ(SavedProgress::Increment("Counter", 1), 2);
    PreferenceStore::SetString("Counter", "2147483647");
    EXPECT_EQ(SavedProgress::Increment("Counter", 1), INT_MAX);
}
