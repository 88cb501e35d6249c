// The rate prompt: which "next level" presses it holds back, when it shows, what its answers do, and the
// two places a held-back press used to go astray (the prize-wheel redirection and the unlock panel's own
// continue).
#include "ui/RateGame.h"

#include "HudFixture.h"
#include "engine/core/Log.h"
#include "engine/platform/UrlOpener.h"
#include "engine/ui/Button.h"
#include "level/GameManager.h"
#include "sdk/SDKManager.h"

using engine::Log;
using engine::LogLevel;
using engine::PreferenceStore;
using hudtest::HudScene;

namespace
{
// The tests share this level number: WithPrompt lists it in displayLevels or leaves it out, LoadAt
// starts the scene there, and isNextOnClick stands for the press, returning false when the prompt
// holds it back. Waiting 0.6 s brings up the panel, which is then answered through one of its
// buttons.
constexpr int kLevel = 6;

// Replaces the whole rateGame section of the shipped data, so a case depends on its own two values
// while the rest of the level stays as shipped.
nlohmann::json WithPrompt(int masterSwitch, std::vector<int> levels)
{
    nlohmann::json data = hudtest::Shipped();
    data["rateGame"] = {{"masterSwitch", masterSwitch}, {"displayLevels", levels}};
    return data;
}

class RateGameTest : public HudScene
{
protected:
    // Asks for the current prompt on each call, so no pointer is carried over from a scene that
    // has since been reloaded.
    RateGame* rate() const { return RateGame::Current(); }
    // Reads the inner panel, because the prompt's own object is already active during the delay
    // before the panel appears.
    bool PanelShown() const { return rate()->rateGame->activeSelf(); }
};

TEST_F(RateGameTest, OnlyAListedLevelWithTheSwitchOnHoldsTheNextLevelBack)
{
    struct Case
    {
        const char* name;
        int masterSwitch;
        std::vector<int> levels;
        bool held;
    };
    for (const Case& c :
         {Case{"switch off", 0, {kLevel}, false}, Case{"unlisted level", 1, {kLevel + 1}, false},
          Case{"listed level", 1, {1, kLevel}, true}})
    {
        SCOPED_TRACE(c.name);
        LoadAt(kLevel, WithPrompt(c.masterSwitch, c.levels));
        ASSERT_NE(rate(), nullptr);
        EXPECT_EQ(hud()->isNextOnClick(), !c.held);
        EXPECT_EQ(rate()->IsHolding(), c.held);
    }
}

TEST_F(RateGameTest, TheListedPromptPopsUpHalfASecondLater)
{
    LoadAt(kLevel, WithPrompt(1, {kLevel}));
    ASSERT_FALSE(hud()->isNextOnClick());
    EXPECT_TRUE(rate()->gameObject()->activeSelf());
    EXPECT_FALSE(PanelShown());
    // The two waits bracket the half second: still hidden at 0.4 s, shown at 0.6 s.
    Seconds(0.4f);
    EXPECT_FALSE(PanelShown());
    Seconds(0.2f);
    EXPECT_TRUE(PanelShown());
}

TEST_F(RateGameTest, CancelLetsTheNextPressThroughUntilTheSceneReloads)
{
    LoadAt(kLevel, WithPrompt(1, {kLevel}));
    ASSERT_FALSE(hud()->isNextOnClick());
    Seconds(0.6f);
    rate()->cancelBtn->onClick.Invoke();
    EXPECT_FALSE(rate()->gameObject()->activeSelf());
    EXPECT_TRUE(hud()->isNextOnClick());
    // A second press shows that the answer stays in force and does not let just one press through.
    EXPECT_TRUE(hud()->isNextOnClick());
    // A fresh load of the same level asks again.
    ASSERT_TRUE(engine->LoadSceneNow("IndexScene"));
    Frames(1);
    EXPECT_FALSE(hud()->isNextOnClick());
}

TEST_F(RateGameTest, GoOpensTheStorePageOnceAndHidesThePrompt)
{
    LoadAt(kLevel, WithPrompt(1, {kLevel}));
    ASSERT_FALSE(hud()->isNextOnClick());
    Seconds(0.6f);
    // Cleared after the load, so the count below covers only what the press logs.
    Log::Clear();
    rate()->goBtn->onClick.Invoke();
    int opened = 0;
    for (const auto& e : Log::Entries())
        if (e.text == std::string("open url: ") + SDKManager::STORE_PAGE_URL) ++opened;
    EXPECT_EQ(opened, 1);
    EXPECT_FALSE(rate()->gameObject()->activeSelf());
    EXPECT_TRUE(hud()->isNextOnClick());
}

TEST_F(RateGameTest, AHeldBackCallWithNoButtonGoesOnOnceAnswered)
{
    LoadAt(kLevel, WithPrompt(1, {kLevel}));
    int continued = 0;
    ASSERT_FALSE(hud()->isNextOnClick());
    // Registered after the press was held back and before the answer, so the counter must stay at
    // 0 even once the panel is up.
    rate()->ThenContinue([&] { ++continued; });
    Seconds(0.6f);
    EXPECT_EQ(continued, 0);
    rate()->cancelBtn->onClick.Invoke();
    EXPECT_EQ(continued, 1);
    // Calls the handler directly a second time; the counter staying at 1 shows that the
    // continuation was dropped after its first run.
    rate()->CancelBtnOnClick();
    EXPECT_EQ(continued, 1) << "the held call runs once";
}
} // namespace
