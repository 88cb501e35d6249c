// The freezing window played through the runner: marks 0.5, 0.7, 0.85 of a 4 s timer. A release before
// the window opens nothing, one inside it opens the mould, and a hold to the end opens it by itself.
#include "ScriptedPlay.h"

#include <gtest/gtest.h>
#include <memory>
#include <string>

using namespace sweet::test;

namespace
{
// Global level 1 plays recipe 1: mould 10, one region, no toppings, no dip, window (0.5, 0.7, 0.85) of 4 s.
constexpr int kMouldId = 10;

class FreezePlay : public testing::Test
{
protected:
    /// One play up to the freezing phase, shared by the cases: each adds its own hold to a copy.
    static void SetUpTestSuite()
    {
        dir = std::make_unique<TempDir>();
        start = std::make_unique<ScriptedPlay>(*dir, std::vector<std::string>{"--pref", "GameLevel=int:1"});
        double t = PourAndContinue(*start, kMouldId, 3.3); // past the region's 3 s
        nlohmann::json d;
        freezeAt = start->WaitFor(
                       t + 1.5, [](const nlohmann::json& dd) { return Phase(dd) == "Freezing"; },
                       "the mould is closed and the stick in", 0.25, t + 10, &d) +
                   0.1;
        atStart = d;
    }
    static void TearDownTestSuite()
    {
        start.reset();
        dir.reset();
    }
    void SetUp() override
    {
        ASSERT_TRUE(start);
        const nlohmann::json& f = Popsicle(atStart, "freezing");
        ASSERT_FLOAT_EQ(f["maxTimer"].get<float>(), 4.0f);
        const float marks[] = {0.5f, 0.7f, 0.85f};
        ASSERT_EQ(f["marks"].size(), 3u);
        for (size_t i = 0; i < 3; ++i)
            ASSERT_FLOAT_EQ(f["marks"][i].get<float>(), marks[i]);
        ASSERT_TRUE(IsShown(atStart, kSlider));
        ASSERT_EQ(FillOf(atStart, kSliderTime), 0.0);
    }

    static bool IsOpened(const nlohmann::json& d)
    {
        return Phase(d) == "FinishOpenMould" && Popsicle(d, "freezing")["isOpened"] == true &&
               DesignEvents(d, "um_g_open_mould").size() == 1;
    }

