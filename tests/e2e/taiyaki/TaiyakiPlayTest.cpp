// Taiyaki levels played whole by the built-in player over a fixture of taiyaki levels (bake 4 s, limits
// 0.5 / 0.6 / 0.85, and one level whose limit never over-bakes), and the popsicle freezing whose drawn
// window overlaps.
#include "audio/AudioManager.h"
#include "data/DataCenter.h"
#include "data/G.h"
#include "desserts/CooktopSetting.h"
#include "desserts/GameScene.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/Engine.h"
#include "engine/input/Input.h"
#include "engine/input/Screen.h"
#include "engine/ui/Text.h"
#include "level/GameManager.h"
#include "level/autoplay/AutoPlayer.h"
#include "sdk/DesignEventChannel.h"
#include "support/HeadlessGameTest.h"
#include "support/RunGame.h"
#include "taiyaki/TaiyakiStages.h"
#include "ui/TapPanel.h"

#include <cmath>
#include <functional>
#include <gtest/gtest.h>
#include <optional>
#include <string>

using engine::Input;
using engine::Log;
using engine::LogLevel;
using engine::PreferenceStore;

namespace
{
// Takes the bare file name, so the tests find their levels from the source tree whatever folder
// they are run from.
std::filesystem::path Fixture(const std::string& name)
{
    return std::filesystem::path(SWEET_SOURCE_DIR) / "tests/e2e/taiyaki/fixtures" / name;
}

/// What a play showed at the moments that matter.
struct Seen
{
    // Every field starts at a value that a played level should not give, except the two flags that
    // are cleared or set by what the play shows. A step that never happened then fails the
    // comparison instead of matching by chance.
    bool isPromptShownAtBake = false; // the hold-to-heat prompt when the baking phase began
    bool isMarkerFollowing = true;    // the cooktop marker at the bake ratio while heating
    bool isFireLoopOnAfterJudge = false;
    int degree = -1;
    float score = -1;
    int section = -1;
    int stars = -1;
    std::string title;
    std::vector<DesignEventChannel::Event> openMould; // the "um_g_open_mould" events, in order
};
} // namespace

class TaiyakiPlay : public sweet::test::HeadlessGameTest
{
protected:
    // The player's settings are static and outlive the fixture object, so they are cleared here,
    // or the next test would start with this one's level count and release point.
    void TearDown() override
    {
        AutoPlayer::levelsToPlay = 0;
        AutoPlayer::releaseFraction.reset();
        AutoPlayer::Reset();
        HeadlessGameTest::TearDown();
    }

    /// A fresh game on the level scene of a fixture, at a level number, played by the built-in player.
    void Start(const std::string& fixture, int level, std::optional<float> release)
    {
        StartFile(Fixture(fixture), level, release);
    }
    // The order matters: the old engine goes before the preferences it used are replaced, and the
    // level, the data file and the player's settings are all in place before the new engine loads
    // its first scene. The ASSERT leaves only this function, not the test that called it.
    void StartFile(const std::filesystem::path& file, int level, std::optional<float> release)
    {
        engine.reset();
        PreferenceStore::OpenInMemory();
        PreferenceStore::SetInt(G::GAME_LEVEL, level);
        DataCenter::SetOverrideFile(file);
        AutoPlayer::Reset();
        AutoPlayer::levelsToPlay = 1;
        AutoPlayer::releaseFraction = release;
        // The event list keeps growing across games, so its length is noted before the engine
        // exists. PlayToResult reads from here on and sees nothing of an earlier case in the same
        // test.
        eventsBefore = DesignEventChannel::Events().size();
        MakeEngine();
        ASSERT_TRUE(engine->LoadSceneNow("IndexScene"));
    }
    // Null until the scene has made its manager, which is why the waits for the bake test gm()
    // before they read its phase.
    GameManager* gm() const { return GameManager::instance; }

    /// Frames until the test holds, at most seconds long; false when it never did.
    bool Until(const std::function<bool()>& test, float seconds)
    {
        // The test runs before each frame and once more after the last, so a condition that
        // already holds costs no frame and one met by the final frame still counts.
        for (int i = 0; i < static_cast<int>(seconds / kFrame); ++i)
        {
            if (test()) return true;
            Frames(1);
        }
        return test();
    }

