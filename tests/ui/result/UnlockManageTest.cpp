// The unlock flags: how "IsUnlock" is built, extended and read, the item look-ups, the pictures of every
// kind of item and the unlock numbers of the tastes and shapes.
#include "ui/UnlockManage.h"

#include "ResultFixture.h"
#include "data/SavedProgress.h"
#include "engine/ui/Sprite.h"

#include <vector>

using engine::PreferenceStore;
using nlohmann::json;
using resulttest::ResultScene;
using resulttest::ShippedData;

namespace
{
// Makes one record of the unlock table. The record's own isUnlock follows from the order alone:
// order 0 starts unlocked, any other order starts locked.
json Goods(int id, const char* type, int typeId, int order, int levelNum = 2, int ad = 0)
{
    return {{"id", id},
            {"type", type},
            {"typeId", typeId},
            {"unlockOrder", order},
            {"levelNum", levelNum},
            {"ad", ad},
            {"isUnlock", order == 0},
            {"name", std::string(type) + std::to_string(typeId)}};
}

class Unlocks : public ResultScene
{
protected:
    // Swaps the shipped unlock table for four records whose ids match their places, so entry k of
    // the saved text belongs to id k. Ids 1 and 3 have order 0 and start unlocked; ids 2 and 4
    // hold the places 1 and 2 in the queue. The rest of the shipped data stays, because the
    // records refer to its tastes and models.
    json FourItems()
    {
        json data = ShippedData();
        data["unlockGoods"] =
            json::array({Goods(1, "PopsicleTaste", 1, 0), Goods(2, "PopsicleTaste", 5, 1),
                         Goods(3, "PopsicleModel", 2, 0), Goods(4, "TaiyakiTasteIn", 3, 2)});
        return data;
    }
    UnlockManage* manage() const { return UnlockManage::_instance; }
    // Reads the live flags of the loaded records in table order, not the saved text, so a test can
    // check the two against each other.
    std::vector<bool> Flags() const
    {
        std::vector<bool> out;
        for (const UnlockGoods& g : G::dc.gd->unlockGoods)
            out.push_back(g.isUnlock);
        return out;
    }
};

// Each case checks both results of loading: the text left in the store and the flags set on the
// records.
TEST_F(Unlocks, SavedFlagsAreBuiltExtendedAndKept)
{
    struct Case
    {
        const char* what;
        const char* stored; // nullptr: a fresh install
        const char* saved;
        std::vector<bool> flags;
    };
    // In the update case "1,1," covers ids 1 and 2; id 3 has order 0 and gains "1", id 4 has order
    // 2 and gains "0", which makes "1,1,1,0,". A text with enough entries is kept letter for
    // letter, even without its final comma.
    const Case cases[] = {
        {"a fresh install unlocks exactly the items of order 0",
         nullptr,
         "1,0,1,0,",
         {true, false, true, false}},
        {"an empty text is built afresh", "", "1,0,1,0,", {true, false, true, false}},
        {"records added by an update get their entries", "1,1,", "1,1,1,0,", {true, true, true, false}},
        {"stored entries are not touched", "0,1,0,", "0,1,0,0,", {false, true, false, false}},
        {"a longer text keeps its extra entries", "0,1,0,1,1,1,", "0,1,0,1,1,1,", {false, true, false, true}},
        {"only \"1\" unlocks", "1,x,true,1", "1,x,true,1", {true, false, false, true}},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.what);
        // The engine of the case before is dropped and an empty store opened, so that no case
        // reads flags saved by an earlier one.
        engine.reset();
        PreferenceStore::OpenInMemory();
        // A null pointer leaves the key unset, while "" stores an empty text; both have to lead to
        // the same result.
        if (c.stored) PreferenceStore::SetString(G::UNLOCK_IS, c.stored);
        Load(FourItems());
        ASSERT_NE(manage(), nullptr);
        EXPECT_EQ(PreferenceStore::GetString(G::UNLOCK_IS), c.saved);
        EXPECT_EQ(Flags(), c.flags);
    }
}

TEST_F(Unlocks, FlagsSurviveAFreshReadOfTheGameData)
{
    // Entry 2 is "1" although record 2 has order 1 and so comes out of the data locked. A true
    // flag after the second read can therefore come from the saved text alone.
    PreferenceStore::SetString(G::UNLOCK_IS, "1,1,0,0,");
    Load(FourItems());
    // Another part of the game reads the data again: its records come without the flags.
    G::dc.Load();
    UnlockGoods* second = manage()->GetUnlockGoods("PopsicleTaste", 5);
    ASSERT_NE(second, nullptr);
    EXPECT_TRUE(second->isUnlock);
}

