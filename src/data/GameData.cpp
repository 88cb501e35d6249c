/*
 * Loads the content tables and builds the dictionaries that find their records by id, by kind and
 * id, or by kind and name. Read fills the arrays first, then Init stores the address of each
 * indexed element. The dictionaries own nothing, so adding or removing table elements after Init
 * can leave them with dangling pointers. A change made through a looked-up pointer changes the
 * table's record itself.
 */
#include "data/GameData.h"

#include "data/RecordReader.h"

namespace
{
// The loop variable must stay a reference: with a copy, the dictionary would hold the address of a
// local that dies at the end of each pass.
template <class Dict, class Table> void IndexById(Dict& dict, Table& table)
{
    for (auto& record : table)
        dict.Set(record.id, &record);
}

// The kind is part of the key because several tables share one dictionary: popsicle model 1 and
// snapper model 1 stay apart as {Popsicle, 1} and {SnapperBake, 1}. The pointers are stored as the
// common base type.
template <class Dict, class Kind, class Table> void IndexByKindAndId(Dict& dict, Kind kind, Table& table)
{
    for (auto& record : table)
        dict.Set({kind, record.id}, &record);
}

// Enters each taste twice, so both FindTaste overloads, by id and by name, lead to the same
// object.
template <class Table> void IndexTastes(GameData& gd, WaterType kind, Table& table)
{
    for (auto& taste : table)
    {
        gd.tastesDict.Set({kind, taste.id}, &taste);
        gd.tastesDictByName.Set({kind, taste.tasteName}, &taste);
    }
}
} // namespace

void GameData::Init()
{
    IndexById(mcSpoonDict, mcSpoons);
    IndexById(levelDatasDict, levelDatas);
    // The four recipe tables share a record type but get a dictionary each, so an id may recur
    // from one dessert to another; LevelDict picks the right one.
    IndexById(coneIceCreamLevelDict, coneIceCreamLevelDatas);
    IndexById(coneIceCreamCurveDict, coneIceCreamCurves);
    IndexById(snapperBakeLevelDict, snapperBakeLevelDatas);
    IndexById(mcGlassesDict, mcGlasses);
    IndexById(coneIceCreamGlassesDict, coneIceCreamGlasses);
    IndexById(coneIceCreamSpoonDict, coneIceCreamSpoons);
    IndexById(mcFlurryLevelDict, mcFlurryLevelDatas);
    IndexById(unlockOrdersDict, unlockOrders);
    IndexById(mcSeasoningDict, mcSeasonings);
    IndexById(stickShapesDict, stickShapes);
    IndexById(saucesDict, sauces);
    IndexById(material_sDict, material_s);
    IndexById(snapperBakeMouldLimitsDict, snapperBakeMouldLimits);
    // The sundae and the cone pour the popsicle tastes: the very same records under a second kind.
    IndexTastes(*this, WaterType::PopsicleWater, popsicles);
    // A taste changed through its McFlurryTaste entry is therefore changed for PopsicleWater too.
    IndexTastes(*this, WaterType::McFlurryTaste, popsicles);
    IndexTastes(*this, WaterType::SnapperTasteOut, snapperBakeTasteOuts);
    IndexTastes(*this, WaterType::SnapperTasteIn, snapperBakeTasteIns);
    IndexByKindAndId(foodModelsDict, TargetFood::Popsicle, popsicleModels);
    IndexByKindAndId(foodModelsDict, TargetFood::SnapperBake, snapperBakeModels);
    IndexById(globalLevelDict, globalLevelDatas);
    IndexById(unlockGoodsDict, unlockGoods);
    // Keyed by stage instead of id, which is why IndexById does not serve here.
    for (auto& degree : levelDegrees)
        levelDegreesDict.Set(degree.stage, &degree);
    IndexByKindAndId(prizeTypeDict, TurntableType::SmallTurntable, prizeTypeSmallTurntable);
    IndexByKindAndId(prizeTypeDict, TurntableType::BigTurntable, prizeTypeBigTurntable);
    IndexByKindAndId(luckGoodsDict, TurntableType::SmallTurntable, luckGoodsSmallTurntable);
    IndexByKindAndId(luckGoodsDict, TurntableType::BigTurntable, luckGoodsBigTurntable);
    IndexByKindAndId(potDic, PotType::Popsicle, popsiclePot);
    IndexByKindAndId(potDic, PotType::Taiyaki, taiyakiPot);
    IndexByKindAndId(potDic, PotType::CyclonePot, cyclonePot);
    IndexById(rewardLevelDict, rewardLevel);
    IndexById(upgradeSceneDict, upgradeScene);
}

