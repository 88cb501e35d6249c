/*
 * Maps an unlockable to its locked and unlocked picture paths, chosen by the type text of the
 * goods. Tastes and pots are looked up in the game data because their records hold the icon name,
 * while models and gameplay entries get their names from typeId alone. MissingWhat repeats the
 * record look-ups to tell which kind of record is absent when Paths has come back empty for a
 * taste or pot.
 */
#include "data/UnlockPictures.h"

#include "data/GameData.h"

namespace
{
std::string GameplayIconName(int typeId)
{
    switch (typeId)
    {
    case 1:
        return "img_candy";
    case 2:
        return "img_dip";
    case 3:
        return "img_taiyaki";
    case 4:
        return "img_cyclone";
    case 5:
        return "img_icecreamcone";
    default:
        return "";
    }
}

// Writes the two folders only when the type matches a row, and does so even if the taste itself is
// not found. Callers therefore set both pointers to "" first. The folders are string literals, so
// nobody has to free them.
const TasteBase* TasteOf(const GameData& gd, const UnlockGoods& goods, const char** lockFolder,
                         const char** folder)
{
    struct Kind
    {
        const char* type;
        WaterType water;
        const char* lockFolder;
        const char* folder;
    };
    static const Kind kinds[] = {{"PopsicleTaste", WaterType::PopsicleWater,
                                  "UnlockPrefab/PopsicleTaste/taste_lock/", "SpritePrefab/Taste/"},
                                 {"TaiyakiTasteOut", WaterType::SnapperTasteOut,
                                  "UnlockPrefab/TaiyakiTaste/color_lock/", "SpritePrefab/SnapperTasteOut/"},
                                 {"TaiyakiTasteIn", WaterType::SnapperTasteIn,
                                  "UnlockPrefab/TaiyakiTaste/taste_lock/", "SpritePrefab/SnapperTasteIn/"}};
    for (const Kind& k : kinds)
        if (goods.type == k.type)
        {
            *lockFolder = k.lockFolder;
            *folder = k.folder;
            return gd.FindTaste(k.water, goods.typeId);
        }
    return nullptr;
}

// These names must match the rows in TasteOf: a type listed here without a row there would be
// reported as a missing taste.
bool IsTasteType(const std::string& type)
{
    return type == "PopsicleTaste" || type == "TaiyakiTasteOut" || type == "TaiyakiTasteIn";
}

const Pot* PotOf(const GameData& gd, const UnlockGoods& goods)
{
    if (goods.type == "PopsiclePot") return gd.potDic.Get({PotType::Popsicle, goods.typeId});
    if (goods.type == "TaiyakiPot") return gd.potDic.Get({PotType::Taiyaki, goods.typeId});
    if (goods.type == "CyclonePot") return gd.potDic.Get({PotType::CyclonePot, goods.typeId});
    return nullptr;
}

// Keep in step with PotOf, for the same reason as the taste names.
bool IsPotType(const std::string& type)
{
    return type == "PopsiclePot" || type == "TaiyakiPot" || type == "CyclonePot";
}
} // namespace

std::array<std::string, 2> UnlockPictures::Paths(const GameData& gd, const UnlockGoods& goods)
{
    const std::string& type = goods.type;
    if (IsTasteType(type))
    {
        const char* lockFolder = "";
        const char* folder = "";
        const TasteBase* t = TasteOf(gd, goods, &lockFolder, &folder);
        if (!t) return {};
        // Both pictures share the icon name and differ only in folder; pots below do the opposite,
        // with one folder and a "_lock" suffix.
        return {lockFolder + t->tasteIcon, folder + t->tasteIcon};
    }
    if (IsPotType(type))
    {
        const Pot* p = PotOf(gd, goods);
        if (!p) return {};
        return {"UnlockPrefab/Pot/" + p->iconName + "_lock", "UnlockPrefab/Pot/" + p->iconName};
    }
    // No record is consulted for models, so a path is built for whatever id is given:
    // PopsicleModel 7 gives "UnlockPrefab/PopsicleModel/lock/Model7" and
    // "SpritePrefab/Model/Model7".
    std::string model = "Model" + std::to_string(goods.typeId);
    if (type == "PopsicleModel")
        return {"UnlockPrefab/PopsicleModel/lock/" + model, "SpritePrefab/Model/" + model};
    if (type == "TaiyakiModel")
        return {"UnlockPrefab/TaiyakiModel/lock/" + model, "SpritePrefab/SnapperModel/" + model};
    if (type == "gameplay")
    {
        std::string name = GameplayIconName(goods.typeId);
        return {"UnlockPrefab/NewPlay/locking/" + name, "UnlockPrefab/NewPlay/unlock/" + name};
    }
    // An unknown type gives two empty paths.
    return {};
}

std::string UnlockPictures::MissingWhat(const GameData& gd, const UnlockGoods& goods)
{
    if (IsTasteType(goods.type))
    {
        // TasteOf writes through both pointers, so it needs real targets even though the folders
        // are not used here.
        const char* a = "";
        const char* b = "";
        return TasteOf(gd, goods, &a, &b) ? "" : "taste";
    }
    if (IsPotType(goods.type)) return PotOf(gd, goods) ? "" : "pot";
    return "";
}
