// The prize wheel in process: the slot angles, the draw by weight and by guaranteed spin, the wheel's
// faces, the spin's length and where it stops, and the faults a damaged table or an eager thumb would
// cause.
#include "ui/LuckPanel.h"

#include "data/DataCenter.h"
#include "data/G.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Maths.h"
#include "engine/core/Random.h"
#include "engine/core/Scene.h"
#include "engine/core/Transform.h"
#include "engine/prefs/PreferenceStore.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Sprite.h"
#include "engine/ui/Text.h"
#include "sdk/SDKManager.h"
#include "support/HeadlessGameTest.h"
#include "support/RunGame.h"
#include "ui/LuckCoin.h"
#include "ui/LuckManage.h"

#include <array>
#include <cmath>
#include <fstream>
#include <limits>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

using engine::Log;
using engine::LogLevel;
using engine::PreferenceStore;
using nlohmann::json;

namespace
{
// Every call parses the file anew, so a test can edit its copy without touching another's. The
// path starts at SWEET_SOURCE_DIR, so the working directory doesn't matter, and a file that isn't
// there makes the parse throw.
json ShippedData()
{
    std::ifstream in(std::string(SWEET_SOURCE_DIR) + "/resources/data/game_data.json");
    return json::parse(in);
}

/// The small wheel's slot weights set to the six given.
void SetWeights(json& data, const std::array<int, 6>& w, const char* table = "prizeTypeSmallTurntable")
{
    // Rows are matched by id, not by their place in the table: id 4 takes w[3]. Ids above 6, the
    // fallback amounts of the item slots, keep their weights.
    for (json& p : data[table])
        if (p["id"].get<int>() >= 1 && p["id"].get<int>() <= 6) p["weight"] = w[p["id"].get<size_t>() - 1];
}

/// Every unlockable unlocked, so no wheel has an item left to show.
std::string AllUnlocked(const json& data)
{
    std::string flags;
    // One "1," per record, so the flag of unlock id n stands at index 2 * (n - 1), the place the
    // last test reads.
    for (size_t i = 0; i < data["unlockGoods"].size(); ++i)
        flags += "1,";
    return flags;
}

/// Degrees from a to b folded into (-180, 180].
float AngleBetween(float a, float b)
{
    // fmod keeps the sign of b - a and leaves a value between -360 and 360, so one correction is
    // enough. From 350 to 10 gives -340, then 20; -180 becomes 180, which keeps the range open at
    // its lower end.
    float d = std::fmod(b - a, 360.0f);
    if (d > 180) d -= 360;
    if (d <= -180) d += 360;
    return d;
}

// Each test edits a copy of the shipped data, sets the preferences it needs, then calls Load. A
// second Load in the same test follows engine.reset(), so two engines never overlap.
class LuckPanelTest : public sweet::test::HeadlessGameTest
{
protected:
    void SetUp() override
    {
        HeadlessGameTest::SetUp();
        SDKManager::Reset();
    }
    /// Loads the wheel scene over the given game data and runs its first frame.
    void Load(const json& data = ShippedData())
    {
        // The unnamed stream closes at the end of this statement, so the file is complete on disk
        // before the engine reads it. The override must be in place before the scene loads.
        std::ofstream(dir / "game_data.json") << data.dump();
        DataCenter::SetOverrideFile(dir / "game_data.json");
        MakeEngine();
        // A failed ASSERT leaves only Load, not the test that called it.
        ASSERT_TRUE(engine->LoadSceneNow("LuckScene"));
        Frames(1);
        ASSERT_NE(panel(), nullptr);
    }
    // Looked up on every call, because each Load brings a new panel. Don't keep the pointer across
    // engine.reset().
    LuckPanel* panel() const { return LuckPanel::instance; }
    std::string SlotText(int s) const
    {
        // Slots count from 1, the panel's arrays from 0. A text that is missing or inactive reads
        // "(hidden)", so it can't be mistaken for an empty one on show.
        engine::Text* t = panel()->imageText[static_cast<size_t>(s - 1)];
        return t && t->gameObject()->activeInHierarchy() ? t->text : "(hidden)";
    }
    std::string SlotPicture(int s) const
    {
        engine::Image* i = panel()->image[static_cast<size_t>(s - 1)];
        return i && i->sprite ? i->sprite->name : "";
    }
    /// Spins with go once it shows, to the end of the blinks.
    void SpinToPrize()
    {
        for (int i = 0; i < 60 && !panel()->go->CanClick(); ++i)
            Frames(1);
        ASSERT_TRUE(panel()->go->CanClick());
        panel()->go->Click();
        for (int i = 0; i < 400 && panel()->IsSpinning(); ++i)
            Frames(1);
        ASSERT_FALSE(panel()->IsSpinning());
    }
    int Coins() const { return PreferenceStore::GetInt(G::GAME_COIN, 0); }
    int FlyingCoins() const
    {
        return static_cast<int>(panel()->prizePanel->GetComponentsInChildren<LuckCoin>(true).size());
    }

