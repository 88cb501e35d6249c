/*
 * Reads a recipe and works out its list of taste ids on demand. Both taste methods share the cache
 * tasteOrders, so whichever fills it first decides what both return afterwards. The pointers they
 * return lead into the record, and hold only while it lives and the cache is not replaced.
 */
#include "data/LevelData.h"

#include "data/NumberText.h"
#include "data/RecordReader.h"
#include "engine/core/Log.h"

// Turns "3,1,2" into {3, 1, 2}. Failure is not cached: a later call parses the text and logs the
// error again.
const std::vector<int>* LevelData::TasteOrders()
{
    if (tasteOrders) return &*tasteOrders;
    if (tasteOrder.empty()) return nullptr;
    std::vector<int> ids;
    for (std::string_view piece : NumberText::Split(tasteOrder, ','))
    {
        std::optional<int> id = NumberText::ParseInt(piece);
        if (!id)
        {
            // Half an order would pour the wrong regions; the stage reports the missing order instead.
            engine::Log::Error("LevelData " + std::to_string(this->id) + ": tasteOrder \"" + tasteOrder +
                               "\" holds \"" + std::string(piece) + "\", which is not a taste id");
            return nullptr;
        }
        ids.push_back(*id);
    }
    tasteOrders = std::move(ids);
    return &*tasteOrders;
}

const std::vector<int>* LevelData::GetSnapperBakeTaste()
{
    // A filled cache wins even when a taste is 0. Otherwise 0 means no taste is set, and tastes
    // out 2 and in 5 give {2, 5, 2}.
    if (tasteOrders || tasteOut == 0 || tasteIn == 0) return tasteOrders ? &*tasteOrders : nullptr;
    tasteOrders = std::vector<int>{tasteOut, tasteIn, tasteOut};
    return &*tasteOrders;
}

// Leaves tasteOrders alone, so it has to run before either taste method is called; a list cached
// earlier would outlive the new values.
void LevelData::Read(RecordReader& r)
{
    r.Field("id", id);
    r.Field("modelId", modelId);
    r.Field("targetIconName", targetIconName);
    r.Field("openMouldMaxTimer", openMouldMaxTimer);
    r.Field("regionCount", regionCount);
    r.Field("tasteOrder", tasteOrder);
    r.Field("sauceType", sauceType);
    r.Field("materialType", materialType);
    r.Field("stickId", stickId);
    r.Field("keyType", keyType);
    r.Field("openMouldLimit", openMouldLimit);
    r.Field("type", type);
    r.Field("tasteOut", tasteOut);
    r.Field("tasteIn", tasteIn);
    r.Field("creamTime", creamTime);
    r.Field("stirTime", stirTime);
    r.Field("spoonId", spoonId);
    r.Field("spoonBarLimit", spoonBarLimit);
    r.Field("seasoningId", seasoningId);
    r.Field("glassId", glassId);
    r.Field("coneIceCreamCurveDatas", coneIceCreamCurveDatas);
    r.Field("tasteTipsHeights", tasteTipsHeights);
    r.Field("curveTimes", curveTimes);
    r.Field("curveMaxTime", curveMaxTime);
    r.Field("targetConeColorIds", targetConeColorIds);
    r.Field("targetConeLengths", targetConeLengths);
    r.Field("isSpecialCone", isSpecialCone);
}
