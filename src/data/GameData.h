#pragma once

#include "data/ConfigRecords.h"
#include "data/ContentRecords.h"
#include "data/Enums.h"
#include "data/GlobalLevelData.h"
#include "data/LevelData.h"
#include "data/ModelBase.h"
#include "data/OrderedDict.h"
#include "data/TasteBase.h"

#include <string>
#include <utility>
#include <vector>

class RecordReader;

/// The game's authored content, read from "data/game_data", with the indexes other code looks records up
/// in. Index values point into the arrays, which are not resized after Init, so a record found in an index
/// is the very object of its table.
class GameData
{
public:
    GameData() = default;
    // The indexes point into this object's own arrays.
    GameData(const GameData&) = delete;
    GameData& operator=(const GameData&) = delete;

    // Tables, in file order.
    std::vector<GlobalLevelData> globalLevelDatas;
    std::vector<LevelData> levelDatas;
    std::vector<LevelData> snapperBakeLevelDatas;
    std::vector<LevelData> mcFlurryLevelDatas;
    std::vector<LevelData> coneIceCreamLevelDatas;
    std::vector<ConeIceCreamCurve> coneIceCreamCurves;
    std::vector<UnlockOrder> unlockOrders;
    std::vector<StickShape> stickShapes;
    std::vector<Sauce> sauces;
    std::vector<Material_> material_s;
    std::vector<McSeasonings> mcSeasonings;
    std::vector<McGlasses> mcGlasses;
    std::vector<McGlasses> coneIceCreamGlasses;
    std::vector<PopsicleModel> popsicleModels;
    std::vector<SnapperBakeModel> snapperBakeModels;
    std::vector<McSpoon> mcSpoons;
    std::vector<McSpoon> coneIceCreamSpoons;
    std::vector<Popsicle> popsicles;
    std::vector<SnapperBakeTasteOut> snapperBakeTasteOuts;
    std::vector<SnapperBakeTasteIn> snapperBakeTasteIns;
    std::vector<SnapperBakeMouldLimit> snapperBakeMouldLimits;
    UserControl userControl;
    AdsConfig adsConfig;
    std::vector<UnlockGoods> unlockGoods;
    std::vector<LevelDegree> levelDegrees;
    std::vector<PrizeTypeSmallTurntable> prizeTypeSmallTurntable;
    std::vector<PrizeTypeBigTurntable> prizeTypeBigTurntable;
    std::vector<LuckGoodsSmallTurntable> luckGoodsSmallTurntable;
    std::vector<LuckGoodsbigTurntable> luckGoodsBigTurntable;
    std::vector<PopsiclePot> popsiclePot;
    std::vector<TaiyakiPot> taiyakiPot;
    std::vector<CyclonePot> cyclonePot;
    std::vector<RewardLevel> rewardLevel;
    std::vector<UpgradeScene> upgradeScene;
    RateGameConfig rateGame;
    PushMessage pushMessage; // never filled from the file

    // Indexes, filled by Init.
    template <class V> using IdDict = OrderedDict<int, V*>;
    template <class K, class V> using PairDict = OrderedDict<std::pair<K, int>, V*, PairHash>;

    IdDict<McSpoon> mcSpoonDict;
    IdDict<LevelData> levelDatasDict;
    IdDict<LevelData> coneIceCreamLevelDict;
    IdDict<ConeIceCreamCurve> coneIceCreamCurveDict;
    IdDict<LevelData> snapperBakeLevelDict;
    IdDict<McGlasses> mcGlassesDict;
    IdDict<McGlasses> coneIceCreamGlassesDict;
    IdDict<McSpoon> coneIceCreamSpoonDict;
    IdDict<LevelData> mcFlurryLevelDict;
    IdDict<UnlockOrder> unlockOrdersDict;
    IdDict<McSeasonings> mcSeasoningDict;
    IdDict<StickShape> stickShapesDict;
    IdDict<Sauce> saucesDict;
    IdDict<Material_> material_sDict;
    IdDict<SnapperBakeMouldLimit> snapperBakeMouldLimitsDict;
    PairDict<WaterType, TasteBase> tastesDict;
    OrderedDict<std::pair<WaterType, std::string>, TasteBase*, PairHash> tastesDictByName;
    PairDict<TargetFood, ModelBase> foodModelsDict;
    IdDict<GlobalLevelData> globalLevelDict;
    IdDict<UnlockGoods> unlockGoodsDict;
    IdDict<LevelDegree> levelDegreesDict;
    PairDict<TurntableType, PrizeType> prizeTypeDict;
    PairDict<TurntableType, LuckGoods> luckGoodsDict;
    PairDict<PotType, Pot> potDic;
    IdDict<RewardLevel> rewardLevelDict;
    IdDict<UpgradeScene> upgradeSceneDict;

    /// Builds the indexes over the tables (once per load).
    void Init();

    // Shorthands for the lookups everyone makes; nullptr when the key is absent.
    TasteBase* FindTaste(WaterType kind, int id) const { return tastesDict.Get({kind, id}); }
    TasteBase* FindTaste(WaterType kind, const std::string& name) const
    {
        return tastesDictByName.Get({kind, name});
    }
    ModelBase* FindModel(TargetFood food, int id) const { return foodModelsDict.Get({food, id}); }
    /// The recipe table of a dessert.
    const IdDict<LevelData>& LevelDict(TargetFood food) const;
    IdDict<LevelData>& LevelDict(TargetFood food);

    void Read(RecordReader& r);
};