    // Lives as long as the test; every Load overwrites the same game_data.json in it.
    sweet::test::TempDir dir;
};
} // namespace

TEST(LuckManageTest, RewardNumberIsWholeTurnsPlusTheSlotsPlace)
{
    LuckManage m;
    EXPECT_EQ(m.rotationNum, 8);
    // The expected angle is 8 * 360 + (slot - 1) * 60, so slot 4 gives 2880 + 180 = 3060. Slots
    // outside 1 to 6 get the whole turns alone.
    const std::vector<std::pair<int, int>> cases{{1, 2880}, {2, 2940}, {3, 3000}, {4, 3060},
                                                 {5, 3120}, {6, 3180}, {7, 2880}, {0, 2880}};
    for (auto [slot, angle] : cases)
        EXPECT_EQ(m.RewardNumber(slot), angle) << "slot " << slot;
    m.rotationNum = 3;
    EXPECT_EQ(m.RewardNumber(4), 3 * 360 + 180);
}

TEST_F(LuckPanelTest, WeightsDecideTheDrawAndAnEmptyTotalGivesEverySlotTheSameChance)
{
    struct Case
    {
        std::array<int, 6> weights;
        std::array<double, 6> share; // expected share of each slot
        bool isContentError;
    };
    const double sixth = 1.0 / 6;
    // The fourth row has no weight at all: the draw falls back to equal chances and logs an error.
    // In the last row only slot 3 counts; summed with their signs the weights would give -3
    // instead of 2.
    const std::vector<Case> cases{
        {{0, 0, 0, 0, 0, 1}, {0, 0, 0, 0, 0, 1}, false},
        {{1, 0, 0, 0, 0, 0}, {1, 0, 0, 0, 0, 0}, false},
        {{5, 5, 5, 5, 5, 5}, {sixth, sixth, sixth, sixth, sixth, sixth}, false},
        {{0, 0, 0, 0, 0, 0}, {sixth, sixth, sixth, sixth, sixth, sixth}, true},
        {{-4, 0, 2, 0, -1, 0}, {0, 0, 1, 0, 0, 0}, false}, // below 0 counts as 0
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(::testing::PrintToString(c.weights));
        json data = ShippedData();
        data["unlockGoods"] = data["unlockGoods"]; // items stay as shipped
        SetWeights(data, c.weights);
        PreferenceStore::SetString(G::UNLOCK_IS, AllUnlocked(data)); // no guaranteed item interferes
        // Cleared before each load, so an error logged by an earlier case can't satisfy the check
        // below.
        Log::Clear();
        Load(data);
        std::array<int, 6> wins{};
        // With a share of 1/6 the standard deviation over 60000 draws is about 0.0015, so the
        // tolerance of 0.01 is more than six of them and chance alone practically never fails the
        // test.
        const int draws = 60000;
        for (int i = 0; i < draws; ++i)
        {
            int s = panel()->PickPrize(TurntableType::SmallTurntable);
            ASSERT_GE(s, 1);
            ASSERT_LE(s, 6);
            ++wins[static_cast<size_t>(s - 1)];
        }
        for (size_t s = 0; s < 6; ++s)
            EXPECT_NEAR(wins[s] / static_cast<double>(draws), c.share[s], 0.01) << "slot " << s + 1;
        EXPECT_EQ(Log::Contains(LogLevel::Error, "SmallTurntable prize weights add up to nothing"),
                  c.isContentError);
        engine.reset();
    }
}

