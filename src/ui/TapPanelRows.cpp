// The choice-button rows of the HUD: what each mould, taste, topping, cup and decoration button offers, and
// the preference keys where the stages read the offered items back when a button is pressed.
#include "data/G.h"
#include "data/SavedProgress.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/prefs/PreferenceStore.h"
#include "level/LevelDriver.h"
#include "ui/ChoiceRow.h"
#include "ui/TapPanel.h"

#include <algorithm>
#include <charconv>
#include <optional>
#include <sstream>
#include <string_view>

using engine::GameObject;
using engine::Log;
using engine::PreferenceStore;
using engine::Random;

namespace
{
// Compares by value, front to back. The same helper serves lists of ids, of model numbers and of
// candidate positions, so the caller has to know which of these the list holds.
bool Contains(const std::vector<int>& list, int value)
{
    return std::find(list.begin(), list.end(), value) != list.end();
}

/// A model's number: its name without the text "Model" ("Model12" is 12).
std::optional<int> ModelNumber(const ModelBase& model)
{
    // Cuts out each "Model" wherever it stands and keeps all other characters, so what is left has
    // to be the number and nothing else.
    std::string digits;
    for (size_t i = 0; i < model.modelName.size();)
        if (model.modelName.compare(i, 5, "Model") == 0)
            i += 5;
        else
            digits += model.modelName[i++];
    int n = 0;
    auto [end, ec] = std::from_chars(digits.data(), digits.data() + digits.size(), n);
    // The whole remainder has to be read as one int. "Model12" gives 12, while "Model", "Model12b"
    // or a number too large for an int gives no value, so such a model matches no number.
    if (digits.empty() || ec != std::errc() || end != digits.data() + digits.size()) return std::nullopt;
    return n;
}

/// "GameCurTaste": taste ids separated by commas; unreadable entries are left out (and logged).
std::vector<int> SavedTasteOrder()
{
    // "3,5," gives 3 and 5, because getline reports no piece after the last comma. The inner gap
    // of "3,,5" is an empty piece and is logged. An empty text gives an empty list, which
    // InitPopsicleUI treats as a missing taste order.
    std::vector<int> ids;
    std::string text = SavedProgress::GetString(G::GAME_CUR_TASTE);
    std::stringstream in(text);
    std::string piece;
    while (std::getline(in, piece, ','))
    {
        int id = 0;
        auto [end, ec] = std::from_chars(piece.data(), piece.data() + piece.size(), id);
        if (ec == std::errc() && end == piece.data() + piece.size())
            ids.push_back(id);
        else
            Log::Error("GameCurTaste \"" + text + "\" holds an entry that is no taste id: \"" + piece + "\"");
    }
    return ids;
}

// Unreadable text becomes black after the log entry, so callers can store the result without
// checking it.
engine::Color HtmlColor(const std::string& text)
{
    engine::Color c;
    if (!engine::Color::TryParseHtml(text.c_str(), c))
    {
        Log::Error("Taste colour \"" + text + "\" is no colour");
        return engine::Color::black();
    }
    return c;
}

// Grows the colour list on demand, so the buttons may be coloured in any order. With two colours
// stored, index 4 enlarges the list to five and leaves 2 and 3 at their default. A negative index
// is ignored.
void SetEmitterColor(LevelDriver* gm, int index, const engine::Color& color)
{
    if (index < 0) return;
    if (static_cast<size_t>(index) >= gm->emitterColors.size())
        gm->emitterColors.resize(static_cast<size_t>(index) + 1);
    gm->emitterColors[static_cast<size_t>(index)] = color;
}

// Any water type other than the two snapper ones counts as a popsicle taste. TasteFolder splits
// the types the same way, and the two have to stay in step so that pictures and unlock records
// describe the same kind of taste.
const char* TasteUnlockType(WaterType t)
{
    switch (t)
    {
    case WaterType::SnapperTasteIn:
        return G::UNLOCK_TYPE_TAIYAKI_TASTE_IN;
    case WaterType::SnapperTasteOut:
        return G::UNLOCK_TYPE_TAIYAKI_TASTE_OUT;
    default:
        return G::UNLOCK_TYPE_POPSICLE_TASTE;
    }
}

const char* TasteFolder(WaterType t)
{
    switch (t)
    {
    case WaterType::SnapperTasteOut:
        return "SpritePrefab/SnapperTasteOut/";
    case WaterType::SnapperTasteIn:
        return "SpritePrefab/SnapperTasteIn/";
    default:
        return "SpritePrefab/Taste/";
    }
}

/// Three different candidates drawn at random, then one of the three replaced by the wanted item; the cup
/// and decoration rows share this.
template <class Record>
void FillThreeRow(GameObject* rowObject, const GameData::IdDict<Record>& table, int wantedId,
                  const RewardLevel* reward, const std::string& folder, std::string Record::*picture,
                  std::string Record::*saved, const char* key)
{
    // VIPname 0 marks an item open to all levels. An item with another VIPname joins when the
    // reward level's npcName equals it, so without a reward level just the 0 items remain.
    std::vector<Record*> candidates;
    for (const auto& [id, record] : table)
        if (record && (record->VIPname == 0 || (reward && record->VIPname == reward->npcName)))
            candidates.push_back(record);
    // The draw below repeats until it has three different records, so with fewer than three
    // candidates it would never end.
    if (candidates.size() < 3)
    {
        Log::Error("当前麦旋风杯子的配置不足3个，请补充");
        return;
    }
    std::vector<Record*> chosen;
    while (chosen.size() < 3)
    {
        Record* r = candidates[static_cast<size_t>(Random::Range(0, static_cast<int>(candidates.size())))];
        if (std::find(chosen.begin(), chosen.end(), r) == chosen.end()) chosen.push_back(r);
    }
    // The wanted item comes straight from the table and need not pass the VIPname filter above.
    // Replacing a random place keeps its position unpredictable: if at is 1, the middle button
    // carries it.
    int at = Random::Range(0, 3);
    if (Record* wanted = table.Get(wantedId))
        chosen[static_cast<size_t>(at)] = wanted;
    else
        Log::Error(std::string("Item ") + std::to_string(wantedId) + " wanted on the row of " + key +
                   " is not in its table; the row offers three random ones");
    // Picture and preference are written with the same i, which ties what button i shows to what
    // is read back for it. The two texts come from different members, one naming the picture and
    // one the item.
    ChoiceRow row(rowObject);
    for (int i = 0; i < 3; ++i)
    {
        row.ShowPicture(i, folder + chosen[static_cast<size_t>(i)]->*picture);
        PreferenceStore::SetString(key + std::to_string(i), chosen[static_cast<size_t>(i)]->*saved);
    }
}
} // namespace

