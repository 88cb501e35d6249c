// Toppings played through the runner: the number of drops grades the topping layer made when the mould
// opens, and the to-next button comes once more than three drops were made.
#include "ScriptedPlay.h"

#include <gtest/gtest.h>
#include <memory>
#include <ostream>
#include <string>

using namespace sweet::test;

namespace
{
// Global level 3 plays recipe 3: mould 10, one region, topping material 1, no dip.
constexpr int kMouldId = 10;

class ToppingPlay : public testing::Test
{
protected:
    /// One play up to the toppings, shared by the cases.
    static void SetUpTestSuite()
    {
        if (start) return; // made by the first suite of this fixture
        dir = std::make_unique<TempDir>();
        start = std::make_unique<ScriptedPlay>(*dir, std::vector<std::string>{"--pref", "GameLevel=int:3"});
        double t = PourAndContinue(*start, kMouldId, 3.3); // past the region's 3 s
        nlohmann::json d;
        toppingAt = start->WaitFor(
                        t + 0.5, [](const nlohmann::json& dd) { return Phase(dd) == "AddSeasoning"; },
                        "the topping jar is over the mould", 0.25, t + 5, &d) +
                    0.1;
        atStart = d;
    }
    void SetUp() override
    {
        ASSERT_TRUE(start);
        ASSERT_FALSE(IsShown(atStart, kToNext));
        ASSERT_EQ(Popsicle(atStart, "toppings")["drops"], 0);
    }

    static inline std::unique_ptr<TempDir> dir;
    static inline std::unique_ptr<ScriptedPlay> start;
    static inline double toppingAt = 0;
    static inline nlohmann::json atStart;
};

struct GradeCase
{
    int drops;
    const char* grade;
    friend void PrintTo(const GradeCase& c, std::ostream* os) { *os << c.drops << " drops"; }
};

class ToppingGrade : public ToppingPlay, public testing::WithParamInterface<GradeCase>
{
};

TEST_P(ToppingGrade, TheDropsGradeTheLayerWhenTheMouldOpens)
{
    const GradeCase c = GetParam();
    ScriptedPlay play = *start;
    // A held finger drops once as it goes down and once every third frame after (every 0.07 s).
    double up = toppingAt + 3 * (c.drops - 1) * kFrame;
    play.Touch(toppingAt, "down");
    play.Touch(up, "up");
    nlohmann::json after = play.At(up + 0.2);
    ASSERT_EQ(Popsicle(after, "toppings")["drops"], c.drops);
    ASSERT_TRUE(IsShown(after, kToNext));
    play.Click(up + 0.2, kToNext);

    double freeze = play.WaitFor(
                        up + 1.5, [](const nlohmann::json& d) { return Phase(d) == "Freezing"; },
                        "the mould closes after the to-next press", 0.25, up + 10) +
                    0.1;
    play.Hold(freeze, 2.5);
    nlohmann::json d = play.At(freeze + 2.7);
    EXPECT_EQ(Phase(d), "FinishOpenMould");
    std::vector<nlohmann::json> sent = DesignEvents(d, "um_g_add_seasoning");
    ASSERT_EQ(sent.size(), 1u);
    EXPECT_EQ(sent[0]["um_g_seasoning_count"], c.drops);
    EXPECT_EQ(Popsicle(d, "toppings")["grade"], c.grade);
}

INSTANTIATE_TEST_SUITE_P(Drops, ToppingGrade,
                         testing::Values(GradeCase{10, "20"}, GradeCase{40, "50"}, GradeCase{60, "80"}),
                         [](const testing::TestParamInfo<GradeCase>& info)
                         { return std::to_string(info.param.drops); });

TEST_F(ToppingPlay, TheToNextButtonComesWithTheFourthTap)
{
    ScriptedPlay play = *start;
    for (int tap = 1; tap <= 4; ++tap)
    {
        SCOPED_TRACE(tap);
        double t = toppingAt + (tap - 1) * 0.5;
        play.Finger(t, "down");
        play.Finger(t + kFrame, "up");
        nlohmann::json d = play.At(t + 0.3);
        EXPECT_EQ(Popsicle(d, "toppings")["drops"], tap) << "a tap drops once";
        EXPECT_EQ(IsShown(d, kToNext), tap > 3);
        EXPECT_EQ(Phase(d), "AddSeasoning");
    }
}
} // namespace