    static inline std::unique_ptr<TempDir> dir;
    static inline std::unique_ptr<ScriptedPlay> start;
    static inline double freezeAt = 0;
    static inline nlohmann::json atStart;
};

// The bar shows the window the release is judged by: nothing before the front mark, good from it, the
// perfect band from the perfect to the back mark with the star above its middle, good again after it.
TEST_F(FreezePlay, TheBarShowsTheWindowWhereTheJudgingPutsIt)
{
    auto image = [&](const std::string& path) -> const nlohmann::json&
    {
        static const nlohmann::json none = nlohmann::json::object();
        for (const nlohmann::json& i : atStart["images"])
            if (i["path"] == path) return i;
        ADD_FAILURE() << path << " is not shown";
        return none;
    };
    auto zone = [&](const std::string& name) -> const nlohmann::json& { return image(kSlider + "/" + name); };
    auto order = [&](const std::string& name)
    {
        const nlohmann::json& list = atStart["images"];
        for (size_t i = 0; i < list.size(); ++i)
            if (list[i]["path"] == kSlider + "/" + name) return static_cast<int>(i);
        return -1;
    };
    const nlohmann::json& track = zone("FrontGood");
    ASSERT_TRUE(track.contains("rect"));
    const double x0 = track["rect"][0].get<double>(), width = track["rect"][2].get<double>();
    ASSERT_GT(width, 100.0);
    const struct
    {
        const char* zone;
        double from; // fraction of the timer where the zone begins; each runs to the bar's end
    } zones[] = {{"FrontGood", 0.5}, {"Perfect", 0.7}, {"BackGood", 0.85}};
    for (const auto& z : zones)
    {
        SCOPED_TRACE(z.zone);
        const nlohmann::json& drawn = zone(z.zone)["drawn"];
        ASSERT_EQ(drawn.size(), 4u);
        EXPECT_NEAR(drawn[0].get<double>(), x0 + z.from * width, 1.0);
        EXPECT_NEAR(drawn[0].get<double>() + drawn[2].get<double>(), x0 + width, 1.0);
    }
    // Each zone covers the rest of the bar, so the later marks are drawn over the earlier, and the running
    // fill over them all.
    EXPECT_LT(order("FrontGood"), order("Perfect"));
    EXPECT_LT(order("Perfect"), order("BackGood"));
    EXPECT_LT(order("BackGood"), order("Time"));

    const nlohmann::json& star = image(kHud + "OpenMouldSliderParent/PerfectImage")["rect"];
    const double starX = star[0].get<double>() + star[2].get<double>() / 2;
    EXPECT_NEAR(starX, x0 + (0.7 + 0.85) / 2 * width, 2.0) << "the star stands over the perfect band";
    EXPECT_GT(star[1].get<double>(), track["rect"][1].get<double>()) << "above the bar";

    // The bar stays clear of the target card beside it.
    const nlohmann::json& card = image(kHud + "targetFoodBg");
    {
        const nlohmann::json& bar = image(kSlider)["rect"];
        const bool apart =
            bar[0].get<double>() > card["rect"][0].get<double>() + card["rect"][2].get<double>() ||
            bar[1].get<double>() + bar[3].get<double>() < card["rect"][1].get<double>() ||
            bar[1].get<double>() > card["rect"][1].get<double>() + card["rect"][3].get<double>();
        EXPECT_TRUE(apart) << "the bar overlaps the target card";
    }
}

TEST_F(FreezePlay, AReleaseAt1_9sOpensNothingAndTheTimerRunsBack)
{
    ScriptedPlay play = *start;
    play.Hold(freezeAt, 1.9);
    nlohmann::json held = play.At(freezeAt + 1.9);
    EXPECT_NEAR(FillOf(held, kSliderTime), 1.9 / 4, 0.01);
    EXPECT_FALSE(IsShown(held, kHoldHint)) << "the hint goes while the finger is down";

    nlohmann::json d = play.At(freezeAt + 2.5);
    EXPECT_EQ(Phase(d), "Freezing");
    EXPECT_FALSE(IsOpened(d));
    EXPECT_TRUE(DesignEvents(d, "um_g_open_mould").empty());
    EXPECT_TRUE(IsShown(d, kSlider));
    EXPECT_FALSE(IsShown(d, kCelebration));
    EXPECT_LT(FillOf(d, kSliderTime), 1.9 / 4 - 0.1) << "with the finger up the timer runs back";
}

TEST_F(FreezePlay, AReleaseAt2_2sOpensTheMould)
{
    ScriptedPlay play = *start;
    play.Hold(freezeAt, 2.2);
    nlohmann::json d = play.At(freezeAt + 2.4);
    EXPECT_TRUE(IsOpened(d)) << Phase(d);
    EXPECT_FALSE(IsShown(d, kSlider));
    EXPECT_TRUE(IsShown(d, kCelebration)) << "the opening is graded";
    EXPECT_EQ(DesignEvents(d, "um_g_open_mould").at(0)["um_g_event_status"], "Success");
}

TEST_F(FreezePlay, HoldingToTheEndOpensByItself)
{
    ScriptedPlay play = *start;
    play.Touch(freezeAt, "down"); // and never up
    nlohmann::json before = play.At(freezeAt + 3.9);
    EXPECT_EQ(Phase(before), "Freezing");
    EXPECT_NEAR(FillOf(before, kSliderTime), 3.9 / 4, 0.01);
    nlohmann::json d = play.At(freezeAt + 4.2);
    EXPECT_TRUE(IsOpened(d)) << Phase(d);
    EXPECT_FALSE(IsShown(d, kSlider));
}
} // namespace
