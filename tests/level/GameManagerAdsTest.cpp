// The driver's ad part in a loaded level scene: the next-level, retry, choice-button and idle
// interstitials as the level's own buttons and frame step reach them, and the driver's data reports.
#include "LevelSceneFixture.h"
#include "data/G.h"
#include "engine/platform/ads/DesktopAdSdk.h"
#include "sdk/AdsManager.h"
#include "sdk/KeloSDKLibrary.h"
#include "sdk/KeloSDKManager.h"
#include "sdk/SDKManager.h"
#include "sdk/SentReports.h"
#include "sdk/libNativeKeloSDK.h"

#include <algorithm>
#include <functional>

using engine::DesktopAdSdk;
using engine::Input;
using engine::PreferenceStore;
using leveltest::LevelScene;
using nlohmann::json;

namespace
{
class LevelAds : public LevelScene
{
protected:
    void SetUp() override
    {
        LevelScene::SetUp();
        sdk().Reset();
        DesktopAdSdk::defaultReady = true;
        DesktopAdSdk::defaultReward = true;
        SDKManager::Reset();
        AdsManager::ResetListeners();
        KeloSDKManager::Reset();
        libNativeKeloSDK::Reset();
        KeloSDKLibrary::SetFolder(std::filesystem::path(SWEET_BINARY_DIR) / "app");
        SentReports::Clear();
        noticeDisplay = SDKManager::showNotice;
    }
    void TearDown() override
    {
        LevelScene::TearDown();
        SDKManager::showNotice = noticeDisplay;
        SDKManager::Reset();
        sdk().Reset();
        engine::Time::timeScale = 1.0f;
    }

    static DesktopAdSdk& sdk() { return DesktopAdSdk::Instance(); }
    std::function<void(const std::string&, float)> noticeDisplay; // the game's own, put back after a case

