/*
 * Keeps the unlock state of the queue's items in two places that have to agree: isUnlock on the
 * game data records and a comma-separated text in the preferences. EnsureFlags ties them together
 * by loading the text onto the records once for each loaded set of game data, and most queries
 * call it first. Changes go the other way: the record is altered, UnlockNumInit passes the state
 * on to tastes and moulds, and RenewUnlockData writes the text. Entries are matched to records by
 * position, so the table order matters.
 */
#include "ui/UnlockManage.h"

#include "data/G.h"
#include "data/GameData.h"
#include "data/SavedProgress.h"
#include "data/UnlockPictures.h"
#include "engine/core/ComponentRegistry.h"
#include "engine/core/Log.h"
#include "engine/prefs/PreferenceStore.h"
#include "engine/ui/Sprite.h"

#include <vector>

REGISTER_COMPONENT(UnlockManage)

using engine::Log;
using engine::PreferenceStore;

namespace
{
/// The entries of the flags text; the empty text after the last comma is no entry.
std::vector<std::string> SplitFlags(const std::string& text)
{
    // "1,0," gives "1" and "0". An empty entry between two commas is kept, because dropping it
    // would shift the flags after it onto the wrong records.
    std::vector<std::string> out;
    size_t start = 0;
    while (start < text.size())
    {
        size_t comma = text.find(',', start);
        if (comma == std::string::npos)
        {
            out.push_back(text.substr(start));
            break;
        }
        out.push_back(text.substr(start, comma - start));
        start = comma + 1;
    }
    return out;
}

// The comma closes the entry rather than separating two, so further flags can be appended to a
// text without looking at its end.
const char* FlagOf(bool isUnlock)
{
    return isUnlock ? "1," : "0,";
}

std::string GoodsText(const UnlockGoods& goods)
{
    return "unlockable " + std::to_string(goods.id) + " (" + goods.type + " " + std::to_string(goods.typeId) +
           ")";
}
} // namespace

UnlockManage::~UnlockManage()
{
    // The check protects a newer manager: if another one has taken over _instance, destroying this
    // one must not clear it.
    if (_instance == this) _instance = nullptr;
}

void UnlockManage::Awake()
{
    _instance = this;
    EnsureFlags();
}

void UnlockManage::OnDestroy()
{
    if (_instance == this) _instance = nullptr;
}

// Returns the current game data with its flags loaded, or nullptr when there is none. Comparing
// the shared owner through a weak pointer notices a reload and does not keep the old data alive.
GameData* UnlockManage::EnsureFlags()
{
    if (!G::dc.gd) G::dc.Load();
    GameData* gd = G::dc.gd.get();
    if (!gd) return nullptr;
    if (flagsFor_.lock() == G::dc.gd) return gd;
    flagsFor_ = G::dc.gd;
    // An empty text means nothing has been saved yet. The starting flags are written first so that
    // UnlockInit finds an entry for each record.
    if (SavedProgress::GetString(G::UNLOCK_IS).empty())
        PreferenceStore::SetString(G::UNLOCK_IS, BuildFlags(*gd));
    UnlockInit();
    return gd;
}

// Records outside the queue, with unlockOrder 0, start unlocked. Orders 0, 1, 2 give "1,0,0,".
std::string UnlockManage::BuildFlags(const GameData& gd)
{
    std::string text;
    for (const UnlockGoods& goods : gd.unlockGoods)
        text += FlagOf(goods.unlockOrder == 0);
    return text;
}

void UnlockManage::UnlockInit()
{
    GameData* gd = G::dc.gd.get();
    if (!gd) return;
    std::string text = SavedProgress::GetString(G::UNLOCK_IS);
    std::vector<std::string> entries = SplitFlags(text);
    // Taken before the loop because text grows inside it. With three records and "1,0,", stored is
    // 2: the first two records take their flags from the text and the third gets an entry
    // appended.
    size_t stored = entries.size();
    std::vector<UnlockGoods>& records = gd->unlockGoods;
    for (size_t k = 0; k < records.size(); ++k)
    {
        if (k < stored)
        {
            // Exactly "1" unlocks; any other entry, even an empty one, counts as locked.
            records[k].isUnlock = entries[k] == "1";
            continue;
        }
        // A record added by a content update starts the way a fresh install would have it, in memory as
        // in the saved text.
        records[k].isUnlock = records[k].unlockOrder == 0;
        text += FlagOf(records[k].isUnlock);
    }
    // A text longer than the table (saved under larger content) keeps its extra entries.
    if (stored <= records.size()) PreferenceStore::SetString(G::UNLOCK_IS, text);
    flagsFor_ = G::dc.gd;
}