    // A missing panel or prompt counts as not shown, so the caller's expectation fails rather than
    // the process crashing. The prompt must be active together with its parents.
    bool IsPromptShown() const
    {
        TapPanel* hud = gm()->tapPanel ? gm()->tapPanel->GetComponent<TapPanel>() : nullptr;
        return hud && hud->holdToHeat && hud->holdToHeat->gameObject()->activeInHierarchy();
    }
    // The looping source may carry other clips, so playing alone is not enough: the clip must be
    // the fire.
    bool IsFireLoopOn() const
    {
        AudioManager* audio = AudioManager::instance;
        return audio && audio->srcLoopSfx && audio->srcLoopSfx->isPlaying() &&
               audio->srcLoopSfx->clip == audio->smallFire2;
    }

    /// Plays a started level to its result, watching the bake.
    Seen PlayToResult()
    {
        // The checks in this function are EXPECTs because it returns a value, and a gtest ASSERT
        // can only be used where the function returns void.
        Seen seen;
        EXPECT_TRUE(Until([&] { return gm() && gm()->gp == GamePhase::Freezing; }, 60)) << "no bake";
        seen.isPromptShownAtBake = IsPromptShown();
        CooktopSetting* cooktop = GameScene::instance ? GameScene::instance->GetCooktop() : nullptr;
        // The condition doubles as a probe: it returns false during the bake so that Until calls
        // it again each frame, and it samples the marker on the way. One bad frame clears the flag
        // for good.
        EXPECT_TRUE(Until(
            [&]
            {
                // Tested first, so the marker is not measured once the phase has moved on.
                if (gm()->gp != GamePhase::Freezing) return true;
                float ratio = gm()->openMouldTimer / gm()->openMouldMaxTimer;
                if (cooktop && ratio < 1)
                {
                    // The marker runs linearly between the two ends: a timer of 2.2 s in a 4 s
                    // bake is 0.55, so it should stand 55% of the way from originX to endX.
                    float x = cooktop->originX + (cooktop->endX - cooktop->originX) * ratio;
                    if (std::fabs(cooktop->bakeProgress->transform()->localPosition().x - x) > 1e-3f)
                        seen.isMarkerFollowing = false;
                }
                return false;
            },
            10));
        Frames(2);
        seen.isFireLoopOnAfterJudge = IsFireLoopOn();
        // The fallback of -1 tells a value that was never written from a real degree, score or
        // section of 0.
        seen.degree = PreferenceStore::GetInt(G::SNAPPER_BAKE_DEGREE, -1);
        seen.score = PreferenceStore::GetFloat(G::GAME_CUR_CUIPI_SCORE, -1);
        seen.section = PreferenceStore::GetInt(G::FOOD_PROCEPURAL_INDEX, -1);
        EXPECT_TRUE(Until([] { return !AutoPlayer::Played().empty(); }, 60)) << "no result";
        // The result is recorded before the player has left it, so the end of the play is a second
        // wait.
        EXPECT_TRUE(Until([] { return AutoPlayer::IsFinished(); }, 30)) << "the result was not left";
        if (!AutoPlayer::Played().empty())
        {
            const AutoPlayer::Entry& e = AutoPlayer::Played().back();
            seen.stars = e.stars;
            if (!e.timings.empty()) seen.title = e.timings.front().title;
        }
        const auto& events = DesignEventChannel::Events();
        for (size_t i = eventsBefore; i < events.size(); ++i)
            if (events[i].name == "um_g_open_mould") seen.openMould.push_back(events[i]);
        return seen;
    }

    size_t eventsBefore = 0;
};

