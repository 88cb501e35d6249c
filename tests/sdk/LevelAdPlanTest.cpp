/*
 * Checks when LevelAdPlan shows interstitials: which of the two plans applies, and how each one
 * treats finished levels, retries, button taps and idle time. The fixture sets small limits in the
 * ads config and starts the ads on the desktop ad SDK, whose list of shows the tests count by
 * scenario. The level, login moments and tap counters live in the in-memory PreferenceStore, so
 * they carry over between plan objects within a test, while the idle timer belongs to the plan
 * object. An ad must be played out with frames before the action that waits for it runs.
 */
#include "sdk/LevelAdPlan.h"

#include "SdkFixture.h"
#include "data/SavedProgress.h"

using engine::PreferenceStore;
using sdktest::SdkFixture;

namespace
{
// One day in ticks of 100 nanoseconds: 86,400 s times 10,000,000.
constexpr long long kTicksPerDay = 864000000000LL;

class AdPlanRules : public SdkFixture
{
protected:
    // The limits are small so that a few steps reach them. They go in after the base set-up, which
    // replaces the game data, and are in place before InitAds runs.
    void SetUp() override
    {
        SdkFixture::SetUp();
        ads().switchAdsPlanDays = 3;
        ads().switchAdsPlanLevel = 10;
        ads().secondPlanIntervalLevel = 3;
        ads().firstPlanAdLevel = {2, 5};
        ads().retryLevelCount = 3;
        ads().clickbuttonCount = 3;
        ads().noOperateOnline = 5;
        SDKManager::InitAds();
        Frame();
    }

    // Sets the plan directly instead of through InitShowAdPlan, so login times and level have no
    // say in it.
    LevelAdPlan Plan(ShowAdPlan p)
    {
        LevelAdPlan plan;
        plan.adPlan = p;
        return plan;
    }
    // The latest login is written as the present moment, so firstTicks alone decides the number of
    // days between the two.
    void SetLogins(long long firstTicks)
    {
        PreferenceStore::SetString(G::FIRST_LOGIN_TIME, SavedProgress::DateTimeText(firstTicks));
        PreferenceStore::SetString(G::LOGIN_TIME, SavedProgress::DateTimeText(SavedProgress::NowDateTime()));
    }
    // The list keeps finished shows too, so this is a running total and not the number on screen.
    size_t Interstitials(const char* scenario) const
    {
        size_t n = 0;
        for (const auto& s : engine::DesktopAdSdk::Instance().shows())
            n += s.kind == engine::DesktopAdSdk::Kind::Interstitial && s.scenario == scenario;
        return n;
    }
    /// Plays out the interstitial on screen, then the frame that runs its pending action.
    void FinishShow()
    {
        // Returns at once when no ad is up, so after a tap without an ad the whole helper costs
        // one frame.
        FramesUntilClosed();
        Frame();
    }
};
} // namespace

// With a limit of 3 days, 2 keeps the first plan and 3 switches even at level 1. Short of that, or
// with no day count, the level decides: 9 stays, 10 switches. A count of -30 is not read as 30
// days.
TEST_F(AdPlanRules, ThePlanFollowsDaysSinceTheFirstStartThenTheLevel)
{
    struct Case
    {
        // Empty when the number of days is not known; a failure message prints that as -999.
        std::optional<long long> days;
        int level;
        ShowAdPlan expected;
    };
    const Case cases[] = {
        {std::nullopt, 1, ShowAdPlan::FirstPlan}, {2, 9, ShowAdPlan::FirstPlan},
        {3, 1, ShowAdPlan::SecondPlan},           {-30, 1, ShowAdPlan::FirstPlan},
        {-30, 10, ShowAdPlan::SecondPlan},        {std::nullopt, 10, ShowAdPlan::SecondPlan},
    };
    for (const Case& c : cases)
        EXPECT_EQ(LevelAdPlan::ChooseShowAdPlan(ads(), c.days, c.level), c.expected)
            << "days " << c.days.value_or(-999) << " level " << c.level;
}

