/*
 * Pins down how G turns coin amounts into short text, reads colours from text and draws chances.
 * The number formatting is tested from a table of boundary values, the colours with good and
 * malformed text, and both again under a locale that writes a decimal comma. The locale, the log
 * echo and the random state are shared by the whole process, so the tests that change the first
 * two put them back.
 */
#include "data/G.h"
#include "engine/core/Log.h"
#include "engine/core/Random.h"

#include <climits>
#include <clocale>
#include <gtest/gtest.h>
#include <string>

namespace
{
struct FormatCase
{
    int num;
    const char* text;
};

class FormatNumTest : public ::testing::TestWithParam<FormatCase>
{
};

TEST_P(FormatNumTest, ShowsTheCoinText)
{
    EXPECT_EQ(G::FormatNum(GetParam().num), GetParam().text);
}

// A unit starts strictly above its threshold: 1000 stays "1000" and 1001 becomes "1.00K". Rounding
// happens after the unit is chosen, so 999999 gives 999.999 and prints as "1000.00K". Negative
// amounts get no unit.
INSTANTIATE_TEST_SUITE_P(
    Boundaries, FormatNumTest,
    ::testing::Values(FormatCase{0, "0"}, FormatCase{-5, "-5"}, FormatCase{INT_MIN, "-2147483648"},
                      FormatCase{999, "999"}, FormatCase{1000, "1000"}, FormatCase{1001, "1.00K"},
                      FormatCase{1500, "1.50K"}, FormatCase{999999, "1000.00K"},
                      FormatCase{1000000, "1000.00K"}, FormatCase{1000001, "1.00M"},
                      FormatCase{1500000, "1.50M"},
                      // As a float 999999999 is 1e9 exactly.
                      FormatCase{999999999, "1000.00M"}, FormatCase{1000000000, "1000.00M"},
                      FormatCase{1000000001, "1.00B"}, FormatCase{INT_MAX, "2.15B"}),
    // Named by the number, with "minus" for the sign (test names are letters and digits).
    [](const ::testing::TestParamInfo<FormatCase>& info)
    {
        int n = info.param.num;
        std::string digits = std::to_string(n);
        // Drops the sign from the text instead of negating the number, since -INT_MIN does not fit
        // in an int.
        return n < 0 ? "minus" + digits.substr(1) : digits;
    });

TEST(ColorFromStringTest, ParsesTriplesWithAlphaOne)
{
    EXPECT_EQ(G::ColorFromString("0.2,0.4,0.6"), engine::Color(0.2f, 0.4f, 0.6f, 1));
    EXPECT_EQ(G::ColorFromString("1, 0.5 ,0"), engine::Color(1, 0.5f, 0, 1));
    // Pieces beyond the third are ignored.
    EXPECT_EQ(G::ColorFromString("0.1,0.2,0.3,0.5"), engine::Color(0.1f, 0.2f, 0.3f, 1));
}

TEST(ColorFromStringTest, MalformedTextIsAContentErrorNotACrash)
{
    engine::Log::SetEcho(false);
    struct Case
    {
        const char* text;
        engine::Color color;
    };
    // A piece that is missing or not a number becomes 0 and alpha stays 1. In "0,5;0,5;0,5" the
    // commas split the text into "0", "5;0", "5;0" and "5", so the second and third pieces fail.
    for (const Case& c : {Case{"0.5,0.5", {0.5f, 0.5f, 0, 1}}, Case{"", {0, 0, 0, 1}},
                          Case{"red,0.5,1", {0, 0.5f, 1, 1}}, Case{"0,5;0,5;0,5", {0, 0, 0, 1}}})
    {
        SCOPED_TRACE(c.text);
        engine::Log::Clear();
        EXPECT_EQ(G::ColorFromString(c.text), c.color);
        EXPECT_FALSE(G::TryColorFromString(c.text).has_value());
        EXPECT_TRUE(engine::Log::Contains(engine::LogLevel::Error, c.text));
    }
    engine::Log::SetEcho(true);
}

TEST(GlobalHolderTest, NumbersUseAPointWhateverTheLocale)
{
    const char* previous = std::setlocale(LC_ALL, nullptr);
    // Copied because a later setlocale call may overwrite the string that previous points to.
    std::string saved = previous ? previous : "C";
    bool switched = false;
    for (const char* name : {"de_DE.UTF-8", "fr_FR.UTF-8", "ru_RU.UTF-8"})
        if (std::setlocale(LC_ALL, name))
        {
            switched = true;
            break;
        }
    if (!switched) GTEST_SKIP() << "no locale with a decimal comma is installed";
    std::string formatted = G::FormatNum(1500000);
    engine::Color color = G::ColorFromString("0.2,0.4,0.6");
    // Restored before the assertions, so the comparisons and their messages run under the old
    // locale.
    std::setlocale(LC_ALL, saved.c_str());
    EXPECT_EQ(formatted, "1.50M");
    EXPECT_EQ(color, engine::Color(0.2f, 0.4f, 0.6f, 1));
}

TEST(GlobalHolderTest, GuessSucceedsWithTheGivenProbability)
{
    // A fixed seed makes the draws repeatable, so the bounds below either hold on each run or fail
    // on each run.
    engine::Random::InitState(1234);
    auto successes = [](float p)
    {
        int n = 0;
        for (int i = 0; i < 4000; ++i)
            n += G::Guess(p) ? 1 : 0;
        return n;
    };
    // The ends allow 2 misses in 4000 draws, so a draw that lands exactly on a limit does not fail
    // the test.
    EXPECT_LE(successes(0.0f), 2);
    EXPECT_GE(successes(1.0f), 3998);
    // 2000 successes are expected, with 200 to spare on either side. For 0.1 it is 400, give or
    // take 100.
    int half = successes(0.5f);
    EXPECT_GT(half, 1800);
    EXPECT_LT(half, 2200);
    int tenth = successes(0.1f);
    EXPECT_GT(tenth, 300);
    EXPECT_LT(tenth, 500);
}
} // namespace