TEST_F(TaiyakiPlay, TheReleaseGivesTheDegreeScoreStarsAndTitle)
{
    struct Case
    {
        int level; // recipes 1-3: models 110, 120, 130 (cross-sections 0, 1, 2); recipe 4 never over-bakes
        float release;
        int degree;
        float score;
        int stars;
        const char* title;
        int section;
    };
    // With limits 0.5 / 0.6 / 0.85, 0.55 lies between the first two and gives degree 0, 0.7 lies
    // before the last and gives 1, and 0.9 is past it and gives 2. The score is 0 for the
    // three-star bake and 1 for the others. Recipe 4 held to the end stays at degree 1.
    const Case cases[] = {
        {1, 0.55f, 0, 1, 2, "title_good", 0},   {2, 0.7f, 1, 0, 3, "title_perfect", 1},
        {3, 0.9f, 2, 1, 2, "title_oops", 2},    {1, 1.0f, 2, 1, 2, "title_oops", 0},
        {4, 1.0f, 1, 0, 3, "title_perfect", 0},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(testing::Message() << "level " << c.level << " released at " << c.release);
        Start("taiyaki_levels.json", c.level, c.release);
        Seen seen = PlayToResult();
        EXPECT_TRUE(seen.isPromptShownAtBake);
        EXPECT_TRUE(seen.isMarkerFollowing);
        EXPECT_FALSE(seen.isFireLoopOnAfterJudge);
        EXPECT_EQ(seen.degree, c.degree);
        EXPECT_EQ(seen.score, c.score);
        EXPECT_EQ(seen.stars, c.stars);
        // Only part of the title is compared, since the full name has more around it.
        EXPECT_NE(seen.title.find(c.title), std::string::npos) << seen.title;
        EXPECT_EQ(seen.section, c.section);
        // The bake's time goes first, then the opening's success.
        ASSERT_EQ(seen.openMould.size(), 2u);
        ASSERT_EQ(seen.openMould[0].params.size(), 2u);
        EXPECT_EQ(seen.openMould[0].params[1].first, "um_g_snapper_bake_time");
        float bakeTime = seen.openMould[0].params[1].second.ToJson().get<float>();
        // The event carries seconds, not the fraction: a release at 0.7 of the 4 s bake should
        // report about 2.8. The tolerance leaves room for the let-go falling on a whole frame.
        EXPECT_NEAR(bakeTime, std::min(c.release, 1.0f) * 4.0f, 0.1f);
        EXPECT_EQ(seen.openMould[1].params[1].first, "um_g_event_status");
        EXPECT_EQ(seen.openMould[1].params[1].second.ToJson(), "Success");
        EXPECT_EQ(Log::Count(LogLevel::Error), 0);
    }
}

TEST_F(TaiyakiPlay, ALiftedFingerCoolsTheCake)
{
    Start("taiyaki_levels.json", 1, std::nullopt);
    ASSERT_TRUE(Until([&] { return gm() && gm()->gp == GamePhase::Freezing; }, 60));
    // The player takes over from here: hold 1.8 s, lift 1 s, hold 1.8 s more.
    AutoPlayer::levelsToPlay = 0;
    Input::SetPointer({engine::Screen::width * 0.5f, engine::Screen::height * 0.5f});
    // The button keeps its state after the call, so each call continues from the last. The frame
    // count is rounded, because a quotient just under a whole number would otherwise lose a frame.
    auto hold = [&](bool down, float seconds)
    {
        Input::SetButton(0, down);
        Frames(static_cast<int>(std::lround(seconds / kFrame)));
    };
    // 1.8 s of 4 is 0.45, still short of the 0.5 where the good window opens.
    hold(true, 1.8f);
    float afterFirst = gm()->openMouldTimer;
    hold(false, 1.0f);
    float afterLift = gm()->openMouldTimer;
    EXPECT_EQ(gm()->gp, GamePhase::Freezing) << "a release before the good window judges nothing";
    EXPECT_NEAR(afterFirst - afterLift, 1.0f, 0.05f) << "the bake cools a second a second";
    // About 0.8 s is left after the lift, so this hold brings the timer to 2.6 s, or 0.65: inside
    // the perfect range, hence degree 1 below.
    hold(true, 1.8f);
    hold(false, 0.2f);
    EXPECT_EQ(gm()->gp, GamePhase::FinishOpenMould);
    EXPECT_EQ(PreferenceStore::GetInt(G::SNAPPER_BAKE_DEGREE, -1), 1);
    // The timer must stand still once judged: cooling through the 0.2 s after the release would
    // take off 0.05, more than the tolerance allows.
    EXPECT_NEAR(gm()->openMouldTimer / gm()->openMouldMaxTimer, 0.65f, 0.02f);
}