TEST_F(Unlocks, RenewWritesTheFlagsBackAndIsUnlockReadsThem)
{
    Load(FourItems());
    EXPECT_EQ(manage()->IsUnlock("PopsicleTaste", 5), 0);
    EXPECT_EQ(manage()->IsUnlock("PopsicleTaste", 1), 1);
    // The record returned is the live one: setting its flag changes the game data at once, but the
    // saved text stays as it was until RenewUnlockData.
    manage()->GetUnlockGoods(1)->isUnlock = true;
    EXPECT_EQ(manage()->IsUnlock("PopsicleTaste", 5), 0) << "read from the saved text";
    manage()->RenewUnlockData();
    EXPECT_EQ(PreferenceStore::GetString(G::UNLOCK_IS), "1,1,1,0,");
    EXPECT_EQ(manage()->IsUnlock("PopsicleTaste", 5), 1);
    EXPECT_EQ(manage()->IsUnlock("PopsicleTaste", 99), 0);
    // With an empty text even an item of order 0 reads as locked, so IsUnlock does not fall back
    // on the record's flag, which is still true here.
    PreferenceStore::SetString(G::UNLOCK_IS, "");
    EXPECT_EQ(manage()->IsUnlock("PopsicleTaste", 1), 0);
}

TEST_F(Unlocks, ItemsAreFoundByKindOrByPlaceInTheQueue)
{
    json data = FourItems();
    data["unlockGoods"].push_back(Goods(5, "PopsicleTaste", 5, 3)); // a second record of the same taste
    Load(data);
    EXPECT_EQ(manage()->GetUnlockGoods("PopsicleTaste", 5)->id, 2) << "the first in table order";
    EXPECT_EQ(manage()->GetUnlockGoods("PopsicleTaste", 7), nullptr);
    // The number passed is the unlock order, not the id: order 2 belongs to the record with id 4.
    EXPECT_EQ(manage()->GetUnlockGoods(2)->id, 4);
    EXPECT_EQ(manage()->GetUnlockGoods(0), nullptr) << "order 0 is no place in the queue";
    EXPECT_EQ(manage()->GetUnlockGoods(9), nullptr);
    EXPECT_EQ(UnlockManage::UnlockTypeName(manage()->GetUnlockGoods(1)), "PopsicleTaste5");
    EXPECT_EQ(UnlockManage::UnlockTypeName(nullptr), "");
}

