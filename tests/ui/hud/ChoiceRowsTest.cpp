// What the HUD's choice buttons offer: the wanted item once at a random place, the others drawn from the
// unlocked (or the special guest's) items, and the keys the stages read the offers back from.
#include "HudFixture.h"
#include "engine/core/Log.h"

#include <algorithm>
#include <functional>
#include <set>

using engine::Log;
using engine::LogLevel;
using engine::PreferenceStore;
using hudtest::HudScene;

namespace
{
// The draws are random, so checks are repeated over this many seeds. Tests that gather a seen set
// and compare it for equality also need every allowed item to turn up at least once, so a much
// smaller number could make them fail.
constexpr int kSeeds = 24;
constexpr int kPopsicleLevel = 1; // recipe 1: Model1, taste order "1" (strawberry)
constexpr int kRewardLevel = 12;  // a reward level of guest 1: honey, dragonfruit and seasalt are theirs
constexpr int kSundaeLevel = 8;   // sundae recipe 1: glass 1, spoon 1

// Returns a reference into the game data, so setting isUnlock on the result changes what the next
// fill may draw. An unknown id throws and fails the test at once.
UnlockGoods& Goods(GameData& gd, int id)
{
    for (UnlockGoods& g : gd.unlockGoods)
        if (g.id == id) return g;
    throw std::runtime_error("no unlockable " + std::to_string(id));
}

// The two fields must change together: tasteOrders is emptied so that nothing held there from the
// earlier order outlives the new string.
void SetTasteOrder(TapPanel* hud, const std::string& order)
{
    hud->levelData.tasteOrder = order;
    hud->levelData.tasteOrders.reset();
}

// The saved names in button order, 0 to 2, so comparing them with the row's pictures also checks
// that each name sits on the right button.
std::vector<std::string> SavedTastes()
{
    std::vector<std::string> out;
    for (int i = 0; i < 3; ++i)
        out.push_back(PreferenceStore::GetString(G::GAME_TASTE_WATER + std::to_string(i)));
    return out;
}
} // namespace

// ---- Mould row ----

struct MouldCase
{
    const char* name;
    // Runs after the level is loaded and before the row is filled, so it can change both the
    // tables and the level's own data.
    std::function<void(GameData&, TapPanel*)> arrange;
    // The picture that must appear exactly once among the first three buttons.
    const char* wanted;
};

class MouldRow : public HudScene, public ::testing::WithParamInterface<MouldCase>
{
};

TEST_P(MouldRow, ExactlyOneOfTheFirstThreeButtonsHoldsTheRecipeModel)
{
    LoadAt(kPopsicleLevel);
    GetParam().arrange(gd(), hud());
    const ModelBase* own = gd().FindModel(TargetFood::Popsicle, hud()->levelData.modelId);
    ASSERT_NE(own, nullptr);
    for (int seed = 1; seed <= kSeeds; ++seed)
    {
        SCOPED_TRACE(seed);
        // Seeding right before the fill makes each pass repeatable, and the trace above names the
        // seed of a failing one.
        Seed(seed);
        hud()->InitModelUI();
        std::vector<std::string> shown = Pictures(hud()->ModelButtons);
        ASSERT_GE(shown.size(), 3u);
        // The count stops at the third button because the row may be longer; the loop below
        // compares key and picture for the whole row.
        EXPECT_EQ(std::count(shown.begin(), shown.begin() + 3, GetParam().wanted), 1);
        for (int i = 0; i < static_cast<int>(shown.size()); ++i)
        {
            // The key the mould stage reads holds the model on that very button.
            const ModelBase* saved =
                gd().FindModel(TargetFood::Popsicle, PreferenceStore::GetInt(Key(G::GAME_MODEL_ID, i)));
            ASSERT_NE(saved, nullptr) << "button " << i;
            EXPECT_EQ(saved->modelName, shown[static_cast<size_t>(i)]) << "button " << i;
            EXPECT_EQ(hud()->GetSpriteName(hud()->ModelButtons, i), shown[static_cast<size_t>(i)]);
        }
    }
}