// Fills each button with its own random draw, then overwrites one of the first three with the
// mould the level asks for. The draws are independent, so two buttons may show the same mould.
void TapPanel::InitModelUI()
{
    LevelDriver* gm = Driver();
    const GameData* gd = G::dc.gd.get();
    if (!gm || !gd) return;
    TargetFood food = gm->curTargetFood;
    bool isPopsicle = food == TargetFood::Popsicle;
    std::string folder = isPopsicle ? "SpritePrefab/Model/" : "SpritePrefab/SnapperModel/";
    // Looked up before any button is touched, because its withoutIds filters the candidates and it
    // has to be on the row itself. If it is not found, the row and its keys stay as they were.
    ModelBase* own = gd->FindModel(food, levelData.modelId);
    if (!own)
    {
        Log::Error("The mould row cannot offer model " + std::to_string(levelData.modelId) +
                   ": this dessert has no model of that id");
        return;
    }
    const RewardLevel* reward = RewardLevelNow();
    const char* unlockType = isPopsicle ? G::UNLOCK_TYPE_POPSICLE_SHAPE : G::UNLOCK_TYPE_TAIYAKI_SHAPE;

    ChoiceRow row(ModelButtons);
    for (int i = 0; i < row.ButtonCount(); ++i)
    {
        std::vector<ModelBase*> candidates;
        if (reward)
        {
            // On a reward level the unlock records are not consulted: moulds of this dessert
            // qualify by VIPname alone. withoutIds is compared with the number in the model's
            // name, not with its id, so an entry 12 shuts out "Model12" whatever id that record
            // has.
            for (const auto& [key, model] : gd->foodModelsDict)
            {
                if (key.first != food || !model) continue;
                std::optional<int> n = ModelNumber(*model);
                if (n && !Contains(own->withoutIds, *n) &&
                    (model->VIPname == 0 || model->VIPname == reward->npcName))
                    candidates.push_back(model);
            }
        }
        else
        {
            // On other levels the unlocked goods decide. Each goes through two lookups: typeId to
            // a model name's number, then that record's id to the model of the current dessert.
            for (const UnlockGoods& goods : gd->unlockGoods)
            {
                if (goods.type != unlockType || !goods.isUnlock) continue;
                // The goods name a model by its number; the first record of that number gives the id.
                const ModelBase* named = nullptr;
                // The dessert is deliberately not compared here, since the search just turns a
                // number into an id. If typeId is 3 and the first "Model3" has id 30, the lookup
                // further down asks for model 30 of the current dessert.
                for (const auto& [key, model] : gd->foodModelsDict)
                    if (model && ModelNumber(*model) == goods.typeId)
                    {
                        named = model;
                        break;
                    }
                if (!named)
                {
                    Log::Error("Unlockable " + std::to_string(goods.id) + " names model number " +
                               std::to_string(goods.typeId) + ", which no model has");
                    continue;
                }
                if (Contains(own->withoutIds, goods.typeId)) continue;
                if (ModelBase* offered = gd->FindModel(food, named->id))
                    candidates.push_back(offered);
                else
                    Log::Error("Model " + std::to_string(named->id) + " of unlockable " +
                               std::to_string(goods.id) + ": this dessert has no model of that id");
            }
        }
        // The button keeps its earlier picture and key. The loop goes on, so the wanted mould can
        // still be placed after it.
        if (candidates.empty())
        {
            Log::Error("No mould can be offered on mould button " + std::to_string(i));
            continue;
        }
        ModelBase* pick =
            candidates[static_cast<size_t>(Random::Range(0, static_cast<int>(candidates.size())))];
        row.ShowPicture(i, folder + pick->modelName);
        // The picture is found by name but the choice is stored by id, under the key followed by
        // the button number, such as 2 for the third button.
        PreferenceStore::SetInt(G::GAME_MODEL_ID + std::to_string(i), pick->id);
    }

    // The wanted mould always takes one of the first three places.
    int r = Random::Range(0, 3);
    // This has to follow the loop, or the random draws would overwrite the wanted mould. Picture
    // and key are replaced together so that they keep naming the same mould.
    row.ShowPicture(r, folder + own->modelName);
    PreferenceStore::SetInt(G::GAME_MODEL_ID + std::to_string(r), own->id);
}