TEST_F(Unlocks, EveryKindOfItemHasItsLockedAndUnlockedPicture)
{
    struct Case
    {
        const char* type;
        int typeId;
        const char* locked;
        const char* unlocked;
    };
    // Tastes take the last part of their path from the taste's picture name, models and pots from
    // their number, and gameplay items from a fixed name per number. Gameplay 9 has no such name,
    // so its path ends at the folder, and a type without pictures gives two empty paths.
    const Case cases[] = {
        {"PopsicleTaste", 5, "UnlockPrefab/PopsicleTaste/taste_lock/watermelon",
         "SpritePrefab/Taste/watermelon"},
        {"TaiyakiTasteOut", 3, "UnlockPrefab/TaiyakiTaste/color_lock/crust_cocoa",
         "SpritePrefab/SnapperTasteOut/crust_cocoa"},
        {"TaiyakiTasteIn", 3, "UnlockPrefab/TaiyakiTaste/taste_lock/filling_chocolate",
         "SpritePrefab/SnapperTasteIn/filling_chocolate"},
        {"PopsicleModel", 4, "UnlockPrefab/PopsicleModel/lock/Model4", "SpritePrefab/Model/Model4"},
        {"TaiyakiModel", 12, "UnlockPrefab/TaiyakiModel/lock/Model12", "SpritePrefab/SnapperModel/Model12"},
        {"PopsiclePot", 1, "UnlockPrefab/Pot/popsicle_pot_1_lock", "UnlockPrefab/Pot/popsicle_pot_1"},
        {"TaiyakiPot", 2, "UnlockPrefab/Pot/taiyaki_pot_2_lock", "UnlockPrefab/Pot/taiyaki_pot_2"},
        {"CyclonePot", 3, "UnlockPrefab/Pot/cyclone_pot_3_lock", "UnlockPrefab/Pot/cyclone_pot_3"},
        {"gameplay", 1, "UnlockPrefab/NewPlay/locking/img_candy", "UnlockPrefab/NewPlay/unlock/img_candy"},
        {"gameplay", 2, "UnlockPrefab/NewPlay/locking/img_dip", "UnlockPrefab/NewPlay/unlock/img_dip"},
        {"gameplay", 3, "UnlockPrefab/NewPlay/locking/img_taiyaki",
         "UnlockPrefab/NewPlay/unlock/img_taiyaki"},
        {"gameplay", 4, "UnlockPrefab/NewPlay/locking/img_cyclone",
         "UnlockPrefab/NewPlay/unlock/img_cyclone"},
        {"gameplay", 5, "UnlockPrefab/NewPlay/locking/img_icecreamcone",
         "UnlockPrefab/NewPlay/unlock/img_icecreamcone"},
        {"gameplay", 9, "UnlockPrefab/NewPlay/locking/", "UnlockPrefab/NewPlay/unlock/"},
        {"PopsiclePlay", 1, "", ""},
    };
    Load();
    for (const Case& c : cases)
    {
        SCOPED_TRACE(std::string(c.type) + " " + std::to_string(c.typeId));
        // Type and number are enough to work out the paths, so the record need not be in the
        // loaded table.
        UnlockGoods goods;
        goods.type = c.type;
        goods.typeId = c.typeId;
        auto paths = UnlockManage::RelevantObjectIconPaths(*G::dc.gd, goods);
        EXPECT_EQ(paths[0], c.locked);
        EXPECT_EQ(paths[1], c.unlocked);
        auto pictures = manage()->GetRelevantObjectIcon(&goods);
        for (size_t i = 0; i < 2; ++i)
        {
            // An empty path has to give a null picture, not a placeholder. Gameplay 9 is left out
            // of the check below because its path names no picture.
            if (paths[i].empty())
            {
                EXPECT_EQ(pictures[i], nullptr);
            }
            else if (c.typeId != 9)
            {
                EXPECT_FALSE(pictures[i]->isPlaceholder) << paths[i] << " is generated";
            }
        }
    }
    // A taste number missing from the game data yields two empty paths and a logged error instead
    // of a half-built path.
    UnlockGoods missing;
    missing.type = "PopsicleTaste";
    missing.typeId = 404;
    EXPECT_EQ(UnlockManage::RelevantObjectIconPaths(*G::dc.gd, missing), (std::array<std::string, 2>{}));
    EXPECT_TRUE(engine::Log::Contains(engine::LogLevel::Error, "names a taste that does not exist"));
}

// Walks the whole shipped table, so an item added to the data without its generated pictures fails
// here with its id.
TEST_F(Unlocks, EveryShippedItemHasItsPictures)
{
    Load();
    engine::Log::Clear();
    for (const UnlockGoods& goods : G::dc.gd->unlockGoods)
        for (const auto& sprite : manage()->GetRelevantObjectIcon(&goods))
        {
            ASSERT_NE(sprite, nullptr) << goods.id;
            EXPECT_FALSE(sprite->isPlaceholder) << "unlockable " << goods.id;
        }
}

TEST_F(Unlocks, UnlockNumbersFollowTheFlags)
{
    // Entries 1 and 4 are unlocked, 2 and 3 locked: the tastes of ids 1 and 4 should get the
    // number 1, the taste of id 2 and the shape of id 3 the number 999.
    PreferenceStore::SetString(G::UNLOCK_IS, "1,0,0,1,");
    Load(FourItems());
    manage()->UnlockNumInit();
    GameData& gd = *G::dc.gd;
    EXPECT_EQ(gd.FindTaste(WaterType::PopsicleWater, 1)->unlockNum, 1);
    EXPECT_EQ(gd.FindTaste(WaterType::PopsicleWater, 5)->unlockNum, 999);
    EXPECT_EQ(gd.FindTaste(WaterType::SnapperTasteIn, 3)->unlockNum, 1);
    // Shape 2 is every model numbered 20 to 29, whatever the food.
    EXPECT_EQ(gd.FindModel(TargetFood::Popsicle, 20)->unlockNum, 999);
    // Model 30 belongs to shape 3, which none of the four records names; its number is kept to
    // compare after the second run.
    int untouched = gd.FindModel(TargetFood::Popsicle, 30)->unlockNum;
    // The flag is changed on the record without saving, so the second UnlockNumInit must work from
    // the live flags. It also has to bring 999 back down to 1.
    manage()->GetUnlockGoods("PopsicleModel", 2)->isUnlock = true;
    manage()->UnlockNumInit();
    EXPECT_EQ(gd.FindModel(TargetFood::Popsicle, 20)->unlockNum, 1);
    EXPECT_EQ(gd.FindModel(TargetFood::Popsicle, 30)->unlockNum, untouched)
        << "shapes no item names keep theirs";
}
} // namespace