TEST_F(AdPlanRules, InitShowAdPlanReadsTheLoginTimes)
{
    long long now = SavedProgress::NowDateTime();
    LevelAdPlan plan;
    // A leftover value, to show that choosing the plan also restarts the idle timer.
    plan.noOperateTimer = 4;
    SetLogins(now - 4 * kTicksPerDay);
    plan.InitShowAdPlan();
    EXPECT_EQ(plan.adPlan, ShowAdPlan::SecondPlan);
    EXPECT_EQ(plan.noOperateTimer, 0.0f);

    // A first start in the future (clock set back) keeps the first plan.
    SetLogins(now + 40 * kTicksPerDay);
    plan.InitShowAdPlan();
    EXPECT_EQ(plan.adPlan, ShowAdPlan::FirstPlan);

    // Without "login_time" the day rule is not applied; an unreadable moment neither.
    PreferenceStore::SetString(G::FIRST_LOGIN_TIME, SavedProgress::DateTimeText(now - 40 * kTicksPerDay));
    PreferenceStore::DeleteKey(G::LOGIN_TIME);
    plan.InitShowAdPlan();
    EXPECT_EQ(plan.adPlan, ShowAdPlan::FirstPlan);
    PreferenceStore::SetString(G::LOGIN_TIME, "x");
    PreferenceStore::SetString(G::FIRST_LOGIN_TIME, "yesterday");
    plan.InitShowAdPlan();
    EXPECT_EQ(plan.adPlan, ShowAdPlan::FirstPlan);

    // The first login is still unreadable here, so the level alone, at its limit of 10, brings the
    // second plan.
    PreferenceStore::SetInt(G::GAME_LEVEL, 10);
    plan.InitShowAdPlan();
    EXPECT_EQ(plan.adPlan, ShowAdPlan::SecondPlan);
}

// The first ad comes after two levels although the interval is 3; from then on three levels lie
// between ads, giving 5 and 8. Each level is counted before the question, so the answer includes
// the one just finished.
TEST_F(AdPlanRules, SecondPlanNextLevelInterstitialAfterTwoLevelsThenEveryThree)
{
    LevelAdPlan plan = Plan(ShowAdPlan::SecondPlan);
    std::vector<int> adAfter;
    for (int finished = 1; finished <= 9; ++finished)
    {
        plan.CountNextLevel();
        if (plan.ShouldPlayNextLevelAd()) adAfter.push_back(finished);
    }
    EXPECT_EQ(adAfter, (std::vector<int>{2, 5, 8}));
}

// The list {2, 5} names finished levels, while the stored level is already one further: the ad
// after level 2 is decided with GAME_LEVEL at 3.
TEST_F(AdPlanRules, FirstPlanNextLevelInterstitialAfterTheListedLevelsOnly)
{
    LevelAdPlan plan = Plan(ShowAdPlan::FirstPlan);
    std::vector<int> adAfter;
    for (int finished = 1; finished <= 8; ++finished)
    {
        PreferenceStore::SetInt(G::GAME_LEVEL, finished + 1); // the button advances the level first
        plan.CountNextLevel();
        if (plan.ShouldPlayNextLevelAd()) adAfter.push_back(finished);
    }
    EXPECT_EQ(adAfter, (std::vector<int>{2, 5}));
    EXPECT_FALSE(PreferenceStore::HasKey(G::SECOND_PLAN_NEXT_LEVEL_COUNT))
        << "the first plan counts no levels";

    // Level 2 counts as just finished again. The total of 1 below also shows that asking
    // ShouldPlayNextLevelAd in the loop started no ad; only NextLevelByAd does.
    PreferenceStore::SetInt(G::GAME_LEVEL, 3);
    ASSERT_TRUE(plan.ShouldPlayNextLevelAd());
    plan.NextLevelByAd(SDKManager::SCENARIO_NEXT_LEVEL);
    EXPECT_EQ(Interstitials(SDKManager::SCENARIO_NEXT_LEVEL), 1u);
}