// Offers the tastes for one step of the taste order, where index is the position in that order,
// counted from 0. All buttons first get random tastes with their emitter colours, then the wanted
// taste is put over one of them unless a rule below leaves the row as drawn.
void TapPanel::InitPopsicleUI(int index)
{
    LevelDriver* gm = Driver();
    const GameData* gd = G::dc.gd.get();
    if (!gm || !gd) return;
    WaterType T = gm->curWaterType;
    std::string folder = TasteFolder(T);
    const RewardLevel* reward = RewardLevelNow();

    // 1. The taste order: the recipe's, or the one saved for the mould the player chose instead.
    int chosenModel = SavedProgress::GetInt(G::GAME_MODEL_CUR_ID, 0);
    // 0 means no mould was chosen. With level mould 30, a saved 0 or 30 follows the recipe, while
    // a saved 50 switches to the taste order stored for that mould.
    bool isSavedMode = chosenModel != 0 && chosenModel != levelData.modelId;
    std::vector<int> O;
    if (isSavedMode)
        O = SavedTasteOrder();
    else if (const std::vector<int>* order =
                 gm->IsMakeSnapperBake() ? levelData.GetSnapperBakeTaste() : levelData.TasteOrders())
        O = *order;
    // Covers both a recipe that returned no order and a saved order without a readable entry.
    if (O.empty())
    {
        Log::Error("关卡配置水的口味数量为空");
        return;
    }
    // A step beyond the order changes nothing: an order of two tastes accepts index 0 and 1.
    if (index < 0 || index >= static_cast<int>(O.size())) return;

    // 2. Candidates.
    TasteBase* wanted = gd->FindTaste(T, O[static_cast<size_t>(index)]);
    if (!wanted)
    {
        Log::Error("Taste " + std::to_string(O[static_cast<size_t>(index)]) +
                   " of the taste order does not exist");
        return;
    }
    std::vector<TasteBase*> candidates;
    // Reward levels ignore the unlock records. Tastes need the npcName of the level, and a VIPname
    // of 0 is not enough here as it is for moulds; SnapperTasteIn is exempt from that test. Tastes
    // listed in the wanted taste's withoutIds are left out in either branch.
    if (reward)
    {
        for (const auto& [key, taste] : gd->tastesDict)
            if (key.first == T && taste && !Contains(wanted->withoutIds, taste->id) &&
                (T == WaterType::SnapperTasteIn || taste->VIPname == reward->npcName))
                candidates.push_back(taste);
    }
    else
    {
        const char* unlockType = TasteUnlockType(T);
        for (const UnlockGoods& goods : gd->unlockGoods)
        {
            if (!goods.isUnlock || goods.type != unlockType || Contains(wanted->withoutIds, goods.typeId))
                continue;
            if (TasteBase* taste = gd->FindTaste(T, goods.typeId))
                candidates.push_back(taste);
            else
                Log::Error("Unlockable " + std::to_string(goods.id) + " names taste " +
                           std::to_string(goods.typeId) + ", which does not exist");
        }
    }

    // 3. Every button draws again.
    ChoiceRow row(EmitterButtons);
    // Holds positions in candidates, not taste ids. Those positions mean something for this call's
    // list alone, so the list starts empty each time.
    rewardLevelPopsicleLst.clear();
    for (int i = 0; i < row.ButtonCount(); ++i)
    {
        if (candidates.empty())
        {
            Log::Error("当前解锁的口味位0");
            return;
        }
        int count = static_cast<int>(candidates.size());
        int at = Random::Range(0, count);
        // The size check keeps the redraw from running forever once each candidate has been used.
        // With two candidates and three buttons, the first two buttons differ and the third may
        // repeat either.
        if (reward)
        {
            // Different tastes on every button, as long as there are enough to go round.
            if (static_cast<int>(rewardLevelPopsicleLst.size()) < count)
                while (Contains(rewardLevelPopsicleLst, at))
                    at = Random::Range(0, count);
            rewardLevelPopsicleLst.push_back(at);
        }
        TasteBase* taste = candidates[static_cast<size_t>(at)];
        row.ShowPicture(i, folder + taste->tasteName);
        PreferenceStore::SetString(G::GAME_TASTE_WATER + std::to_string(i), taste->tasteName);
        if (gm->IsMakeSnapperBake())
            SetEmitterColor(gm, i, HtmlColor(taste->tasteColor));
        else
        {
            // Desserts other than the snapper bake store their colours in another text form, hence
            // the different parser. The levers take their colours from the first taste step alone.
            engine::Color c = G::ColorFromString(taste->tasteColor);
            SetEmitterColor(gm, i, c);
            if (index == 0) LinkSetLeverColor(i, c);
        }
    }

    // 4. The wanted taste goes to a fresh random place.
    std::vector<int> p;
    // Builds a random order of 0, 1 and 2 by drawing until each has appeared. With p = {2, 0, 1},
    // index 1 gets place 0.
    while (p.size() < 3)
    {
        int v = Random::Range(0, 3);
        if (!Contains(p, v)) p.push_back(v);
    }
    // p has three entries, so a fourth taste has to stop here before it is used as a position. The
    // random tastes drawn above stay on the row.
    if (index > 2)
    {
        Log::Error("The taste row has three places; taste " + std::to_string(index + 1) +
                   " of the order has none");
        return;
    }
    int place = p[static_cast<size_t>(index)];

    // 5.
    if (!isSavedMode && reward)
        for (int i = 0; i < 3; ++i)
            if (SavedProgress::GetString(G::GAME_TASTE_WATER + std::to_string(i)) == wanted->tasteName)
                return;
    // On a reward level that follows the recipe, this point is reached when none of the three
    // saved names is the wanted taste, so it is not offered twice.
    std::string name = wanted->tasteName;
    if (gm->IsMakeSnapperBake() && gm->curEmitterIndex == 1)
    {
        // The third region repeats the crust the player chose for the first.
        name = SavedProgress::GetString(G::SNAPPER_BAKE_TASTE_OUT);
        // The chosen crust is known by name alone, so its record is searched among the outer
        // tastes to get the colour for this place.
        for (const auto& [key, taste] : gd->tastesDict)
            if (key.first == WaterType::SnapperTasteOut && taste && taste->tasteName == name)
            {
                SetEmitterColor(gm, place, HtmlColor(taste->tasteColor));
                break;
            }
    }

    // 6.
    if (isSavedMode && reward) return;
    // A reward level with a saved taste order has returned by now and keeps its random names. In
    // the other cases the current taste, the button's key and its picture all take the same name.
    PreferenceStore::SetString(G::GMAE_CUR_TASTE_WATER, name);
    PreferenceStore::SetString(G::GAME_TASTE_WATER + std::to_string(place), name);
    row.ShowPicture(place, folder + name);

    // 7.
    if (!gm->IsMakeSnapperBake())
    {
        // Replaces the colour of the random taste that was drawn for this place. In the snapper
        // bake, index 2 skips the recolouring below, so a crust colour set above stays.
        engine::Color c = wanted->GetColor();
        SetEmitterColor(gm, place, c);
        if (index == 0) LinkSetLeverColor(place, c);
    }
    else if (index != 2)
        SetEmitterColor(gm, place, HtmlColor(wanted->tasteColor));
}