TEST_F(LuckPanelTest, AGuaranteedItemIsWonFromItsSpinWhateverTheWeights)
{
    // The shipped small wheel's first item (a pot, winNum 3) sits on the first item slot, slot 2.
    json data = ShippedData();
    // All the weight lies on slot 1, so slot 2 can only come from the guarantee.
    SetWeights(data, {1, 0, 0, 0, 0, 0});
    Load(data);
    ASSERT_EQ(panel()->luckGoods[0]->winNum, 3);
    const std::string potPicture = SlotPicture(2);
    ASSERT_FALSE(potPicture.empty());
    // Spins 1 and 2 go by weight; from spin 3 on the item is forced. Spin 7 still gives it because
    // PickPrize only chooses a slot and unlocks nothing, so the item stays unwon.
    for (auto [spin, slot] : std::vector<std::pair<int, int>>{{1, 1}, {2, 1}, {3, 2}, {7, 2}})
    {
        // PickPrize reads the stored spin number at each call, so no reload is needed between the
        // cases.
        PreferenceStore::SetInt(G::SMALL_TURNTABLE, spin);
        EXPECT_EQ(panel()->PickPrize(TurntableType::SmallTurntable), slot) << "spin " << spin;
    }
    // winNum 0 is never forced, however many spins have been made.
    data["luckGoodsSmallTurntable"][0]["winNum"] = 0;
    // The changed winNum reaches the panel only through a new Load.
    engine.reset();
    Load(data);
    PreferenceStore::SetInt(G::SMALL_TURNTABLE, 1000);
    for (int i = 0; i < 200; ++i)
        ASSERT_EQ(panel()->PickPrize(TurntableType::SmallTurntable), 1);
}

TEST_F(LuckPanelTest, ItemSlotsWithNoItemLeftPayTheFallbackAmountsInOrder)
{
    json data = ShippedData();
    PreferenceStore::SetString(G::UNLOCK_IS, AllUnlocked(data));
    Load(data);
    // Small wheel: coins 100, 200, 50 on slots 1, 3, 5; the item slots 2, 4, 6 take ids 7, 8, 9.
    const std::vector<std::string> shown{"X100", "X150", "X200", "X250", "X50", "X300"};
    for (int s = 1; s <= 6; ++s)
    {
        EXPECT_EQ(SlotText(s), shown[static_cast<size_t>(s - 1)]) << "slot " << s;
        EXPECT_EQ(SlotPicture(s), "LuckPrefab/img_coin_turntable") << "slot " << s;
    }
    // Winning such a slot pays its amount with 50 coins flying.
    panel()->AddPrize(TurntableType::SmallTurntable, 4);
    // Slot 4 is the second item slot, so it pays record 8, which is 250. The 50 coins mark an item
    // slot's fallback; a plain coin slot throws 20.
    EXPECT_EQ(Coins(), 250);
    EXPECT_EQ(FlyingCoins(), 50);
    EXPECT_EQ(panel()->PrizeText->text, "X250");
    // Without record 9 the last item slot shows 500.
    json short9 = data;
    auto& table = short9["prizeTypeSmallTurntable"];
    for (size_t i = 0; i < table.size(); ++i)
        if (table[i]["id"] == 9) table.erase(i);
    engine.reset();
    Load(short9);
    EXPECT_EQ(SlotText(6), "X500");
}

