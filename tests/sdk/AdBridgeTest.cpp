/*
 * Runs advertisements through SDKManager against the desktop SDK, one frame at a time, and checks
 * what the rest of the game notices: the notice, the time scale, the audio calls, the reports and
 * the action that follows. Each test starts with advertisements initialised and one frame already
 * run. A play call returns at once, so a test assigns SDKManager::successCallback after it and
 * then steps frames until the show closes. That one callback slot serves both rewarded videos and
 * interstitials, which is why several tests check what is left in it.
 */
#include "SdkFixture.h"
#include "data/Messages.h"
#include "engine/core/GameObject.h"

using engine::DesktopAdSdk;
using engine::Time;
using sdktest::SdkFixture;

namespace
{
class AdBridge : public SdkFixture
{
protected:
    void SetUp() override
    {
        SdkFixture::SetUp();
        SDKManager::InitAds();
        Frame(); // the load callbacks
    }

    // Lets one loop body cover both kinds. The result only tells whether a show was accepted: it
    // is false when no advertisement is ready, yet true for a show that fails a moment later.
    bool Play(bool rewarded, const char* scenario)
    {
        return rewarded ? SDKManager::PlayRewardedAd(scenario) : SDKManager::PlayInterstitialAd(scenario);
    }
};

// Looks in both the persistent and the active scene, so a duplicate is found in either one. Only
// root objects are compared; a child with the same name is not counted.
int CountObjects(const char* name)
{
    int n = 0;
    for (engine::GameObject* root : engine::Engine::instance->persistentScene()->roots())
        n += root->name == name;
    for (engine::GameObject* root : engine::Engine::instance->activeScene()->roots())
        n += root->name == name;
    return n;
}
} // namespace

TEST_F(AdBridge, StartsOnceAndLoadsEachKindOnce)
{
    // SetUp made the first call, so the counts of one below hold only if this second call loads
    // and creates nothing.
    SDKManager::InitAds();
    EXPECT_TRUE(SDKManager::initialized);
    EXPECT_TRUE(sdk().isInitialised());
    for (const char* kind : {"rewarded", "interstitial", "banner"})
        EXPECT_EQ(sdk().LoadCount(kind), 1) << kind;
    EXPECT_EQ(CountObjects("AdsManager"), 1);
    EXPECT_EQ(CountObjects("KeloSDK"), 1);
    EXPECT_TRUE(KeloSDKManager::IsInited());
}

TEST_F(AdBridge, BannerShowsWhenLoadedOnlyWithTheMasterSwitchOn)
{
    EXPECT_EQ(sdk().bannerState(), DesktopAdSdk::BannerState::Shown);

    // A new process with the switch off: loaded, never shown, not even at a level start.
    engineInstance.reset();
    // The SDK, the manager and the listeners keep their state outside the engine, so each is reset
    // by hand after the old engine has gone. The switch is set before InitAds so that the load
    // callbacks already find it off.
    sdk().Reset();
    SDKManager::Reset();
    AdsManager::ResetListeners();
    ads().masterSwitch = G::MASTER_SWITCH_OFF;
    engineInstance = std::make_unique<engine::Engine>();
    SDKManager::InitAds();
    Frames(2);
    SDKManager::ShowBannerAds();
    Frame();
    // Loaded, rather than an earlier state, proves that the banner did arrive and was held back by
    // the switch.
    EXPECT_EQ(sdk().bannerState(), DesktopAdSdk::BannerState::Loaded);
}

TEST_F(AdBridge, NoAdvertisementReadyGivesTheNoticeAndNothingElse)
{
    for (bool rewarded : {true, false})
    {
        SCOPED_TRACE(rewarded ? "rewarded" : "interstitial");
        notices.clear();
        audio.clear();
        sdk().SetReady(rewarded ? SDKManager::ADUNIT_REWARD : SDKManager::ADUNIT_INTERSTITIAL, false);
        bool ran = false;
        EXPECT_FALSE(Play(rewarded, SDKManager::SCENARIO_RETRY));
        ASSERT_EQ(notices.size(), 1u);
        EXPECT_EQ(notices[0].first, Messages::NO_ADS);
        EXPECT_FLOAT_EQ(notices[0].second, 1.0f);
        EXPECT_FLOAT_EQ(Time::timeScale, 1.0f);
        EXPECT_TRUE(audio.empty());
        EXPECT_FALSE(SDKManager::IsShowing());
        // The callback is set after the refusal, as after an accepted show. Five frames without a
        // call show that the refused request left nothing pending to trigger it.
        SDKManager::successCallback = [&] { ran = true; };
        Frames(5);
        EXPECT_FALSE(ran);
    }
    EXPECT_TRUE(sdk().shows().empty());
}