TEST_F(TaiyakiPlay, OneFramePastTheFrontMarkAndTheBakeTimeStillTakesTheCakeOut)
{
    Start("taiyaki_levels.json", 1, std::nullopt);
    ASSERT_TRUE(Until([&] { return gm() && gm()->gp == GamePhase::Freezing; }, 60));
    AutoPlayer::levelsToPlay = 0;
    // A bake shorter than a frame: the first held frame carries the ratio past both marks.
    gm()->openMouldMaxTimer = 0.02f;
    Input::SetPointer({engine::Screen::width * 0.5f, engine::Screen::height * 0.5f});
    Input::SetButton(0, true);
    Frames(3);
    EXPECT_EQ(gm()->gp, GamePhase::FinishOpenMould);
    // The phase alone would not prove it: the cake object must exist as well.
    EXPECT_NE(gm()->curSnapperBake, nullptr);
    // The ratio has also passed the 0.85 limit, so the bake counts as overdone.
    EXPECT_EQ(PreferenceStore::GetInt(G::SNAPPER_BAKE_DEGREE, -1), 2);
    EXPECT_FALSE(IsFireLoopOn()) << "the fire loop stops with the bake";
    Input::SetButton(0, false);
    // The rest of the level still plays out to the hand-over.
    EXPECT_TRUE(Until([&] { return gm()->curSnapperHead != nullptr; }, 20));
}

TEST_F(TaiyakiPlay, ABakeWithoutATimeIsAContentErrorAndTheCakeStillComesOut)
{
    std::ifstream in(Fixture("taiyaki_levels.json"));
    nlohmann::json data = nlohmann::json::parse(in);
    // Both the level's own time and the global random range are zeroed, so neither can supply a
    // positive bake time.
    data["snapperBakeLevelDatas"][0]["openMouldMaxTimer"] = 0.0;
    data["userControl"]["globalRandomOpenMouldMaxTime"] = {0.0, 0.0};
    // Declared in the test body so that it outlives the whole play, which runs on the file inside
    // it.
    sweet::test::TempDir dir;
    dir.Write("game_data.json", data.dump());
    StartFile(dir / "game_data.json", 1, std::nullopt);
    Seen seen = PlayToResult();
    EXPECT_TRUE(Log::Contains(LogLevel::Error, "has no positive openMouldMaxTimer"));
    // The bake time and the success are both still reported, as in a normal level.
    EXPECT_EQ(seen.openMould.size(), 2u);
    EXPECT_GE(seen.stars, 2);
}

TEST_F(TaiyakiPlay, APopsicleWindowDrawnFromOverlappingRangesStillOpens)
{
    // Front drawn from [0.65, 0.7], perfect from [0.55, 0.6]: the marks come out of order.
    Start("overlapping_window.json", 1, 1.0f);
    ASSERT_TRUE(Until([&] { return gm() && gm()->gp == GamePhase::Freezing; }, 60));
    // Checks the premise: the lowest front draw, 0.65, is above the highest perfect draw, 0.6, so
    // the marks are reversed whatever is drawn.
    EXPECT_GT(gm()->openMouldFrontGoodValue, gm()->openMouldPerfectValue);
    EXPECT_TRUE(Until([&] { return gm()->gp != GamePhase::Freezing; }, 10));
    EXPECT_TRUE(gm()->isCanOpenMould);
    EXPECT_TRUE(Until([] { return !AutoPlayer::Played().empty(); }, 60))
        << "the level never reached its result";
}

// The shipped levels 1-12, without those of the desserts not built yet, from a fresh save.
TEST(TaiyakiShipped, TheBuiltInPlayerEarnsThreeStarsOnEveryPopsicleAndTaiyakiLevel)
{
    sweet::test::TempDir dir;
    // No release point is passed, so the player's own choice of when to let go is what earns the
    // stars.
    sweet::test::RunResult r =
        sweet::test::RunGame({"--headless", "--save-dir", (dir / "save").string(), "--game-data",
                              Fixture("shipped_popsicle_taiyaki.json").string(), "--autoplay", "10",
                              "--seconds", "900", "--dump", (dir / "out.json").string()},
                             dir / "out.json");
    // Stops here when the run failed, as the checks below need its dump.
    ASSERT_EQ(r.exitCode, 0) << r.stderrText;
    const nlohmann::json& played = r.dump["autoplay"];
    ASSERT_EQ(played.size(), 10u);
    int taiyaki = 0;
    for (const nlohmann::json& level : played)
    {
        SCOPED_TRACE(level.dump());
        EXPECT_EQ(level["stars"], 3);
        // The comparison adds 1 for a taiyaki level and 0 for another, so the total of 2 below
        // shows that both desserts were really among the ten played.
        taiyaki += level["dessert"] == "SnapperBake";
    }
    EXPECT_EQ(taiyaki, 2);
    EXPECT_TRUE(sweet::test::LogTexts(r.dump, "error").empty()) << r.dump["log"].dump();
}