    /// The ten-level content with the ad switch on, no reward level (so every next advances the level)
    /// and the given ad settings.
    static json Data(const json& adsConfig)
    {
        json data = leveltest::TenLevels();
        data["rewardLevel"] = json::array();
        // The rate prompt would hold level 6 back; these runs count advertisements only.
        data["rateGame"]["masterSwitch"] = 0;
        data["adsConfig"]["masterSwitch"] = 1;
        for (const auto& [key, value] : adsConfig.items())
            data["adsConfig"][key] = value;
        return data;
    }
    /// Loads the level as after the boot start-up: the ad bridge is running.
    void Start(const json& data)
    {
        Load(data);
        SDKManager::InitAds();
        Frames(1);
        ASSERT_NE(gm(), nullptr);
    }
    /// The scenarios of the interstitials shown so far.
    static std::vector<std::string> Shown()
    {
        std::vector<std::string> out;
        for (const auto& s : sdk().shows())
            out.push_back(s.scenario);
        return out;
    }
    /// Frames until the advertisement on screen has closed and its action has run.
    void UntilClosed()
    {
        for (int n = 0; sdk().isShowing() && n < 200; ++n)
            Frames(1);
        ASSERT_FALSE(sdk().isShowing());
        Frames(2);
    }
    // A new driver may reuse the old one's address: the live driver is told apart by a phase that only a
    // test sets and that no frame leaves.
    void MarkDriver() { gm()->gp = GamePhase::McChooseSpoon; }
    bool IsMarkedDriver() const { return gm() && gm()->gp == GamePhase::McChooseSpoon; }
    /// Presses the result panel's next button; returns whether the next-level interstitial came, after
    /// the next level has loaded and the advertisement has closed.
    bool NextWithAd()
    {
        size_t before = sdk().shows().size();
        gm()->BtnOnClickNextLevel();
        EXPECT_EQ(engine->pendingScene(), "IndexScene") << "the next level loads either way";
        bool shown = sdk().shows().size() > before;
        if (shown)
        {
            EXPECT_EQ(sdk().shows().back().scenario, SDKManager::SCENARIO_NEXT_LEVEL);
        }
        Frames(1);
        UntilClosed();
        return shown;
    }
};

TEST_F(LevelAds, NextLevelInterstitialFollowsThePlan)
{
    struct Case
    {
        const char* name;
        json adsConfig;
        ShowAdPlan plan;
        std::vector<bool> shown; // after finishing levels 1, 2, ...
    };
    const Case cases[] = {
        // The counter starts at 1: the first after two levels, then every three.
        {"second plan every 3",
         {{"switchAdsPlanLevel", 1}, {"secondPlanIntervalLevel", 3}},
         ShowAdPlan::SecondPlan,
         {false, true, false, false, true, false, false, true}},
        {"first plan after 2 and 5",
         {{"switchAdsPlanLevel", 1000}, {"firstPlanAdLevel", {2, 5}}},
         ShowAdPlan::FirstPlan,
         {false, true, false, false, true, false, false}},
        {"switch off",
         {{"masterSwitch", 0}, {"switchAdsPlanLevel", 1}, {"secondPlanIntervalLevel", 3}},
         ShowAdPlan::SecondPlan,
         {false, false, false, false, false}},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        TearDown();
        SetUp();
        Start(Data(c.adsConfig));
        EXPECT_EQ(gm()->ads.adPlan, c.plan);
        std::vector<bool> shown;
        for (size_t level = 1; level <= c.shown.size(); ++level)
        {
            shown.push_back(NextWithAd());
            EXPECT_EQ(PreferenceStore::GetInt(G::GAME_LEVEL), static_cast<int>(level) + 1);
            EXPECT_EQ(gm()->globalLevelData.id, static_cast<int>(level) + 1);
        }
        EXPECT_EQ(shown, c.shown);
        EXPECT_EQ(PreferenceStore::HasKey(G::SECOND_PLAN_NEXT_LEVEL_COUNT), c.plan == ShowAdPlan::SecondPlan)
            << "only the second plan counts levels";
        EXPECT_EQ(engine::Time::timeScale, 1.0f);
    }
}

TEST_F(LevelAds, TheRetryFollowsTheRetryInterstitialWhenItCloses)
{
    Start(Data({{"retryLevelCount", 3}}));
    ASSERT_EQ(gm()->ads.adPlan, ShowAdPlan::FirstPlan);
    int recipe = gm()->levelData->id;
    // The counter reads 1, then 2: both taps retry at once.
    for (int tap = 1; tap <= 2; ++tap)
    {
        SCOPED_TRACE(tap);
        gm()->BtnOnClickRetryLevel();
        EXPECT_EQ(engine->pendingScene(), "IndexScene");
        Frames(2);
        EXPECT_EQ(gm()->levelData->id, recipe);
    }
    EXPECT_EQ(PreferenceStore::GetInt(G::FIRST_PLAN_RETRY_LEVEL_COUNT), 3);

    // The third shows the interstitial instead; the level is retried when it closes.
    MarkDriver();
    gm()->BtnOnClickRetryLevel();
    EXPECT_TRUE(engine->pendingScene().empty());
    EXPECT_EQ(Shown().back(), SDKManager::SCENARIO_RETRY);
    EXPECT_EQ(engine::Time::timeScale, 0.0f);
    EXPECT_EQ(PreferenceStore::GetInt(G::FIRST_PLAN_RETRY_LEVEL_COUNT), 0);
    Frames(30);
    EXPECT_TRUE(IsMarkedDriver()) << "nothing reloads while the advertisement is up";
    for (int n = 0; sdk().isShowing() && n < 200; ++n)
        Frames(1);
    EXPECT_TRUE(IsMarkedDriver());
    Frames(1); // the pending action runs one frame after the close, the reload at that frame's end
    EXPECT_FALSE(IsMarkedDriver());
    Frames(1);
    EXPECT_EQ(gm()->levelData->id, recipe);
    EXPECT_EQ(PreferenceStore::GetInt(G::GAME_RESET), 1) << "a retry: the guest's walk is skipped";
    EXPECT_EQ(PreferenceStore::GetInt(G::FIRST_PLAN_RETRY_LEVEL_COUNT), 1);
}

TEST_F(LevelAds, ARetryWaitingForItsInterstitialIsDroppedWhenTheLevelIsLeft)
{
    Start(Data({{"retryLevelCount", 1}}));
    PreferenceStore::SetInt(G::GAME_LEVEL, 3);
    gm()->BtnOnClickRetryLevel();
    ASSERT_EQ(Shown(), std::vector<std::string>{SDKManager::SCENARIO_RETRY});
    // The player leaves for another level before the advertisement closes.
    gm()->BtnOnClickLastLevel();
    Frames(2);
    ASSERT_NE(gm(), nullptr);
    MarkDriver();
    UntilClosed();
    EXPECT_TRUE(engine->pendingScene().empty()) << "the gone level's retry must not reload this one";
    EXPECT_TRUE(IsMarkedDriver());
    EXPECT_EQ(PreferenceStore::GetInt(G::GAME_LEVEL), 2);
    EXPECT_EQ(PreferenceStore::GetInt(G::GAME_RESET), 0);
}

TEST_F(LevelAds, WithoutAnInterstitialTheDueRetryTapOnlyGivesTheNotice)
{
    DesktopAdSdk::defaultReady = false;
    std::vector<std::string> notices;
    SDKManager::showNotice = [&](const std::string& text, float) { notices.push_back(text); };
    Start(Data({{"retryLevelCount", 1}}));
    MarkDriver();
    gm()->BtnOnClickRetryLevel();
    Frames(2);
    EXPECT_EQ(notices, std::vector<std::string>{"No ads now, try later :("});
    EXPECT_TRUE(IsMarkedDriver()) << "no retry";
    EXPECT_EQ(engine::Time::timeScale, 1.0f);
    // The counter was used up by the tap: the next one retries at once.
    gm()->BtnOnClickRetryLevel();
    EXPECT_EQ(engine->pendingScene(), "IndexScene");
    EXPECT_EQ(notices.size(), 1u);
}

TEST_F(LevelAds, ChoiceButtonInterstitialCountsOnlyUnderTheSecondPlan)
{
    struct Case
    {
        const char* name;
        int switchAdsPlanLevel;
        std::vector<bool> shown; // per tap
    };
    for (const Case& c : {Case{"second plan", 1, {false, true, false, true}},
                          Case{"first plan", 1000, {false, false, false, false}}})
    {
        SCOPED_TRACE(c.name);
        TearDown();
        SetUp();
        Start(Data({{"switchAdsPlanLevel", c.switchAdsPlanLevel}, {"clickbuttonCount", 2}}));
        std::vector<bool> shown;
        for (size_t tap = 0; tap < c.shown.size(); ++tap)
        {
            size_t before = sdk().shows().size();
            gm()->ButtonOnClickCountAd();
            shown.push_back(sdk().shows().size() > before);
            UntilClosed();
        }
        EXPECT_EQ(shown, c.shown);
        for (const std::string& scenario : Shown())
            EXPECT_EQ(scenario, SDKManager::SCENARIO_BUTTON_CLICK);
    }
}

TEST_F(LevelAds, IdleAndUpgradeTimersRunInTheFrameStepOnlyWhenAllowed)
{
    struct Case
    {
        const char* name;
        int masterSwitch;
        int switchAdsPlanLevel;
        bool isTouchedEachSecond;
        bool isIdleAdShown;
        bool isIdleTimerCounting;
        bool isUpgradeTimerCounting;
    };
    const Case cases[] = {
        {"second plan, untouched", 1, 1, false, true, true, true},
        {"second plan, touched", 1, 1, true, false, true, true},
        {"first plan", 1, 1000, false, false, false, true},
        {"switch off", 0, 1, false, false, false, false},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        TearDown();
        SetUp();
        // Touches land on the HUD so the level itself ignores them; the idle reset still sees them.
        Input::pointerOverUI = [](engine::Vector2) { return true; };
        PreferenceStore::SetFloat(G::UPGRADE_ONLINE_TIME, 5.0f);
        Start(Data({{"masterSwitch", c.masterSwitch},
                    {"switchAdsPlanLevel", c.switchAdsPlanLevel},
                    {"noOperateOnline", 2}}));
        float longestIdle = 0;
        for (int frame = 1; frame <= 100; ++frame)
        {
            Input::SetButton(0, c.isTouchedEachSecond && frame % 30 == 0);
            Frames(1);
            longestIdle = std::max(longestIdle, gm()->ads.noOperateTimer);
        }
        Input::SetButton(0, false);
        EXPECT_EQ(Shown(), c.isIdleAdShown ? std::vector<std::string>{SDKManager::SCENARIO_NO_OPERATE}
                                           : std::vector<std::string>{});
        if (c.isIdleTimerCounting)
            EXPECT_GT(longestIdle, 0.9f);
        else
            EXPECT_EQ(longestIdle, 0.0f);
        if (c.isTouchedEachSecond)
        {
            EXPECT_LT(longestIdle, 1.1f);
        }
        if (c.isUpgradeTimerCounting)
            EXPECT_GT(gm()->onlineTimer, 5.5f);
        else
            EXPECT_EQ(gm()->onlineTimer, 5.0f);
        EXPECT_EQ(sdk().bannerState() == DesktopAdSdk::BannerState::Shown, c.masterSwitch == 1);
    }
}

TEST_F(LevelAds, CustomEventReachesThePublisherSdkInItsOrder)
{
    Start(Data({}));
    SentReports::Clear();
    gm()->CustomEvent("process", {{"level", "3"},
                                  {"decorate", "1"},
                                  {"time", "12"},
                                  {"scene", "1"},
                                  {"rank", "level,decorate,time,scene"}});
    ASSERT_EQ(SentReports::All().size(), 1u);
    EXPECT_EQ(SentReports::All()[0].event, "process");
    EXPECT_EQ(SentReports::All()[0].json,
              R"({"level":"3","decorate":"1","time":"12","scene":"1","rank":"level,decorate,time,scene"})");
}
} // namespace