// Offers toppings whose price does not exceed the saved price: with 10 saved, a topping at 10
// qualifies and one at 11 does not. Each button draws independently, so a topping can appear
// twice.
void TapPanel::InitSeasoningUI()
{
    const GameData* gd = G::dc.gd.get();
    if (!gd) return;
    int price = SavedProgress::GetInt(G::GAME_PRICE, 0);
    // Points into material_s, which this method does not change, so the pointers hold until the
    // row is filled.
    std::vector<const Material_*> candidates;
    for (const Material_& m : gd->material_s)
        if (m.price <= price) candidates.push_back(&m);
    ChoiceRow row(SeasoningButtons);
    for (int i = 0; i < row.ButtonCount(); ++i)
    {
        if (candidates.empty())
        {
            Log::Error("No topping costs at most " + std::to_string(price) + "; the topping row stays empty");
            return;
        }
        const Material_* m =
            candidates[static_cast<size_t>(Random::Range(0, static_cast<int>(candidates.size())))];
        row.ShowPicture(i, "SpritePrefab/Seasoning/" + m->materialName);
        // Unlike the other rows, the key carries no button number, so each pass writes the same
        // entry.
        PreferenceStore::SetInt(G::GAME_SEASONING, 0);
    }
}

void TapPanel::InitGlassUI()
{
    const GameData* gd = G::dc.gd.get();
    LevelDriver* gm = Driver();
    if (!gd || !gm) return;
    bool isMcFlurry = gm->IsMakeMcFlurry();
    if (!isMcFlurry && !gm->IsMakeConeIceCream())
    {
        Log::Error("Only the sundae and the cone have a cup row");
        return;
    }
    // Both desserts keep their cups in the same record type, so table and folder are the only
    // things that differ. They also share one set of keys, which the row of either dessert
    // overwrites.
    FillThreeRow(GlassButtons, isMcFlurry ? gd->mcGlassesDict : gd->coneIceCreamGlassesDict,
                 levelData.glassId, RewardLevelNow(),
                 isMcFlurry ? "SpritePrefab/McGlass/" : "SpritePrefab/ConeIceCreamGlass/",
                 &McGlasses::glassIconName, &McGlasses::glassName, G::GAME_MCFLURRY_GLASS_NAME);
}

// Works like InitGlassUI with the decoration tables: the dessert picks table and folder, and
// FillThreeRow places the level's spoonId among random ones.
void TapPanel::InitSpoonUI()
{
    const GameData* gd = G::dc.gd.get();
    LevelDriver* gm = Driver();
    if (!gd || !gm) return;
    bool isMcFlurry = gm->IsMakeMcFlurry();
    if (!isMcFlurry && !gm->IsMakeConeIceCream())
    {
        Log::Error("Only the sundae and the cone have a decoration row");
        return;
    }
    FillThreeRow(SpoonButtons, isMcFlurry ? gd->mcSpoonDict : gd->coneIceCreamSpoonDict, levelData.spoonId,
                 RewardLevelNow(), isMcFlurry ? "SpritePrefab/McSpoon/" : "SpritePrefab/ConeIceCreamSpoon/",
                 &McSpoon::spoonIconName, &McSpoon::spoonName, G::GAME_MCFLURRY_SPOON_NAME);
}

// Reads the name back from the row itself, so it reflects the last picture shown, including a
// wanted item that replaced a random one.
std::string TapPanel::GetSpriteName(GameObject* buttonGroup, int index) const
{
    return ChoiceRow(buttonGroup).PictureName(index);
}
