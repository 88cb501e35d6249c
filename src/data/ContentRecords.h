#pragma once

// The small content records of the game data, each a plain set of fields named as in the data file.

#include <string>
#include <vector>

class RecordReader;

/// Radius samples of the cone swirl, bottom to top.
struct ConeIceCreamCurve
{
    int id = 0;
    std::vector<float> curveDatas;
    void Read(RecordReader& r);
};

struct UnlockOrder
{
    int id = 0;
    int type = 0;
    int typeId = 0;
    int unlockOrderData = 0;
    void Read(RecordReader& r);
};

struct StickShape
{
    int id = 0;
    std::string stickName;
    std::string modelName;
    std::string iconName;
    int unlockNum = 0;
    void Read(RecordReader& r);
};

struct Sauce
{
    int id = 0;
    std::string sauceName;
    std::string sauceColor;
    std::string sauceIcon;
    int price = 0;
    void Read(RecordReader& r);
};

/// Popsicle topping material.
struct Material_
{
    int id = 0;
    std::string materialName;
    std::string modelName;
    std::string materialIcon;
    int price = 0;
    void Read(RecordReader& r);
};

/// Sundae topping bottle.
struct McSeasonings
{
    int id = 0;
    std::string seasoningBottleName;
    std::string seasonModelName;
    void Read(RecordReader& r);
};

/// Sundae cup or cone holder.
struct McGlasses
{
    int id = 0;
    std::string glassName;
    std::string glassIconName;
    int VIPname = 0;
    void Read(RecordReader& r);
};

/// Sundae spoon or cone decoration.
struct McSpoon
{
    int id = 0;
    std::string spoonName;
    std::string spoonIconName;
    int VIPname = 0;
    void Read(RecordReader& r);
};

/// Taiyaki baking window, fractions of the bake time.
struct SnapperBakeMouldLimit
{
    int id = 0;
    float openMouldFrontGoodValue = 0;
    float openMouldPerfectValue = 0;
    float openMouldFailValue = 0;
    void Read(RecordReader& r);
};

/// An item of the unlock queue.
struct UnlockGoods
{
    int id = 0;
    std::string type;
    int typeId = 0;
    int unlockOrder = 0;
    int levelNum = 0;
    std::string level;
    int ad = 0;
    bool isUnlock = false;
    std::string name;
    void Read(RecordReader& r);
};

/// A stage of the unlock progress bar.
struct LevelDegree
{
    int stage = 0;
    int startLevel = 0;
    int endLevel = 0;
    std::vector<int> rewardLevel;
    std::vector<std::string> type;
    std::vector<int> id;
    void Read(RecordReader& r);
};

/// A turntable slot (ids 1-6) or a fallback coin amount (ids 7 on).
struct PrizeType
{
    int id = 0;
    int type = 0;
    int weight = 0;
    std::string param;
    void Read(RecordReader& r);
};
struct PrizeTypeSmallTurntable : PrizeType
{
};
struct PrizeTypeBigTurntable : PrizeType
{
};

/// An unlockable offered on a turntable.
struct LuckGoods
{
    int id = 0;
    std::string type;
    int typeId = 0;
    std::string icon;
    int winNum = 0;
    void Read(RecordReader& r);
};
struct LuckGoodsSmallTurntable : LuckGoods
{
};
struct LuckGoodsbigTurntable : LuckGoods
{
};

/// A machine skin.
struct Pot
{
    int id = 0;
    std::string type;
    std::string iconName;
    void Read(RecordReader& r);
};
struct PopsiclePot : Pot
{
};
struct TaiyakiPot : Pot
{
};
struct CyclonePot : Pot
{
};

/// A special guest's reward level.
struct RewardLevel
{
    int id = 0;
    int rLevel = 0;
    int npcName = 0;
    int type = 0;
    int levelDatasId = 0;
    int multiple = 3;
    void Read(RecordReader& r);
};

/// A scene upgrade step.
struct UpgradeScene
{
    int id = 0;
    int cost = 0;
    std::vector<std::string> itemMaterials;
    std::vector<std::string> itemNames;
    std::vector<std::string> replaceItems;
    std::vector<int> uiposition;
    void Read(RecordReader& r);
};