TEST_F(LuckPanelTest, CoinSlotsTakeTheirBackgroundByAmount)
{
    // Big wheel amounts: 500 keeps the slot's own card, 1000 the middle coin card, an item slot the item
    // card; with every item unlocked the item slots pay 600, 800 and 1200, the last on the richest card.
    json data = ShippedData();
    Load(data);
    panel()->BigTurntable();
    Frames(1);
    // Reads the card on the slot object itself, not the prize picture held in image. It goes
    // through panel() at each call, so it also serves the wheel loaded further down.
    auto background = [&](int s)
    {
        engine::Transform* slot = panel()->prizes->transform()->GetChild(0)->GetChild(s - 1);
        engine::Image* img = slot->gameObject()->GetComponent<engine::Image>();
        return img && img->sprite ? img->sprite->name : std::string();
    };
    EXPECT_EQ(background(2), "LuckPrefab/superturntable_slot");    // 500
    EXPECT_EQ(background(4), "LuckPrefab/superturntable_prize_3"); // 1000
    EXPECT_EQ(background(1), "LuckPrefab/superturntable_prize_1"); // an item
    PreferenceStore::SetString(G::UNLOCK_IS, AllUnlocked(data));
    engine.reset();
    Load(data);
    panel()->BigTurntable();
    Frames(1);
    EXPECT_EQ(SlotText(5), "X1200"); // third item slot: record 9
    EXPECT_EQ(background(5), "LuckPrefab/superturntable_prize_4");
    EXPECT_EQ(SlotText(6), "X300");
    EXPECT_EQ(background(6), "LuckPrefab/superturntable_slot");
    EXPECT_EQ(SlotText(1), "X600"); // first item slot: record 7
    // Together the amounts fix the steps: 300 and 500 keep the slot's own card, 600 and 1000 take
    // the middle one, 1200 the richest.
    EXPECT_EQ(background(1), "LuckPrefab/superturntable_prize_3");
    EXPECT_EQ(SlotText(3), "X800"); // second: record 8
}

TEST_F(LuckPanelTest, EverySlotStopsUnderThePointerAndASpinTakes170Frames)
{
    for (int s = 1; s <= 6; ++s)
        for (float offset : {2.0f, 27.0f})
        {
            SCOPED_TRACE("slot " + std::to_string(s) + " offset " + std::to_string(offset));
            json data = ShippedData();
            std::array<int, 6> w{};
            // The only weight, so the draw must give slot s; with everything unlocked no
            // guaranteed item can take its place.
            w[static_cast<size_t>(s - 1)] = 1;
            SetWeights(data, w);
            PreferenceStore::SetString(G::UNLOCK_IS, AllUnlocked(data));
            Load(data);
            Seconds(1.0f);
            ASSERT_TRUE(panel()->go->CanClick());
            panel()->go->Click();
            // The prize is settled by the press itself, before the wheel has turned to it.
            ASSERT_EQ(panel()->prize, s);
            // The spin has made its first step; the rest follows the new target.
            panel()->drawRotation = static_cast<float>(LuckManage::Angle(s, 8)) + offset;
            // Starts at 1 for the step already made inside the click.
            int frames = 1;
            float last = panel()->WheelAngle();
            for (int i = 0; i < 400; ++i)
            {
                Frames(1);
                // An exact comparison is right here: the wheel has stopped when a frame leaves its
                // angle unchanged. The limit of 400 frames ends the loop if it never does.
                if (panel()->WheelAngle() == last) break;
                last = panel()->WheelAngle();
                ++frames;
            }
            EXPECT_EQ(frames, 170);
            // Slots are 60 degrees wide, so a stop has to be less than 30 from the slot's place:
            // slot 3 belongs at 120 and may stop between 90 and 150. The offset of 27 tries a stop
            // close to that edge.
            EXPECT_LT(std::fabs(AngleBetween(static_cast<float>((s - 1) * 60), panel()->WheelAngle())),
                      30.0f);
            // Where the slot really is: straight above the wheel's centre, give or take half a slot.
            engine::Vector3 centre = panel()->prizes->transform()->position();
            engine::Vector3 at = panel()->image[static_cast<size_t>(s - 1)]->transform()->position() - centre;
            // With x before y, atan2 measures from straight up and grows to the right: (1, 1)
            // gives 45. Taken from the picture's real position, it also catches a wheel that turns
            // the wrong way, which the angle check above can't.
            float fromUp = std::atan2(at.x, at.y) * 180.0f / engine::Maths::PI;
            EXPECT_LT(std::fabs(fromUp), 30.0f)
                << "the slot stands " << fromUp << " degrees from the pointer";
            engine.reset();
        }
}

