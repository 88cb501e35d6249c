/*
 * Fills the small content records from a JSON object, one Read per record type, each call pairing
 * a data-file key with the member that receives it. DataManager::Parse makes a record, wraps the
 * JSON root in a RecordReader and calls Read, so a fault found on the way ends up in that reader's
 * ContentReport. The quoted keys are the file format: a member can be renamed freely, but a
 * changed key no longer matches existing data. The methods here compare no ids or ranges
 * themselves; ContentChecker looks at such rules once the data is indexed.
 */
#include "data/ContentRecords.h"

#include "data/RecordReader.h"

void ConeIceCreamCurve::Read(RecordReader& r)
{
    r.Field("id", id);
    r.Field("curveDatas", curveDatas);
}

void UnlockOrder::Read(RecordReader& r)
{
    r.Field("id", id);
    r.Field("type", type);
    r.Field("typeId", typeId);
    r.Field("unlockOrderData", unlockOrderData);
}

void StickShape::Read(RecordReader& r)
{
    r.Field("id", id);
    r.Field("stickName", stickName);
    r.Field("modelName", modelName);
    r.Field("iconName", iconName);
    r.Field("unlockNum", unlockNum);
}

void Sauce::Read(RecordReader& r)
{
    r.Field("id", id);
    r.Field("sauceName", sauceName);
    r.Field("sauceColor", sauceColor);
    r.Field("sauceIcon", sauceIcon);
    r.Field("price", price);
}

void Material_::Read(RecordReader& r)
{
    r.Field("id", id);
    r.Field("materialName", materialName);
    r.Field("modelName", modelName);
    r.Field("materialIcon", materialIcon);
    r.Field("price", price);
}

void McSeasonings::Read(RecordReader& r)
{
    r.Field("id", id);
    r.Field("seasoningBottleName", seasoningBottleName);
    r.Field("seasonModelName", seasonModelName);
}

void McGlasses::Read(RecordReader& r)
{
    r.Field("id", id);
    r.Field("glassName", glassName);
    r.Field("glassIconName", glassIconName);
    // An int in the record in spite of its name, here and in McSpoon, so the data has to give a
    // number.
    r.Field("VIPname", VIPname);
}

void McSpoon::Read(RecordReader& r)
{
    r.Field("id", id);
    r.Field("spoonName", spoonName);
    r.Field("spoonIconName", spoonIconName);
    r.Field("VIPname", VIPname);
}

void SnapperBakeMouldLimit::Read(RecordReader& r)
{
    r.Field("id", id);
    r.Field("openMouldFrontGoodValue", openMouldFrontGoodValue);
    r.Field("openMouldPerfectValue", openMouldPerfectValue);
    r.Field("openMouldFailValue", openMouldFailValue);
}

void UnlockGoods::Read(RecordReader& r)
{
    r.Field("id", id);
    // Text here, whereas type in UnlockOrder, PrizeType and RewardLevel is an int; the two forms
    // can't be compared directly.
    r.Field("type", type);
    r.Field("typeId", typeId);
    r.Field("unlockOrder", unlockOrder);
    r.Field("levelNum", levelNum);
    r.Field("level", level);
    r.Field("ad", ad);
    r.Field("isUnlock", isUnlock);
    r.Field("name", name);
}

void LevelDegree::Read(RecordReader& r)
{
    r.Field("stage", stage);
    r.Field("startLevel", startLevel);
    r.Field("endLevel", endLevel);
    r.Field("rewardLevel", rewardLevel);
    r.Field("type", type);
    // A list, unlike id in the other records; the single number of this record is stage.
    r.Field("id", id);
}

// Also serves the small and big turntable prize types, which inherit it and add no fields, so a
// key added here is read for both.
void PrizeType::Read(RecordReader& r)
{
    r.Field("id", id);
    r.Field("type", type);
    r.Field("weight", weight);
    r.Field("param", param);
}

void LuckGoods::Read(RecordReader& r)
{
    r.Field("id", id);
    r.Field("type", type);
    r.Field("typeId", typeId);
    r.Field("icon", icon);
    r.Field("winNum", winNum);
}

void Pot::Read(RecordReader& r)
{
    r.Field("id", id);
    r.Field("type", type);
    r.Field("iconName", iconName);
}

void RewardLevel::Read(RecordReader& r)
{
    r.Field("id", id);
    r.Field("rLevel", rLevel);
    r.Field("npcName", npcName);
    r.Field("type", type);
    r.Field("levelDatasId", levelDatasId);
    // The member starts at 3 rather than 0, so a RewardLevel built in code without Read carries a
    // multiple of 3.
    r.Field("multiple", multiple);
}

void UpgradeScene::Read(RecordReader& r)
{
    r.Field("id", id);
    r.Field("cost", cost);
    r.Field("itemMaterials", itemMaterials);
    r.Field("itemNames", itemNames);
    r.Field("replaceItems", replaceItems);
    // Integers, while the three lists before it hold text.
    r.Field("uiposition", uiposition);
}