// Popsicle leaves the switch and gets levelDatasDict, as does a number cast to TargetFood that
// matches no case. With no default label, a compiler can warn when a new food is added without a
// case.
const GameData::IdDict<LevelData>& GameData::LevelDict(TargetFood food) const
{
    switch (food)
    {
    case TargetFood::SnapperBake:
        return snapperBakeLevelDict;
    case TargetFood::McFlurry:
        return mcFlurryLevelDict;
    case TargetFood::ConeIceCream:
        return coneIceCreamLevelDict;
    case TargetFood::Popsicle:
        break;
    }
    return levelDatasDict;
}

// Reuses the const overload so the choice of table is written once. Casting const away is legal
// because this overload runs on a non-const object.
GameData::IdDict<LevelData>& GameData::LevelDict(TargetFood food)
{
    return const_cast<IdDict<LevelData>&>(static_cast<const GameData*>(this)->LevelDict(food));
}

// Fills the tables and the single records but no dictionary, so look-ups find nothing until Init
// has run. The quoted names are the keys in the data and must stay as they are even if a member is
// renamed.
void GameData::Read(RecordReader& r)
{
    r.Field("globalLevelDatas", globalLevelDatas);
    r.Field("levelDatas", levelDatas);
    r.Field("snapperBakeLevelDatas", snapperBakeLevelDatas);
    r.Field("mcFlurryLevelDatas", mcFlurryLevelDatas);
    r.Field("coneIceCreamLevelDatas", coneIceCreamLevelDatas);
    r.Field("coneIceCreamCurves", coneIceCreamCurves);
    r.Field("unlockOrders", unlockOrders);
    r.Field("stickShapes", stickShapes);
    r.Field("sauces", sauces);
    r.Field("material_s", material_s);
    r.Field("mcSeasonings", mcSeasonings);
    r.Field("mcGlasses", mcGlasses);
    r.Field("coneIceCreamGlasses", coneIceCreamGlasses);
    r.Field("popsicleModels", popsicleModels);
    r.Field("snapperBakeModels", snapperBakeModels);
    r.Field("mcSpoons", mcSpoons);
    r.Field("coneIceCreamSpoons", coneIceCreamSpoons);
    r.Field("popsicles", popsicles);
    r.Field("snapperBakeTasteOuts", snapperBakeTasteOuts);
    r.Field("snapperBakeTasteIns", snapperBakeTasteIns);
    r.Field("snapperBakeMouldLimits", snapperBakeMouldLimits);
    r.Field("userControl", userControl);
    r.Field("adsConfig", adsConfig);
    r.Field("unlockGoods", unlockGoods);
    r.Field("levelDegrees", levelDegrees);
    r.Field("prizeTypeSmallTurntable", prizeTypeSmallTurntable);
    r.Field("prizeTypeBigTurntable", prizeTypeBigTurntable);
    r.Field("luckGoodsSmallTurntable", luckGoodsSmallTurntable);
    r.Field("luckGoodsBigTurntable", luckGoodsBigTurntable);
    r.Field("popsiclePot", popsiclePot);
    r.Field("taiyakiPot", taiyakiPot);
    r.Field("cyclonePot", cyclonePot);
    r.Field("rewardLevel", rewardLevel);
    r.Field("upgradeScene", upgradeScene);
    r.Field("rateGame", rateGame);
    // Present in some data files; its record is not one the reader fills.
    r.Ignore("pushMessage");
}
