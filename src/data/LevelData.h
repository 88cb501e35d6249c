#pragma once

#include <optional>
#include <string>
#include <vector>

class RecordReader;

/// One recipe. The same record serves the four dessert tables; each dessert reads its own fields.
struct LevelData
{
    int id = 0;
    int modelId = 0;
    std::string targetIconName;
    float openMouldMaxTimer = 0;
    int regionCount = 0;
    std::string tasteOrder;
    int sauceType = 0;
    int materialType = 0;
    int stickId = 0;
    int keyType = 0;
    std::vector<float> openMouldLimit;
    int type = 0;
    int tasteOut = 0;
    int tasteIn = 0;
    float creamTime = 0;
    float stirTime = 0;
    int spoonId = 0;
    std::vector<float> spoonBarLimit;
    int seasoningId = 0;
    int glassId = 0;
    int coneIceCreamCurveDatas = 0;
    std::vector<float> tasteTipsHeights;
    std::vector<float> curveTimes;
    float curveMaxTime = 0;
    std::vector<int> targetConeColorIds;
    std::vector<float> targetConeLengths;
    int isSpecialCone = 0;

    /// Cache, not read from the file: the parsed taste order, or the taiyaki's batter-filling-batter.
    std::optional<std::vector<int>> tasteOrders;

    /// The taste ids of tasteOrder, parsed once and kept; nothing for an empty (or unreadable) order.
    const std::vector<int>* TasteOrders();
    /// Taiyaki: [tasteOut, tasteIn, tasteOut], kept in the same cache; nothing while either taste is 0.
    const std::vector<int>* GetSnapperBakeTaste();

    void Read(RecordReader& r);
};