TEST_F(AdBridge, RewardIsPaidOneFrameAfterTheCloseWithTimeStoppedMeanwhile)
{
    // Holds the frame number instead of a flag, so that the payment can be compared with the
    // closing frame; -1 stands for not paid yet.
    int paidAtFrame = -1;
    ASSERT_TRUE(SDKManager::PlayRewardedAd(SDKManager::SCENARIO_UNLOCK_ITEM));
    SDKManager::successCallback = [&] { paidAtFrame = engineInstance->frame(); };
    ASSERT_EQ(sdk().shows().size(), 1u);
    EXPECT_EQ(sdk().shows()[0].scenario, SDKManager::SCENARIO_UNLOCK_ITEM);
    EXPECT_EQ(SDKManager::adevent, SDKManager::SCENARIO_UNLOCK_ITEM);
    EXPECT_FLOAT_EQ(Time::timeScale, 0.0f);
    EXPECT_EQ(audio, std::vector<bool>{true});

    int frames = FramesUntilClosed();
    // The time scale is zero during the show, so its length is measured by counting frames, with
    // two frames of slack.
    EXPECT_NEAR(frames * kFrame, DesktopAdSdk::SHOW_SECONDS, 2 * kFrame) << "the show lasts 3 s of real time";
    int closedAtFrame = engineInstance->frame();
    EXPECT_EQ(paidAtFrame, -1) << "not paid in the frame that closed";
    EXPECT_FLOAT_EQ(Time::timeScale, 1.0f);
    Frame();
    EXPECT_EQ(paidAtFrame, closedAtFrame + 1);
    EXPECT_EQ((std::vector<bool>{true, false}), audio);
    // If the show closed in frame 92, the value is 93 by now. A second payment in these extra
    // frames would overwrite it with a higher number.
    Frames(3);
    EXPECT_EQ(paidAtFrame, closedAtFrame + 1) << "paid once";
    // The first of the two loads was made in SetUp.
    EXPECT_EQ(sdk().LoadCount("rewarded"), 2) << "the next video is loaded after the close";
}

TEST_F(AdBridge, ClosedWithoutRewardResumesPlayAndPaysNothing)
{
    sdk().SetReward(false);
    bool paid = false;
    ASSERT_TRUE(SDKManager::PlayRewardedAd(SDKManager::SCENARIO_LUCK_SMALL));
    SDKManager::successCallback = [&] { paid = true; };
    FramesUntilClosed();
    Frames(3);
    EXPECT_FALSE(paid);
    EXPECT_FLOAT_EQ(Time::timeScale, 1.0f);
    EXPECT_EQ((std::vector<bool>{true, false}), audio);
    // The slot has to be emptied even though the action was not run, because an interstitial runs
    // whatever it finds there when it closes.
    EXPECT_FALSE(SDKManager::successCallback);
    EXPECT_EQ(sdk().shows()[0].result, "closed");

    // The action left from that show does not run after a later interstitial.
    ASSERT_TRUE(SDKManager::PlayInterstitialAd(SDKManager::SCENARIO_NEXT_LEVEL));
    FramesUntilClosed();
    Frames(2);
    EXPECT_FALSE(paid);
}

