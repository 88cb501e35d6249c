// The unlock panel after the result: progress toward the next item, the item won, the queue's rules
// (replays, items won elsewhere, levels outside every stage, reward levels), unlocking by advertisement
// and the way on to the next level or the prize wheel.
#include "ResultFixture.h"
#include "data/L.h"
#include "data/Messages.h"
#include "data/SavedProgress.h"
#include "engine/core/Time.h"
#include "engine/platform/ads/DesktopAdSdk.h"
#include "engine/ui/Image.h"
#include "engine/ui/LayoutGroup.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Sprite.h"
#include "engine/ui/Text.h"
#include "ui/FlyCoin.h"
#include "ui/LuckPanel.h"
#include "ui/RateGame.h"
#include "ui/ToastManager.h"
#include "ui/UnlockManage.h"

#include <vector>

using engine::GameObject;
using engine::PreferenceStore;
using nlohmann::json;
using resulttest::ResultScene;
using resulttest::ShippedData;

namespace
{
// Filled by position: {2, 1, 1, 1} means level 2 is being played, level 1 was the last one
// counted, and the queue stands at place 1 with one level of progress toward that item.
struct Progress
{
    int level, lastLevel, order, degree;
};

// Drives a level from saved preferences through the result panel to the unlock panel, then reads
// the outcome from two places: the objects in the scene and the preference store. Many checks
// compare both, since the panel can look right while the saved queue is wrong.
class UnlockFlow : public ResultScene
{
protected:
    /// Plays the level number with the saved queue position up to the unlock panel being built.
    void PlayTo(Progress p, const json& data = ShippedData())
    {
        // All four values go in before Load, because the level starts during the first frame that
        // Load steps and would otherwise start from the old ones.
        PreferenceStore::SetInt(G::GAME_LEVEL, p.level);
        PreferenceStore::SetInt(G::LAST_LEVEL, p.lastLevel);
        PreferenceStore::SetInt(G::UNLOCK_ORDER, p.order);
        PreferenceStore::SetInt(G::UNLOCK_DEGREE, p.degree);
        Load(data);
        // Taken after Load, whose own scene load is already in the count, so that a later
        // difference means the game itself moved on.
        loadsBefore = sceneLoads;
        OpenResult();
        ContinueToUnlock();
    }
    /// Whether the game went on from the level played: to a new load of the level scene or beyond.
    bool WentOn() const { return IsReloading() || sceneLoads > loadsBefore; }
    // The baseline for WentOn. The comparison is needed besides IsReloading because
    // ContinueToUnlock runs another 1.1 seconds after its press: a load asked for early in that
    // time has already happened, and no scene is pending any more.
    int loadsBefore = 0;
    /// The next level, played up to the unlock panel the same way.
    void PlayNext()
    {
        // The caller must already have caused the reload, by a press or a retry; the frames
        // stepped next merely let it take place.
        ASSERT_TRUE(IsReloading());
        NextLoad();
        loadsBefore = sceneLoads;
        OpenResult();
        ContinueToUnlock();
    }
    // The path is relative to the unlock panel, and inactive parents count as hidden. A path that
    // is not found also reads as not shown, so after renaming an object check the tests that
    // expect false here.
    bool Shown(const char* path) const
    {
        engine::Transform* t = unlock()->transform()->Find(path);
        return t && t->gameObject()->activeInHierarchy();
    }
    // The default is the way on for an item without an advertisement; an advertisement item has
    // its own button under "AdButton". The button must be visible before it is clicked, so a test
    // cannot get past a panel that would leave the player stuck.
    void PressNext(const char* path = "NotAdButton/ContinueButton")
    {
        engine::Transform* t = unlock()->transform()->Find(path);
        ASSERT_NE(t, nullptr) << path;
        ASSERT_TRUE(t->gameObject()->activeInHierarchy()) << path << " is not shown";
        t->gameObject()->GetComponent<engine::Button>()->Click();
    }
    // Gives one string per slot in the box: the background's sprite name, followed by " + " and
    // the picture of the first child where there is one. Slots with a special reward carry such a
    // child, plain ones do not.
    std::vector<std::string> SlotPictures() const
    {
        std::vector<std::string> out;
        for (engine::Transform* t : unlock()->box->transform()->children())
        {
            std::string name = t->gameObject()->GetComponent<engine::Image>()->sprite->name;
            if (t->childCount() > 0)
                name += " + " + t->GetChild(0)->gameObject()->GetComponent<engine::Image>()->sprite->name;
            out.push_back(name);
        }
        return out;
    }
    // Reads one flag from the saved comma-separated list by its 1-based id, which must exist in
    // the list. The loop skips id - 1 commas: for "1,0,1," and id 3, at goes 0, 2, 4 and the text
    // between there and the next comma is "1".
    static std::string Entry(int id)
    {
        std::string text = PreferenceStore::GetString(G::UNLOCK_IS);
        size_t at = 0;
        for (int k = 1; k < id; ++k)
            at = text.find(',', at) + 1;
        return text.substr(at, text.find(',', at) - at);
    }
    int Degree() const { return PreferenceStore::GetInt(G::UNLOCK_DEGREE); }
    int Order() const { return PreferenceStore::GetInt(G::UNLOCK_ORDER); }
};

TEST_F(UnlockFlow, TheFirstLevelShowsTheWayToTheFirstItem)
{
    // Level 1 is above the last counted level 0, so it counts and the progress goes from 0 to 1.
    // The item takes two levels, hence the 50% further down.
    PlayTo({1, 0, 1, 0});
    ASSERT_TRUE(unlock()->gameObject()->activeSelf());
    EXPECT_FALSE(result()->gameObject()->activeSelf()) << "the result panel makes way";
    EXPECT_TRUE(Shown("Locked"));
    EXPECT_FALSE(Shown("Unlocked"));
    // Checked while the buttons are still hidden: the progress is saved as the panel is built, not
    // when the fill ends.
    EXPECT_EQ(Degree(), 1);
    EXPECT_EQ(PreferenceStore::GetInt(G::LAST_LEVEL), 1);
    EXPECT_EQ(unlock()->lockBgImage_lockPanel->sprite->name,
              "UnlockPrefab/PopsicleTaste/taste_lock/watermelon");
    EXPECT_EQ(unlock()->unlockImage_lockPanel->sprite->name, "SpritePrefab/Taste/watermelon");
    EXPECT_FALSE(Shown("NotAdButton")) << "the buttons wait for the fill";
    Seconds(2.0f);
    EXPECT_EQ(unlock()->unlockDegreeText->text, "50%");
    EXPECT_FLOAT_EQ(unlock()->unlockImage_lockPanel->fillAmount(), 0.5f);
    EXPECT_TRUE(Shown("NotAdButton"));
    EXPECT_FALSE(Shown("AdButton"));

    // Stage 1 runs over levels 1 to 5 with special rewards at 2, 4 and 5.
    EXPECT_EQ(SlotPictures(),
              (std::vector<std::string>{
                  "UnlockPrefab/reward_progress_complete",
                  "UnlockPrefab/reward_special_progress_prepare + SpritePrefab/Taste/watermelon",
                  "UnlockPrefab/reward_progress_incomplete",
                  "UnlockPrefab/reward_special_progress_incomplete + UnlockPrefab/NewPlay/unlock/img_dip",
                  std::string("UnlockPrefab/reward_special_progress_incomplete + ") +
                      "UnlockPrefab/NewPlay/unlock/img_taiyaki"}));
    PressNext();
    EXPECT_TRUE(IsReloading());
    EXPECT_EQ(SavedProgress::GameLevel(), 2);
}

TEST_F(UnlockFlow, EnoughLevelsWinTheItem)
{
    // One of the two levels is already counted, so finishing level 2 completes the item.
    PlayTo({2, 1, 1, 1});
    EXPECT_TRUE(Shown("Unlocked"));
    EXPECT_FALSE(Shown("Locked"));
    EXPECT_TRUE(Shown("Unlocked/UnlockBg"));
    // Looked up here by type and number; other tests use the overload that takes the place in the
    // queue. The same item has id 17 in the saved flags.
    UnlockGoods* watermelon = UnlockManage::_instance->GetUnlockGoods("PopsicleTaste", 5);
    EXPECT_TRUE(watermelon->isUnlock);
    EXPECT_EQ(Entry(17), "1") << "saved at once";
    // The win has to reach three places that are read separately: the goods record, the saved
    // flags and the taste in the game data.
    EXPECT_EQ(G::dc.gd->FindTaste(WaterType::PopsicleWater, 5)->unlockNum, 1);
    // The place advances and the progress returns to 0 together, so nothing carries over to the
    // next item.
    EXPECT_EQ(Order(), 2);
    EXPECT_EQ(Degree(), 0);
    EXPECT_EQ(unlock()->unlockImage_unlockPanel->sprite->name,
              "UnlockPrefab/PopsicleTaste/taste_lock/watermelon");
    // The won item is drawn in two layers: the locked picture behind, and this child in front,
    // which is filled to reveal the real one.
    auto* filling = unlock()
                        ->unlockImage_unlockPanel->transform()
                        ->GetChild(0)
                        ->gameObject()
                        ->GetComponent<engine::Image>();
    EXPECT_EQ(filling->sprite->name, "SpritePrefab/Taste/watermelon");
    EXPECT_EQ(unlock()->unlockImage_unlockPanel->GetComponent<engine::RectTransform>()->sizeDelta(),
              (engine::Vector2{280, 280}));
    // The saved progress is already 0 here, yet the panel starts from the old share, 1 of 2, and
    // animates up to the full picture.
    EXPECT_EQ(unlock()->unlockText->text, "50%") << "filling up from the level before";

    bool reported = false;
    // The event name is tested first, so the JSON of other reports is not parsed. The numbers in
    // the report are strings, hence the comparison with "2".
    for (const SentReports::Report& r : SentReports::All())
        if (r.event == "process" && json::parse(r.json)["scene"] == "2")
        {
            reported = true;
            EXPECT_EQ(json::parse(r.json)["decorate"], "2") << "the queue's new place";
        }
    // Without this flag the loop would pass just as well if no report had been sent.
    EXPECT_TRUE(reported);

    Seconds(2.0f);
    EXPECT_FLOAT_EQ(filling->fillAmount(), 1.0f);
    // The percentage gives way to the item's name once full. Going through L::_ keeps the check
    // independent of the language in use.
    EXPECT_EQ(unlock()->unlockText->text, L::_("Watermelon"));
    EXPECT_TRUE(Shown("Unlocked/Light"));
    EXPECT_TRUE(Shown("NotAdButton"));
}

TEST_F(UnlockFlow, ReplayingTheLevelJustFinishedAddsNoProgress)
{
    PlayTo({2, 1, 1, 1});
    ASSERT_TRUE(Shown("Unlocked"));
    Seconds(2.0f);
    // The player retries instead of going on.
    gm()->BtnOnClickRetryLevel();
    // The retry has left the level number at 2, which now equals the last counted level. The
    // second finish therefore adds nothing, and the panel shows the next item, at place 2, still
    // at 0%.
    PlayNext();
    EXPECT_TRUE(Shown("Locked"));
    EXPECT_EQ(Degree(), 0);
    EXPECT_EQ(Order(), 2);
    Seconds(2.0f);
    EXPECT_EQ(unlock()->unlockDegreeText->text, "0%");
    EXPECT_EQ(unlock()->unlockImage_lockPanel->sprite->name, "UnlockPrefab/NewPlay/unlock/img_dip");
}

TEST_F(UnlockFlow, TheFirstLevelReplayedFillsToHalf)
{
    json data = ShippedData();
    // Three levels make the two sources of a percentage distinguishable: the normal share is 1/3,
    // shown as 33%, while with two levels 1/2 would look the same as the fixed half expected on
    // the replay.
    data["unlockGoods"][16]["levelNum"] = 3; // Watermelon needs three levels here
    PlayTo({1, 0, 1, 0}, data);
    Seconds(2.0f);
    EXPECT_EQ(unlock()->unlockDegreeText->text, "33%");
    gm()->BtnOnClickRetryLevel();
    PlayNext();
    // The saved progress stays at 1 of 3; the half shown below is for display and is not written
    // back.
    EXPECT_EQ(Degree(), 1);
    Seconds(2.0f);
    EXPECT_EQ(unlock()->unlockDegreeText->text, "50%");
    EXPECT_FLOAT_EQ(unlock()->unlockImage_lockPanel->fillAmount(), 0.5f);
}

TEST_F(UnlockFlow, AnItemWonElsewhereIsPassedOverForGood)
{
    json data = ShippedData();
    // With two levels needed, a wrongly kept progress would show: the saved 1 plus this level
    // would make 2 and win Taiyaki at once.
    data["unlockGoods"][18]["levelNum"] = 2; // Taiyaki, after Chocolate Dip, needs two levels here
    // Chocolate Dip (order 2) was won on the prize wheel.
    std::string flags;
    // Ids 1 to 16 and 18 are set. Entry 17 stays 0, but the queue starts at place 2 below and does
    // not turn back for it.
    for (int id = 1; id <= 59; ++id)
        flags += (id <= 16 || id == 18) ? "1," : "0,";
    PreferenceStore::SetString(G::UNLOCK_IS, flags);
    PlayTo({4, 3, 2, 1}, data);
    EXPECT_TRUE(Shown("Locked"));
    EXPECT_EQ(Order(), 3) << "the queue moves past the item won";
    EXPECT_EQ(Degree(), 1) << "its successor's progress starts at 0, plus this level";
    EXPECT_EQ(unlock()->unlockImage_lockPanel->sprite->name, "UnlockPrefab/NewPlay/unlock/img_taiyaki");
    Seconds(2.0f);
    EXPECT_EQ(unlock()->unlockDegreeText->text, "50%");

    PressNext();
    PlayNext();
    EXPECT_TRUE(Shown("Unlocked")) << "the progress was kept from the level before";
    // The second level brings the progress to 2 of 2, which confirms that the count restarted at
    // the pass-over was saved and not dropped again.
    EXPECT_TRUE(UnlockManage::_instance->GetUnlockGoods(3)->isUnlock);
    EXPECT_EQ(Order(), 4);
}

TEST_F(UnlockFlow, ALevelOutsideEveryStageCountsButShowsNothing)
{
    PlayTo({121, 120, 5, 0});
    EXPECT_EQ(Degree(), 1);
    EXPECT_TRUE(WentOn()) << "straight on to the next level";
    EXPECT_EQ(SavedProgress::GameLevel(), 122);
    EXPECT_EQ(PreferenceStore::GetInt(G::LAST_LEVEL), 121);

    // A replay of it does not count again.
    engine.reset();
    // PlayTo writes all four values again, so the store need not be emptied first. Level and last
    // counted level are now equal, which keeps the progress at 1.
    PlayTo({121, 121, 5, 1});
    EXPECT_EQ(Degree(), 1);
    EXPECT_TRUE(WentOn());
}

TEST_F(UnlockFlow, RewardLevelsAndAnEmptyQueueGoStraightOn)
{
    // Here the game goes on while level number, last counted level and progress all keep their
    // values, unlike a level outside every stage, which advances all three.
    PlayTo({12, 11, 5, 1});
    EXPECT_TRUE(WentOn());
    EXPECT_EQ(Degree(), 1) << "a reward level adds no progress";
    EXPECT_EQ(PreferenceStore::GetInt(G::LAST_LEVEL), 11);
    EXPECT_EQ(SavedProgress::GameLevel(), 12) << "and does not advance the level number";

    engine.reset();
    PreferenceStore::OpenInMemory();
    // No item has place 99. The progress of 4 is left alone, but the level number still goes from
    // 3 to 4.
    PlayTo({3, 2, 99, 4});
    EXPECT_TRUE(WentOn());
    EXPECT_EQ(Degree(), 4);
    EXPECT_EQ(SavedProgress::GameLevel(), 4);
}

TEST_F(UnlockFlow, AnAdvertisementItemIsOfferedOnceAndUnlockedByWatchingIt)
{
    // Pink Freezer (order 9) unlocks by a rewarded advertisement.
    PlayTo({20, 19, 9, 1});
    // The panel shows the item as won although its record is still locked: reaching the needed
    // levels merely earns the offer.
    ASSERT_TRUE(Shown("Unlocked"));
    UnlockGoods* freezer = UnlockManage::_instance->GetUnlockGoods(9);
    EXPECT_FALSE(freezer->isUnlock);
    EXPECT_EQ(Order(), 10) << "the queue moves on even if the player declines";
    EXPECT_EQ(Degree(), 0);
    Seconds(2.0f);
    EXPECT_TRUE(Shown("AdButton"));
    EXPECT_FALSE(Shown("NotAdButton"));

    SDKManager::InitAds(); // done by the boot start-up
    unlock()->lockAdButton->Click();
    EXPECT_EQ(engine::Time::timeScale, 0.0f) << "the advertisement is on";
    // Bounded, so a reward that does not arrive fails the check below instead of hanging the run.
    for (int i = 0; i < 200 && !freezer->isUnlock; ++i)
        Frames(1);
    EXPECT_TRUE(freezer->isUnlock);
    EXPECT_EQ(Entry(25), "1");
    EXPECT_FALSE(Shown("AdButton"));
    EXPECT_TRUE(Shown("NotAdButton"));
}

TEST_F(UnlockFlow, WithoutAnAdvertisementTheItemStaysLockedAndTheWayOnStaysOpen)
{
    PlayTo({20, 19, 9, 1});
    Seconds(2.0f);
    // The advertisement SDK is a single shared instance that outlives this test, which is why it
    // is reset at the end.
    engine::DesktopAdSdk::Instance().SetReady(SDKManager::ADUNIT_REWARD, false);
    // Emptied right before the click, so a notice found afterwards must come from it.
    ToastManager::ClearHistory();
    unlock()->lockAdButton->Click();
    bool noticed = false;
    for (const ToastManager::Shown& s : ToastManager::History())
        noticed = noticed || s.text == Messages::NO_ADS;
    EXPECT_TRUE(noticed);
    Seconds(1.0f);
    EXPECT_FALSE(UnlockManage::_instance->GetUnlockGoods(9)->isUnlock);
    PressNext("AdButton/ContinueButton");
    EXPECT_TRUE(IsReloading());
    engine::DesktopAdSdk::Instance().Reset();
}

TEST_F(UnlockFlow, AWheelLevelContinuesToTheWheelAndBack)
{
    // Level 6 carries the prize wheel in stage 2. No interstitial, whose show would stop the clock.
    engine::DesktopAdSdk::Instance().SetReady(SDKManager::ADUNIT_INTERSTITIAL, false);
    PlayTo({6, 5, 4, 0});
    Seconds(2.0f);
    // Level 6 also asks for a rating: the press it holds back neither moves on nor opens the wheel.
    PressNext();
    EXPECT_FALSE(IsReloading());
    EXPECT_EQ(engine->pendingScene(), "");
    EXPECT_EQ(SavedProgress::GameLevel(), 6);
    ASSERT_NE(RateGame::Current(), nullptr);
    Seconds(1.3f); // shown after 0.5 s, popped in 0.7 s later
    ASSERT_TRUE(RateGame::Current()->cancelBtn->CanClick());
    RateGame::Current()->cancelBtn->Click();
    EXPECT_EQ(engine->pendingScene(), "") << "answering the prompt after a press does not press again";
    // The held press was used up by the prompt, so a second one is needed. Where the panel
    // continues by itself there is no button left to press, and the answer to the prompt moves on
    // instead.
    PressNext();
    EXPECT_EQ(engine->pendingScene(), "LuckScene");
    // The new level number is saved before the wheel is shown, so the way back from the wheel does
    // not have to advance it.
    EXPECT_EQ(SavedProgress::GameLevel(), 7) << "the level was finished all the same";
    Frames(2);
    EXPECT_EQ(engine->activeScene()->name(), "LuckScene");
    // The free spin, its claim, then "NO,THANKS" to the small wheel's and the big wheel's offers.
    ASSERT_NE(LuckPanel::instance, nullptr);
    LuckPanel* wheel = LuckPanel::instance;
    Seconds(1.0f);
    ASSERT_TRUE(wheel->go->CanClick());
    wheel->go->Click();
    Seconds(8.0f);
    ASSERT_TRUE(wheel->resetButton->CanClick());
    wheel->resetButton->Click();
    for (int offer = 0; offer < 2; ++offer)
    {
        Seconds(2.0f);
        ASSERT_TRUE(wheel->noThanks->CanClick()) << "offer " << offer;
        wheel->noThanks->Click();
    }
    Frames(2);
    EXPECT_EQ(engine->activeScene()->name(), "IndexScene");
    engine::DesktopAdSdk::Instance().Reset();
}

// With nothing left to unlock the panel goes on by itself; a rate prompt holding that back leaves no button,
// so the prompt's answer goes on to the next level.
TEST_F(UnlockFlow, AContinueByItselfHeldByTheRatePromptGoesOnOnceAnswered)
{
    json data = ShippedData();
    // Makes level 3 a level that asks for a rating, together with a queue place, 999, that holds
    // no item.
    data["rateGame"] = {{"masterSwitch", 1}, {"displayLevels", {3}}};
    for (const char* answer : {"cancel", "go"})
    {
        SCOPED_TRACE(answer);
        // The first pass leaves the level number at 4; PlayTo sets it back to 3 so that the second
        // answer meets the same situation.
        PlayTo({3, 2, 999, 0}, data);
        Seconds(2.0f);
        EXPECT_FALSE(IsReloading()) << "the prompt did not hold the level back";
        EXPECT_EQ(SavedProgress::GameLevel(), 3);
        Seconds(1.3f);
        ASSERT_NE(RateGame::Current(), nullptr);
        engine::Button* b =
            std::string(answer) == "go" ? RateGame::Current()->goBtn : RateGame::Current()->cancelBtn;
        ASSERT_TRUE(b->CanClick());
        b->Click();
        EXPECT_TRUE(IsReloading());
        EXPECT_EQ(SavedProgress::GameLevel(), 4);
    }
}

TEST_F(UnlockFlow, TheShopButtonOpensTheShop)
{
    PlayTo({2, 1, 1, 1});
    Seconds(2.0f);
    unlock()->shopButton->Click();
    EXPECT_EQ(engine->pendingScene(), "ShopScene");
}

TEST_F(UnlockFlow, ContinuingTwiceStartsOneShower)
{
    // PlayTo is not used because the test has to stop before the continue button is pressed.
    PreferenceStore::SetInt(G::GAME_LEVEL, 1);
    Load();
    OpenResult();
    Seconds(2.6f);
    // No frame is stepped between the two clicks, so the second arrives before the panel has had
    // an update in which to hide the button.
    result()->continueBtn->Click();
    result()->continueBtn->Click();
    int coins = 0;
    for (engine::Transform* t : Find("Canvas")->transform()->children())
        coins += t->gameObject()->GetComponent<FlyCoin>() ? 1 : 0;
    // One shower is half of oneStarNum, by integer division; a second one would double the count.
    EXPECT_EQ(coins, G::dc.gd->userControl.oneStarNum / 2);
    Seconds(1.1f);
    EXPECT_TRUE(unlock()->gameObject()->activeSelf());
}
} // namespace