TEST_F(LuckPanelTest, OnePressOneSpinAndTheCoinPrizePaysOnceWithTwentyCoins)
{
    json data = ShippedData();
    SetWeights(data, {1, 0, 0, 0, 0, 0}); // 100 coins
    Load(data);
    Seconds(1.0f);
    // Two presses in one frame, one three frames later and a direct LuckDraw that bypasses the
    // button: only the first may count.
    panel()->go->Click();
    panel()->go->Click();
    Frames(3);
    panel()->go->Click();
    panel()->LuckDraw();
    // Already paid three frames into a spin of 170, so the coins are credited at the draw and not
    // when the wheel stops.
    EXPECT_EQ(Coins(), 100);
    // The stored number is that of the next spin and counts as 1 while the key is absent, so 2
    // means exactly one spin.
    EXPECT_EQ(PreferenceStore::GetInt(G::SMALL_TURNTABLE, 1), 2);
    EXPECT_EQ(panel()->luckNum, 2);
    EXPECT_EQ(FlyingCoins(), 20);
}

TEST_F(LuckPanelTest, AWheelThatCannotBeBuiltOffersNoSpin)
{
    json data = ShippedData();
    auto& table = data["prizeTypeSmallTurntable"];
    // Id 4 is one of the six slots themselves, not a fallback amount, so the wheel can't be
    // completed without it.
    for (size_t i = 0; i < table.size(); ++i)
        if (table[i]["id"] == 4) table.erase(i);
    Log::Clear();
    Load(data);
    EXPECT_TRUE(Log::Contains(LogLevel::Error, "第4个奖品"));
    EXPECT_FALSE(panel()->IsBuilt());
    // Long enough for the buttons to have appeared, as one second suffices for go in the other
    // tests.
    Seconds(2.0f);
    EXPECT_FALSE(panel()->go->gameObject()->activeInHierarchy());
    EXPECT_FALSE(panel()->lookAdButton->gameObject()->activeInHierarchy());
    EXPECT_TRUE(panel()->noThanks->CanClick());
    // Called directly, past the hidden buttons: the methods themselves have to refuse an unbuilt
    // wheel.
    panel()->LuckDraw();
    panel()->LookAd();
    Frames(2);
    EXPECT_EQ(Coins(), 0);
    // Asks for the key rather than its value, since a stored 1 would look the same as no spin.
    EXPECT_FALSE(PreferenceStore::HasKey(G::SMALL_TURNTABLE));
    EXPECT_FALSE(panel()->IsSpinning());
    EXPECT_EQ(panel()->luckNum, 1);
}

TEST_F(LuckPanelTest, PayoutsSaturateAndRefuseAmountsThatAreNoWholeNumber)
{
    struct Case
    {
        std::string param;
        int coinsBefore;
        int coinsAfter;
        bool isError;
    };
    const int top = std::numeric_limits<int>::max();
    // 120 on top of the largest int less 10 would overflow, so the total stops at the largest int.
    // "0" is a valid amount and no error; negative, fractional, non-numeric and empty texts are
    // refused.
    const std::vector<Case> cases{{"120", top - 10, top, false}, {"0", 5, 5, false},   {"-5", 5, 5, true},
                                  {"1.5", 5, 5, true},           {"lots", 5, 5, true}, {"", 5, 5, true}};
    for (const Case& c : cases)
    {
        SCOPED_TRACE("param \"" + c.param + "\"");
        json data = ShippedData();
        data["prizeTypeSmallTurntable"][0]["param"] = c.param; // slot 1, a coin slot
        PreferenceStore::SetInt(G::GAME_COIN, c.coinsBefore);
        Log::Clear();
        Load(data);
        panel()->AddPrize(TurntableType::SmallTurntable, 1);
        EXPECT_EQ(Coins(), c.coinsAfter);
        EXPECT_EQ(Log::Contains(LogLevel::Error, "no whole number"), c.isError);
        // A refused amount throws no coins, while a valid 0 still throws the usual 20.
        EXPECT_EQ(FlyingCoins(), c.isError ? 0 : 20);
        engine.reset();
    }
}