TEST_F(AdBridge, TheRetryFollowsTheRetryInterstitialWhenItCloses)
{
    // A counter rather than a flag, so that a retry run twice would show up as 2.
    int retries = 0;
    ASSERT_TRUE(SDKManager::PlayInterstitialAd(SDKManager::SCENARIO_RETRY));
    SDKManager::successCallback = [&] { ++retries; };
    Frames(30);
    EXPECT_EQ(retries, 0) << "nothing happens while the interstitial is up";
    FramesUntilClosed();
    // As with a reward, the action comes in the frame after the close, so one more step is needed
    // here.
    Frame();
    EXPECT_EQ(retries, 1);
    EXPECT_FLOAT_EQ(Time::timeScale, 1.0f);
    EXPECT_EQ((std::vector<bool>{true, false}), audio);
    EXPECT_EQ(sdk().LoadCount("interstitial"), 2);
}

TEST_F(AdBridge, AShowThatFailsRestoresTimeAndAudio)
{
    struct Case
    {
        bool rewarded;
        bool actionRuns; // an interstitial's continuation goes on; a reward is never paid for a failed video
    };
    for (Case c : {Case{true, false}, Case{false, true}})
    {
        SCOPED_TRACE(c.rewarded ? "rewarded" : "interstitial");
        // The audio calls are compared as a whole list, so those of the previous pass must go
        // first.
        audio.clear();
        sdk().SetShowFails(true);
        bool ran = false;
        // The request is accepted even though the show is set to fail. The failure comes through
        // later, which leaves time to assign the callback.
        ASSERT_TRUE(Play(c.rewarded, SDKManager::SCENARIO_BUTTON_CLICK));
        SDKManager::successCallback = [&] { ran = true; };
        Frames(3);
        EXPECT_FLOAT_EQ(Time::timeScale, 1.0f);
        EXPECT_FALSE(SDKManager::IsShowing());
        EXPECT_EQ((std::vector<bool>{true, false}), audio);
        EXPECT_EQ(ran, c.actionRuns);
        EXPECT_TRUE(engine::Log::Contains(engine::LogLevel::Warning, "failed to show"));
        sdk().SetShowFails(false);
    }
}

TEST_F(AdBridge, OneAdvertisementAtATime)
{
    ASSERT_TRUE(SDKManager::PlayInterstitialAd(SDKManager::SCENARIO_NO_OPERATE));
    EXPECT_FALSE(SDKManager::PlayRewardedAd(SDKManager::SCENARIO_LUCK_BIG));
    EXPECT_EQ(sdk().shows().size(), 1u);
    // The refused video must not add an audio call of its own; the single entry belongs to the
    // interstitial.
    EXPECT_EQ(audio.size(), 1u);
    FramesUntilClosed();
    Frame();
    EXPECT_TRUE(SDKManager::PlayRewardedAd(SDKManager::SCENARIO_LUCK_BIG));
}

TEST_F(AdBridge, ScenarioReportNumbers)
{
    const std::pair<const char*, const char*> table[] = {
        {SDKManager::SCENARIO_LUCK_BIG, "1"},      {SDKManager::SCENARIO_LUCK_SMALL, "2"},
        {SDKManager::SCENARIO_UPGRADE_SCENE, "3"}, {SDKManager::SCENARIO_UNLOCK_ITEM, "4"},
        {SDKManager::SCENARIO_REWARD_LEVEL, "5"},  {SDKManager::SCENARIO_NEXT_LEVEL, "91"},
        {SDKManager::SCENARIO_RETRY, "92"},        {SDKManager::SCENARIO_NO_OPERATE, "93"},
        {SDKManager::SCENARIO_BUTTON_CLICK, "94"}, {"somethingelse1", ""},
    };
    for (const auto& [scenario, number] : table)
    {
        EXPECT_EQ(SDKManager::ScenarioReportNumber(scenario), number) << scenario;
        // The last row has an empty number and skips the length check. Its name also has 14
        // characters, so it is unknown by its text and not by its length.
        if (*number)
        {
            EXPECT_EQ(std::string(scenario).size(), 14u) << scenario;
        }
    }
    // A show sets adevent itself; here it is set directly, so the report can be checked without
    // playing one. The retry scenario maps to 92, which must appear as the scene.
    SDKManager::adevent = SDKManager::SCENARIO_RETRY;
    SDKManager::AdEvent();
    ASSERT_FALSE(SentReports::All().empty());
    EXPECT_EQ(SentReports::All().back().event, "adv_action");
    EXPECT_EQ(SentReports::All().back().json, R"({"scene":"92","rank":"scene"})");
}