// Rebuilds the whole text from the records, so the flags have to be loaded onto them beforehand.
// Otherwise the saved state would be replaced by the records' defaults.
void UnlockManage::RenewUnlockData()
{
    GameData* gd = G::dc.gd.get();
    if (!gd) return;
    std::string text;
    for (const UnlockGoods& goods : gd->unlockGoods)
        text += FlagOf(goods.isUnlock);
    PreferenceStore::SetString(G::UNLOCK_IS, text);
}

// Asks the saved text rather than isUnlock, so a change on a record shows here after
// RenewUnlockData. If several records share type and typeId, one unlocked entry among them is
// enough.
int UnlockManage::IsUnlock(const std::string& _type, int _id)
{
    GameData* gd = EnsureFlags();
    std::string text = SavedProgress::GetString(G::UNLOCK_IS);
    if (!gd || text.empty()) return 0;
    std::vector<std::string> entries = SplitFlags(text);
    for (const UnlockGoods& goods : gd->unlockGoods)
    {
        if (goods.type != _type || goods.typeId != _id) continue;
        // Ids number the records from 1 in table order, so entry id - 1 is this record's flag.
        if (goods.id >= 1 && static_cast<size_t>(goods.id) <= entries.size() &&
            entries[static_cast<size_t>(goods.id - 1)] == "1")
            return 1;
    }
    return 0;
}

// The result points into the game data's own list and must not be kept across a reload.
UnlockGoods* UnlockManage::GetUnlockGoods(const std::string& _type, int _typeId)
{
    GameData* gd = EnsureFlags();
    if (!gd) return nullptr;
    for (UnlockGoods& goods : gd->unlockGoods)
        if (goods.type == _type && goods.typeId == _typeId) return &goods;
    return nullptr;
}

// 0 is refused because it marks items that are unlocked from the start and so have no place in the
// queue.
UnlockGoods* UnlockManage::GetUnlockGoods(int _unlockOrder)
{
    GameData* gd = EnsureFlags();
    if (!gd || _unlockOrder == 0) return nullptr;
    for (UnlockGoods& goods : gd->unlockGoods)
        if (goods.unlockOrder == _unlockOrder) return &goods;
    return nullptr;
}

std::array<std::string, 2> UnlockManage::RelevantObjectIconPaths(const GameData& gd, const UnlockGoods& goods)
{
    std::string missing = UnlockPictures::MissingWhat(gd, goods);
    if (!missing.empty())
    {
        Log::Error(GoodsText(goods) + " names a " + missing + " that does not exist");
        return {};
    }
    return UnlockPictures::Paths(gd, goods);
}

// Index 0 is the locked picture and 1 the unlocked one. An empty path leaves its sprite null.
std::array<std::shared_ptr<engine::Sprite>, 2> UnlockManage::GetRelevantObjectIcon(const UnlockGoods* _goods)
{
    GameData* gd = EnsureFlags();
    if (!gd || !_goods) return {};
    std::array<std::string, 2> paths = RelevantObjectIconPaths(*gd, *_goods);
    std::array<std::shared_ptr<engine::Sprite>, 2> out;
    for (size_t i = 0; i < 2; ++i)
        if (!paths[i].empty()) out[i] = engine::Sprite::LoadOrPlaceholder(paths[i]);
    return out;
}

std::string UnlockManage::UnlockTypeName(const UnlockGoods* _goods)
{
    return _goods ? _goods->name : std::string();
}

// Copies the state of each item onto the taste or mould records it names, so it has to run again
// whenever isUnlock changes. Other types are passed over.
void UnlockManage::UnlockNumInit()
{
    GameData* gd = EnsureFlags();
    if (!gd) return;
    for (const UnlockGoods& goods : gd->unlockGoods)
    {
        int unlockNum = goods.isUnlock ? 1 : 999;
        auto setTaste = [&](WaterType kind)
        {
            if (TasteBase* t = gd->FindTaste(kind, goods.typeId)) t->unlockNum = unlockNum;
        };
        if (goods.type == "PopsicleTaste")
            setTaste(WaterType::PopsicleWater);
        else if (goods.type == "TaiyakiTasteOut")
            setTaste(WaterType::SnapperTasteOut);
        else if (goods.type == "TaiyakiTasteIn")
            setTaste(WaterType::SnapperTasteIn);
        else if (goods.type == "PopsicleModel" || goods.type == "TaiyakiModel")
        {
            // Model records are numbered ten per shape (shape 3 is model 30), for every food.
            for (auto& [key, model] : gd->foodModelsDict)
                if (model && model->id / 10 == goods.typeId) model->unlockNum = unlockNum;
        }
    }
}

void UnlockManage::MarkUnlocked(UnlockGoods* goods)
{
    if (!goods) return;
    // Has to come before the flag is set: a first load after it would overwrite the flag with the
    // saved text. The two calls at the end both read isUnlock, so they follow it.
    EnsureFlags();
    goods->isUnlock = true;
    UnlockNumInit();
    RenewUnlockData();
}