TEST_F(AdPlanRules, RetryInterstitialOnEveryThirdTapAndTheRetryFollowsIt)
{
    LevelAdPlan plan = Plan(ShowAdPlan::FirstPlan);
    int retries = 0;
    // Counts itself through CountRetry, so a retry that follows an ad counts like a plain one.
    // After the ad on tap 3 resets the counter to 0, that retry and taps 4 and 5 bring it to 3,
    // and tap 6 gets the next ad.
    auto retry = [&]
    {
        plan.CountRetry();
        ++retries;
    };
    std::string taps;
    for (int tap = 0; tap < 6; ++tap)
    {
        // Asking has a side effect: a yes puts the stored counter back to 0 before an ad is
        // started, so ask once per tap.
        if (plan.ShouldPlayRetryLevelAd())
        {
            taps += 'A';
            EXPECT_EQ(PreferenceStore::GetInt(G::FIRST_PLAN_RETRY_LEVEL_COUNT, -1), 0);
            ASSERT_TRUE(plan.RetryLevelByAd(SDKManager::SCENARIO_RETRY, retry));
            // Taken after the ad has started. Had the retry run at once, it would already be
            // included here and the check below would fail.
            int before = retries;
            FinishShow();
            EXPECT_EQ(retries, before + 1) << "the retry follows the interstitial";
        }
        else
        {
            taps += 'r';
            retry();
        }
    }
    EXPECT_EQ(taps, "rrArrA");
    EXPECT_EQ(Interstitials(SDKManager::SCENARIO_RETRY), 2u);

    // No advertisement ready: the notice, no retry, and the next tap retries at once.
    sdk().SetReady(SDKManager::ADUNIT_INTERSTITIAL, false);
    PreferenceStore::SetInt(G::FIRST_PLAN_RETRY_LEVEL_COUNT, 3);
    int before = retries;
    ASSERT_TRUE(plan.ShouldPlayRetryLevelAd());
    EXPECT_FALSE(plan.RetryLevelByAd(SDKManager::SCENARIO_RETRY, retry));
    Frames(3);
    EXPECT_EQ(retries, before);
    EXPECT_EQ(notices.size(), 1u);
    // The earlier yes already reset the counter although no ad was shown, so the player is not
    // held up a second time.
    EXPECT_FALSE(plan.ShouldPlayRetryLevelAd());
}

TEST_F(AdPlanRules, ChoiceButtonInterstitialOnlyUnderTheSecondPlan)
{
    LevelAdPlan first = Plan(ShowAdPlan::FirstPlan);
    for (int tap = 0; tap < 5; ++tap)
        first.ButtonOnClickCountAd();
    EXPECT_FALSE(PreferenceStore::HasKey(G::SECOND_PLAN_CLICK_BUTTON_COUNT));
    EXPECT_EQ(Interstitials(SDKManager::SCENARIO_BUTTON_CLICK), 0u);

    LevelAdPlan second = Plan(ShowAdPlan::SecondPlan);
    std::vector<size_t> shown;
    // Totals are read before the ad is played out, so 0, 0, 1, 1, 1, 2 puts the ads on taps 3 and
    // 6, in step with a clickbuttonCount of 3.
    for (int tap = 1; tap <= 6; ++tap)
    {
        second.ButtonOnClickCountAd();
        shown.push_back(Interstitials(SDKManager::SCENARIO_BUTTON_CLICK));
        FinishShow();
    }
    EXPECT_EQ(shown, (std::vector<size_t>{0, 0, 1, 1, 1, 2}));
    EXPECT_EQ(PreferenceStore::GetInt(G::SECOND_PLAN_CLICK_BUTTON_COUNT, -1), 0);
}

