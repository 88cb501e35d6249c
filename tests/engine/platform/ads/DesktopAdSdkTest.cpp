#include "engine/platform/ads/DesktopAdSdk.h"

#include "engine/core/Log.h"

#include <gtest/gtest.h>
#include <string>
#include <vector>

using engine::DesktopAdSdk;

namespace
{
// At this step a three-second show takes 90 ticks.
constexpr float kFrame = 1.0f / 30.0f;

/// Writes down every callback as one word.
struct Recorder : engine::RewardedVideoListener, engine::InterstitialListener, engine::BannerListener
{
    std::vector<std::string> heard;
    void OnLoaded(const std::string& unit) override { heard.push_back("loaded " + unit); }
    void OnLoadFailed(const std::string& unit, const std::string&) override
    {
        heard.push_back("loadfailed " + unit);
    }
    void OnPlayFailed(const std::string& unit, const std::string&) override
    {
        heard.push_back("playfailed " + unit);
    }
    void OnShowFailed(const std::string& unit, const std::string&) override
    {
        heard.push_back("showfailed " + unit);
    }
    // The flag exists only for rewarded videos; the one-argument overload below serves
    // interstitials and adds no reward word.
    void OnClosed(const std::string& unit, bool rewarded) override
    {
        heard.push_back("closed " + unit + (rewarded ? " rewarded" : " unrewarded"));
    }
    void OnClosed(const std::string& unit) override { heard.push_back("closed " + unit); }
};

class DesktopAds : public ::testing::Test
{
protected:
    void SetUp() override
    {
        engine::Log::SetEcho(false);
        // The defaults are static and one test turns defaultReady off, so they are set again here
        // to keep tests independent of their order.
        DesktopAdSdk::defaultReady = true;
        DesktopAdSdk::defaultReward = true;
        sdk.SetRewardedVideoListener(&recorder);
        sdk.SetInterstitialListener(&recorder);
        sdk.SetBannerListener(&recorder);
    }
    void TearDown() override { engine::Log::SetEcho(true); }

    // Ticks until the show ends and returns the number of ticks used. The cap of 1000, about 33
    // seconds of show time, turns a show that never ends into a wrong count instead of a hang.
    int TicksUntilClosed()
    {
        int n = 0;
        while (sdk.isShowing() && n < 1000)
        {
            sdk.Tick(kFrame);
            ++n;
        }
        return n;
    }

    DesktopAdSdk sdk;
    Recorder recorder;
};
} // namespace

TEST_F(DesktopAds, UnitsAreReadyAsToldAndCallbacksWaitForTheTick)
{
    sdk.SetReady("none", false);
    sdk.LoadRewardedVideo("vid", {});
    sdk.LoadInterstitial("none", {});
    EXPECT_TRUE(recorder.heard.empty()) << "never from inside the call";
    sdk.Tick(kFrame);
    EXPECT_EQ(recorder.heard, (std::vector<std::string>{"loaded vid", "loadfailed none"}));
    EXPECT_TRUE(sdk.IsRewardedVideoReady("vid"));
    EXPECT_FALSE(sdk.IsInterstitialReady("none"));
    // The default is looked up at the time of the question, so changing it affects a unit that was
    // never given its own setting, even on an existing sdk.
    DesktopAdSdk::defaultReady = false;
    EXPECT_FALSE(sdk.IsRewardedVideoReady("other"));
}

TEST_F(DesktopAds, AShowLastsThreeRealSecondsAndEndsAsTold)
{
    struct Case
    {
        bool reward;
        bool pressCloseEarly;
        std::string closed;
    };
    const Case cases[] = {
        {true, false, "closed vid rewarded"},
        {false, false, "closed vid unrewarded"},
        {true, true, "closed vid unrewarded"},
    };
    for (const Case& c : cases)
    {
        recorder.heard.clear();
        sdk.SetReward(c.reward);
        sdk.ShowRewardedVideo("vid", {{"Scenario", "s1"}});
        ASSERT_TRUE(sdk.isShowing());
        if (c.pressCloseEarly)
        {
            // The first tick delivers the start and the second plays 1/30 s, far short of the full
            // length, so the reward is lost although SetReward allowed it. The close is heard with
            // no further tick.
            sdk.Tick(kFrame);
            sdk.Tick(kFrame);
            sdk.PressClose();
        }
        else
        {
            int ticks = TicksUntilClosed();
            // The first tick delivers the start; then 90 frames of 1/30 s.
            EXPECT_EQ(ticks, 91);
        }
        EXPECT_FALSE(sdk.isShowing());
        ASSERT_FALSE(recorder.heard.empty());
        EXPECT_EQ(recorder.heard.back(), c.closed);
        EXPECT_EQ(sdk.shows().back().scenario, "s1");
    }
}

TEST_F(DesktopAds, ShowsThatCannotPlayFailOnTheNextTick)
{
    sdk.SetReady("none", false);
    sdk.ShowInterstitial("none", {});
    sdk.ShowInterstitial("ok", {});
    sdk.ShowRewardedVideo("ok", {}); // one is already up
    EXPECT_TRUE(recorder.heard.empty());
    sdk.Tick(kFrame);
    // The interstitial on "ok" did start, but the recorder has no word for a start, so just the
    // two refusals appear, in request order.
    EXPECT_EQ(recorder.heard, (std::vector<std::string>{"showfailed none", "playfailed ok"}));
    sdk.SetShowFails(true);
    // The running interstitial has to end first, or the next request would be refused for being
    // second rather than for the forced failure.
    TicksUntilClosed();
    recorder.heard.clear();
    sdk.ShowInterstitial("ok", {});
    sdk.Tick(kFrame);
    EXPECT_EQ(recorder.heard, (std::vector<std::string>{"showfailed ok"}));
    EXPECT_EQ(sdk.shows().back().result, "failed");
}

TEST_F(DesktopAds, TheBannerShowsOnlyOnceLoaded)
{
    sdk.ShowBanner("ban", engine::BannerPosition::Bottom);
    EXPECT_EQ(sdk.bannerState(), DesktopAdSdk::BannerState::None);
    sdk.LoadBanner("ban", {{"width", "750"}, {"height", "150"}});
    // Loading takes effect on the tick, while the show, hide, reshow and remove calls below change
    // the state at once.
    sdk.Tick(kFrame);
    EXPECT_EQ(sdk.bannerState(), DesktopAdSdk::BannerState::Loaded);
    sdk.ShowBanner("ban", engine::BannerPosition::Bottom);
    EXPECT_EQ(sdk.bannerState(), DesktopAdSdk::BannerState::Shown);
    sdk.HideBanner("ban");
    EXPECT_EQ(sdk.bannerState(), DesktopAdSdk::BannerState::Hidden);
    sdk.ReshowBanner("ban");
    EXPECT_EQ(sdk.bannerState(), DesktopAdSdk::BannerState::Shown);
    sdk.RemoveBanner("ban");
    EXPECT_EQ(sdk.bannerState(), DesktopAdSdk::BannerState::Removed);
}