// The last argument turns each case's name into the test's suffix, so names must be unique and
// made of characters that googletest accepts there.
INSTANTIATE_TEST_SUITE_P(
    Rules, MouldRow,
    ::testing::Values(
        // Model1 is unlocked, but its own exclusions keep it off the random buttons.
        MouldCase{"OwnModelExcludedByItsWithoutIds",
                  [](GameData& gd, TapPanel*) { gd.FindModel(TargetFood::Popsicle, 10)->withoutIds = {1}; },
                  "Model1"},
        // Model5 is in no unlocked goods record at the start of the game.
        MouldCase{"OwnModelNamedByNoUnlockedItem",
                  [](GameData&, TapPanel* hud) { hud->levelData.modelId = 50; }, "Model5"}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(HudScene, MouldRowOffersOnlyUnlockedModelsOutsideTheRecipesExclusions)
{
    LoadAt(kPopsicleLevel);
    hud()->levelData.modelId = 50;   // Model5 never stands beside Model8
    Goods(gd(), 43).isUnlock = true; // Model8
    Goods(gd(), 22).isUnlock = true; // Model4
    std::set<std::string> seen;
    for (int seed = 1; seed <= kSeeds; ++seed)
    {
        Seed(seed);
        hud()->InitModelUI();
        for (const std::string& name : Pictures(hud()->ModelButtons))
            seen.insert(name);
    }
    // Model8 is unlocked but missing because the recipe's Model5 excludes it. Model5 is present
    // without an unlock of its own because it is the wanted model, and Model4 shows that a fresh
    // unlock does reach the draw.
    EXPECT_EQ(seen, (std::set<std::string>{"Model1", "Model2", "Model3", "Model4", "Model5"}));
}

// ---- Taste row ----

TEST_F(HudScene, TasteRowLeavesOutTheOrderTastesExclusions)
{
    LoadAt(kPopsicleLevel);
    Goods(gd(), 17).isUnlock = true; // watermelon, which strawberry excludes
    std::set<std::string> seen;
    for (int seed = 1; seed <= kSeeds; ++seed)
    {
        Seed(seed);
        hud()->InitPopsicleUI(0);
        std::vector<std::string> saved = SavedTastes();
        EXPECT_EQ(Pictures(hud()->EmitterButtons), saved);
        EXPECT_NE(std::find(saved.begin(), saved.end(), "strawberry"), saved.end())
            << "the wanted taste is shown";
        EXPECT_EQ(PreferenceStore::GetString(G::GMAE_CUR_TASTE_WATER), "strawberry");
        seen.insert(saved.begin(), saved.end());
    }
    // Equality checks both directions: watermelon never appears although it is unlocked, and milk,
    // orange and lemon each do appear in some draw.
    EXPECT_EQ(seen, (std::set<std::string>{"strawberry", "milk", "orange", "lemon"}));
}

TEST_F(HudScene, TasteRowGivesTheEmitterColoursOfItsButtons)
{
    LoadAt(kPopsicleLevel);
    Seed(3);
    hud()->InitPopsicleUI(0);
    // Guards the indexing below; colour i belongs to button i, whose taste is looked up through
    // its saved key.
    ASSERT_GE(gm()->emitterColors.size(), 3u);
    for (int i = 0; i < 3; ++i)
    {
        TasteBase* t =
            gd().FindTaste(WaterType::PopsicleWater, PreferenceStore::GetString(Key(G::GAME_TASTE_WATER, i)));
        ASSERT_NE(t, nullptr);
        EXPECT_EQ(gm()->emitterColors[static_cast<size_t>(i)], t->GetColor()) << "button " << i;
    }
}

struct SavedModeCase
{
    const char* name;
    int chosenModel;                   // "GameModelCurId"
    // Indexed by region, so it needs an entry for each region the test visits.
    std::vector<std::string> expected; // the wanted taste of regions 0 and 1
};

class TasteOrderSource : public HudScene, public ::testing::WithParamInterface<SavedModeCase>
{
};

// Both orders are present in each case, and the chosen mould decides between them. With 0 or 10
// the recipe's "3,4" gives orange for region 0 and lemon for region 1; with 20 the saved "7,8"
// gives blueberry and then chocolate.
TEST_P(TasteOrderSource, TheWantedTasteFollowsTheOrderOfTheMouldInUse)
{
    LoadAt(kPopsicleLevel);
    SetTasteOrder(hud(), "3,4"); // the recipe's own order: orange, lemon
    PreferenceStore::SetInt(G::GAME_MODEL_CUR_ID, GetParam().chosenModel);
    PreferenceStore::SetString(G::GAME_CUR_TASTE, "7,8"); // saved for another mould: blueberry, chocolate
    for (int region = 0; region < 2; ++region)
    {
        Seed(region + 5);
        hud()->InitPopsicleUI(region);
        std::string wanted = GetParam().expected[static_cast<size_t>(region)];
        EXPECT_EQ(PreferenceStore::GetString(G::GMAE_CUR_TASTE_WATER), wanted) << "region " << region;
        // Unlocked tastes may repeat the wanted one on the other buttons.
        std::vector<std::string> saved = SavedTastes();
        EXPECT_GE(std::count(saved.begin(), saved.end(), wanted), 1) << "region " << region;
    }
}

INSTANTIATE_TEST_SUITE_P(Rules, TasteOrderSource,
                         ::testing::Values(SavedModeCase{"NoMouldChosenYet", 0, {"orange", "lemon"}},
                                           SavedModeCase{"TheRecipesMould", 10, {"orange", "lemon"}},
                                           SavedModeCase{"AnotherMould", 20, {"blueberry", "chocolate"}}),
                         [](const auto& info) { return std::string(info.param.name); });

// The first fill provides a real row to compare with. After all popsicle tastes are locked, the
// second fill must report an error and leave the saved keys, the pictures and the wanted taste as
// they were.
TEST_F(HudScene, TasteRowWithNothingUnlockedLogsAndKeepsItsButtons)
{
    LoadAt(kPopsicleLevel);
    Seed(1);
    hud()->InitPopsicleUI(0);
    std::vector<std::string> before = SavedTastes();
    for (UnlockGoods& g : gd().unlockGoods)
        if (g.type == G::UNLOCK_TYPE_POPSICLE_TASTE) g.isUnlock = false;
    PreferenceStore::SetString(G::GMAE_CUR_TASTE_WATER, "unchanged");
    Log::Clear();
    hud()->InitPopsicleUI(0);
    EXPECT_TRUE(Log::Contains(LogLevel::Error, "当前解锁的口味位0"));
    EXPECT_EQ(SavedTastes(), before);
    EXPECT_EQ(Pictures(hud()->EmitterButtons), before);
    EXPECT_EQ(PreferenceStore::GetString(G::GMAE_CUR_TASTE_WATER), "unchanged");
}

TEST_F(HudScene, EmptyTasteOrderIsLoggedAndPlacesNothing)
{
    LoadAt(kPopsicleLevel);
    SetTasteOrder(hud(), "");
    // A marker that is no taste name, so a key left alone can be told from one written again.
    PreferenceStore::SetString(G::GMAE_CUR_TASTE_WATER, "unchanged");
    Log::Clear();
    hud()->InitPopsicleUI(0);
    EXPECT_TRUE(Log::Contains(LogLevel::Error, "关卡配置水的口味数量为空"));
    EXPECT_EQ(PreferenceStore::GetString(G::GMAE_CUR_TASTE_WATER), "unchanged");
}

TEST_F(HudScene, RewardLevelTasteRowShowsThreeDifferentTastes)
{
    LoadAt(kRewardLevel);
    ASSERT_TRUE(gm()->IsRewardLevel());
    SetTasteOrder(hud(), "1"); // strawberry is not the guest's: it replaces one of theirs
    for (int seed = 1; seed <= kSeeds; ++seed)
    {
        SCOPED_TRACE(seed);
        Seed(seed);
        hud()->InitPopsicleUI(0);
        std::vector<std::string> saved = SavedTastes();
        // Three distinct names mean the wanted taste took the place of a drawn one and nothing was
        // shown twice.
        EXPECT_EQ(std::set<std::string>(saved.begin(), saved.end()).size(), 3u);
        EXPECT_EQ(std::count(saved.begin(), saved.end(), "strawberry"), 1);
        for (const std::string& name : saved)
            EXPECT_TRUE(name == "strawberry" || name == "honey" || name == "dragonfruit" || name == "seasalt")
                << name;
        EXPECT_EQ(Pictures(hud()->EmitterButtons), saved);
    }
}

// The guest's three tastes fill the three buttons, so dragonfruit is already there and nothing is
// replaced. In that case the fill does not write the current taste key either, which the "earlier"
// marker shows.
TEST_F(HudScene, RewardLevelKeepsTheRowWhenTheWantedTasteIsAlreadyShown)
{
    LoadAt(kRewardLevel);
    SetTasteOrder(hud(), "16"); // dragonfruit: one of the guest's three tastes, so always drawn
    for (int seed = 1; seed <= kSeeds; ++seed)
    {
        SCOPED_TRACE(seed);
        PreferenceStore::SetString(G::GMAE_CUR_TASTE_WATER, "earlier");
        Seed(seed);
        hud()->InitPopsicleUI(0);
        std::vector<std::string> saved = SavedTastes();
        EXPECT_EQ(std::set<std::string>(saved.begin(), saved.end()),
                  (std::set<std::string>{"honey", "dragonfruit", "seasalt"}));
        EXPECT_EQ(Pictures(hud()->EmitterButtons), saved);
        EXPECT_EQ(PreferenceStore::GetString(G::GMAE_CUR_TASTE_WATER), "earlier");
    }
}

// The saved order asks for strawberry, which is not one of the guest's tastes. Its absence
// therefore shows that no wanted taste was placed, and the untouched marker that none was
// recorded.
TEST_F(HudScene, RewardLevelAfterAnotherMouldOnlyRefillsTheRandomButtons)
{
    LoadAt(kRewardLevel);
    PreferenceStore::SetInt(G::GAME_MODEL_CUR_ID, 20);
    PreferenceStore::SetString(G::GAME_CUR_TASTE, "1");
    PreferenceStore::SetString(G::GMAE_CUR_TASTE_WATER, "earlier");
    Seed(2);
    hud()->InitPopsicleUI(0);
    std::vector<std::string> saved = SavedTastes();
    EXPECT_EQ(std::count(saved.begin(), saved.end(), "strawberry"), 0);
    EXPECT_EQ(PreferenceStore::GetString(G::GMAE_CUR_TASTE_WATER), "earlier");
}

// ---- Topping row ----

TEST_F(HudScene, ToppingRowOffersOnlyToppingsWithinTheSavedPrice)
{
    LoadAt(kPopsicleLevel);
    std::vector<int> prices{0, 5, 0, 10}; // sprinkles, nuts, choco_chips, coconut
    // Stops at the shorter of the two lists, so a topping without an entry in prices keeps the
    // price it was loaded with.
    for (size_t i = 0; i < gd().material_s.size() && i < prices.size(); ++i)
        gd().material_s[i].price = prices[i];
    struct Case
    {
        int gamePrice;
        std::set<std::string> allowed;
    };
    // The limit is inclusive: at 0 the two free toppings remain, at 5 nuts joins them because its
    // price equals the limit, and coconut at 10 stays out both times.
    for (const Case& c :
         {Case{0, {"sprinkles", "choco_chips"}}, Case{5, {"sprinkles", "nuts", "choco_chips"}}})
    {
        SCOPED_TRACE(c.gamePrice);
        PreferenceStore::SetInt(G::GAME_PRICE, c.gamePrice);
        std::set<std::string> seen;
        for (int seed = 1; seed <= kSeeds; ++seed)
        {
            Seed(seed);
            // A stale choice that the fill must reset to 0. The default of -1 in the check below
            // keeps a missing key from passing as that 0.
            PreferenceStore::SetInt(G::GAME_SEASONING, 7);
            hud()->InitSeasoningUI();
            for (const std::string& name : Pictures(hud()->SeasoningButtons))
                seen.insert(name);
            EXPECT_EQ(PreferenceStore::GetInt(G::GAME_SEASONING, -1), 0);
        }
        EXPECT_EQ(seen, c.allowed);
    }
}

// ---- Cup and decoration rows ----

struct ThreeRowCase
{
    const char* name;
    // Pointers to members let one test body drive both rows: fill is the method that fills the
    // row, and row is the field holding its buttons.
    void (TapPanel::*fill)();
    engine::GameObject* TapPanel::*row;
    // A prefix; the button's number, 0 to 2, is added to form the full key.
    const char* key;
    // The level field that names the wanted record, written by the test before each fill.
    int LevelData::*wanted;
    std::function<void(GameData&, int vip)> makeVip; // marks records 1..4 with a guest
    int vipId;                                       // the record that belongs to guest 2
    // The name as saved under the key; the picture on the button has "icon_" in front of it.
    const char* vipName;
    std::string (*wantedName)(int id); // the saved name of a record of the table
};

class ThreeRow : public HudScene, public ::testing::WithParamInterface<ThreeRowCase>
{
protected:
    std::vector<std::string> Saved() const
    {
        std::vector<std::string> out;
        for (int i = 0; i < 3; ++i)
            out.push_back(PreferenceStore::GetString(GetParam().key + std::to_string(i)));
        return out;
    }
};

TEST_P(ThreeRow, OrdinaryLevelShowsNoGuestItemButDoesShowTheWantedOne)
{
    LoadAt(kSundaeLevel);
    ASSERT_TRUE(gm()->IsMakeMcFlurry());
    const ThreeRowCase& c = GetParam();
    // Two rounds: with record 1 wanted the guest's item must appear 0 times, and with the guest's
    // own record wanted exactly once.
    for (int wanted : {1, c.vipId})
    {
        hud()->levelData.*c.wanted = wanted;
        for (int seed = 1; seed <= kSeeds; ++seed)
        {
            SCOPED_TRACE(std::to_string(wanted) + "/" + std::to_string(seed));
            Seed(seed);
            (hud()->*c.fill)();
            // The guest's item is never drawn, so it shows exactly when it is the wanted one.
            std::vector<std::string> saved = Saved();
            EXPECT_EQ(std::count(saved.begin(), saved.end(), c.vipName), wanted == c.vipId ? 1 : 0);
            EXPECT_NE(std::find(saved.begin(), saved.end(), std::string(c.wantedName(wanted))), saved.end());
            std::vector<std::string> shown = Pictures(hud()->*c.row);
            // The loop below reads shown[0] to shown[2], so a row of another length must end the
            // test here.
            ASSERT_EQ(shown.size(), 3u);
            for (size_t i = 0; i < 3; ++i)
                EXPECT_EQ(shown[i], "icon_" + saved[i]) << "button " << i << " shows what its key says";
        }
    }
}

TEST_P(ThreeRow, FewerThanThreeCandidatesLogAndLeaveTheRowUnfilled)
{
    LoadAt(kSundaeLevel);
    const ThreeRowCase& c = GetParam();
    c.makeVip(gd(), 2); // only one ordinary item is left
    // Values already under these keys would hide the result, so they are removed first; any key
    // found afterwards was written by the failed fill.
    for (int i = 0; i < 3; ++i)
        PreferenceStore::DeleteKey(c.key + std::to_string(i));
    Log::Clear();
    (hud()->*c.fill)();
    // Cups and decorations are expected to log the same text, so one string serves both cases.
    EXPECT_TRUE(Log::Contains(LogLevel::Error, "当前麦旋风杯子的配置不足3个，请补充"));
    for (int i = 0; i < 3; ++i)
        EXPECT_FALSE(PreferenceStore::HasKey(c.key + std::to_string(i)));
}

// The lambdas capture nothing, which lets the last one in each case convert to the plain function
// pointer wantedName.
INSTANTIATE_TEST_SUITE_P(
    Rules, ThreeRow,
    ::testing::Values(ThreeRowCase{"Cups", &TapPanel::InitGlassUI, &TapPanel::GlassButtons,
                                   G::GAME_MCFLURRY_GLASS_NAME, &LevelData::glassId,
                                   [](GameData& gd, int vip)
                                   {
                                       for (int id = 1; id <= 4; ++id)
                                           gd.mcGlassesDict.Get(id)->VIPname = vip;
                                   },
                                   6, "glass6", [](int id) { return "glass" + std::to_string(id); }},
                      ThreeRowCase{"Decorations", &TapPanel::InitSpoonUI, &TapPanel::SpoonButtons,
                                   G::GAME_MCFLURRY_SPOON_NAME, &LevelData::spoonId,
                                   [](GameData& gd, int vip)
                                   {
                                       for (int id = 1; id <= 4; ++id)
                                           gd.mcSpoonDict.Get(id)->VIPname = vip;
                                   },
                                   6, "spoon6", [](int id) { return "spoon" + std::to_string(id); }}),
    [](const auto& info) { return std::string(info.param.name); });