TEST_F(AdPlanRules, IdleInterstitialAfterTheSecondsWithoutATouch)
{
    LevelAdPlan plan = Plan(ShowAdPlan::SecondPlan);
    // Clears before counting, so the frame of the touch is itself the first one counted.
    auto idleFrames = [&](int frames, bool touchedAtStart)
    {
        for (int f = 0; f < frames; ++f)
        {
            plan.clearTimer(touchedAtStart && f == 0);
            plan.CountTimerPlayAd(kFrame);
        }
    };
    idleFrames(140, false); // 4.67 s
    // Without the touch the two runs would add up to 9.33 s and pass the limit of 5 s.
    idleFrames(140, true);  // a touch restarts the count
    EXPECT_EQ(Interstitials(SDKManager::SCENARIO_NO_OPERATE), 0u);
    // Makes 160 frames since the touch, or 5.33 s. The timer starts over when the ad comes, so
    // less than a second is left on it.
    idleFrames(20, false); // past 5 s since the touch
    EXPECT_EQ(Interstitials(SDKManager::SCENARIO_NO_OPERATE), 1u);
    EXPECT_LT(plan.noOperateTimer, 1.0f);

    // While it is up the frame time is 0, so the timer stands still.
    float before = plan.noOperateTimer;
    Frame();
    // Called without a step, so it goes by the engine's frame time and not by kFrame.
    plan.CountTimerPlayAd();
    EXPECT_EQ(plan.noOperateTimer, before);
    FinishShow();

    LevelAdPlan first = Plan(ShowAdPlan::FirstPlan);
    // 400 frames are 13.3 s, well past the limit, yet the first plan does not run the timer at
    // all.
    for (int f = 0; f < 400; ++f)
        first.CountTimerPlayAd(kFrame);
    EXPECT_EQ(first.noOperateTimer, 0.0f);
    EXPECT_EQ(Interstitials(SDKManager::SCENARIO_NO_OPERATE), 1u);
}

TEST_F(AdPlanRules, MasterSwitchOffShowsNoInterstitialAndStopsTheIdleTimer)
{
    ads().masterSwitch = G::MASTER_SWITCH_OFF;
    for (ShowAdPlan p : {ShowAdPlan::FirstPlan, ShowAdPlan::SecondPlan})
    {
        LevelAdPlan plan = Plan(p);
        // Ten rounds take the stored level from 2 to 11, past both listed levels and the tap
        // limits of 3, so a rule that ignored the switch would show itself.
        for (int i = 0; i < 10; ++i)
        {
            PreferenceStore::SetInt(G::GAME_LEVEL, i + 2);
            plan.CountNextLevel();
            EXPECT_FALSE(plan.ShouldPlayNextLevelAd());
            EXPECT_FALSE(plan.ShouldPlayRetryLevelAd());
            plan.CountRetry();
            plan.ButtonOnClickCountAd();
        }
        for (int f = 0; f < 400; ++f)
            plan.CountTimerPlayAd(kFrame);
        EXPECT_EQ(plan.noOperateTimer, 0.0f);
    }
    EXPECT_TRUE(sdk().shows().empty());
}

// A limit of 0 would be reached on every frame. InitShowAdPlan logs it as an error, and the idle
// ad stays off even under the second plan.
TEST_F(AdPlanRules, AnIdleTimeOfZeroSecondsIsAContentErrorAndNoIdleAd)
{
    ads().noOperateOnline = 0;
    PreferenceStore::SetInt(G::GAME_LEVEL, 10);
    LevelAdPlan plan;
    plan.InitShowAdPlan();
    ASSERT_EQ(plan.adPlan, ShowAdPlan::SecondPlan);
    EXPECT_TRUE(engine::Log::Contains(engine::LogLevel::Error, "noOperateOnline"));
    for (int f = 0; f < 100; ++f)
        plan.CountTimerPlayAd(kFrame);
    EXPECT_EQ(Interstitials(SDKManager::SCENARIO_NO_OPERATE), 0u);
}