TEST_F(LuckPanelTest, AnItemSlotWithoutItsGoodsRecordPaysTheSlotsCoinFallback)
{
    json data = ShippedData();
    Load(data);
    // Slot 4 is the small wheel's second item slot; it shows a picture no goods record offers.
    panel()->image[3]->SetSprite("LuckPrefab/img_coin_turntable");
    // Cleared after the load, so the error found below comes from AddPrize.
    Log::Clear();
    panel()->AddPrize(TurntableType::SmallTurntable, 4);
    EXPECT_TRUE(Log::Contains(LogLevel::Error, "no prize goods record"));
    EXPECT_EQ(Coins(), 250); // record 8
    EXPECT_EQ(FlyingCoins(), 50);
}

TEST_F(LuckPanelTest, AWonItemIsUnlockedSavedAndAWonPotSelected)
{
    struct Case
    {
        const char* table;
        int goodsRow;
        const char* key;
        json value;
    };
    // The big wheel's second and third rows (a cyclone pot and a taiyaki pot) moved to its first row.
    const std::vector<Case> cases{{"luckGoodsSmallTurntable", 0, "Popsicle_Pot", 2},
                                  {"luckGoodsBigTurntable", 1, "CyclonePot", 3},
                                  {"luckGoodsBigTurntable", 2, "Taiyaki_Pot", "3_kaoguo"}};
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.key);
        json data = ShippedData();
        json& goods = data[c.table];
        // The first row goes to the wheel's first item slot. Row 0 swaps with itself and stays as
        // it is.
        std::swap(goods[0], goods[static_cast<size_t>(c.goodsRow)]);
        // Forces the item on the very first spin, so the draw doesn't depend on chance.
        goods[0]["winNum"] = 1;
        bool big = std::string(c.table) == "luckGoodsBigTurntable";
        Load(data);
        if (big) panel()->BigTurntable();
        // Unlike PickPrize, RandomPrize also hands out what it draws, which the checks below rely
        // on.
        int s = panel()->RandomPrize(big ? TurntableType::BigTurntable : TurntableType::SmallTurntable);
        // The big wheel's first item slot is slot 1, the small wheel's slot 2.
        EXPECT_EQ(s, 1 + (big ? 0 : 1)) << "the first item slot";
        // Some pots are selected by a number and one by a text, so the type of the expected value
        // picks the getter.
        json value = c.value.is_string() ? json(PreferenceStore::GetString(c.key, ""))
                                         : json(PreferenceStore::GetInt(c.key, -1));
        EXPECT_EQ(value, c.value);
        std::string type = goods[0]["type"];
        int typeId = goods[0]["typeId"];
        int id = 0;
        // The goods row doesn't give the unlock id; it is found by type and typeId together.
        for (const json& u : data["unlockGoods"])
            if (u["type"] == type && u["typeId"] == typeId) id = u["id"];
        ASSERT_GT(id, 0);
        // Flags and commas alternate, so id 3 is read at index 4.
        EXPECT_EQ(PreferenceStore::GetString(G::UNLOCK_IS, "")[static_cast<size_t>(2 * (id - 1))], '1');
        EXPECT_NE(panel()->PrizeText->text.find_first_not_of(' '), std::string::npos);
        engine.reset();
        // A new store for each case; otherwise the unlocks and the selected pot of this one would
        // carry over into the next.
        PreferenceStore::OpenInMemory();
    }
}
