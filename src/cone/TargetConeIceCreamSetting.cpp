/*
 * Lays out a model cone's spiral and colours it band by band from a recipe. Bands need waypoints
 * to land on, so Awake and InitVertexColor both lay the cream out when it has none, and either may
 * run first.
 */
#include "cone/TargetConeIceCreamSetting.h"

#include "data/G.h"
#include "data/GameData.h"
#include "data/TasteBase.h"
#include "engine/core/ComponentReader.h"
#include "engine/core/ComponentRegistry.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "streams/SpiralCream.h"

#include <string>

REGISTER_COMPONENT(TargetConeIceCreamSetting)

void TargetConeIceCreamSetting::Deserialize(engine::ComponentReader& r)
{
    r.Ref("sc", sc);
}

void TargetConeIceCreamSetting::Awake()
{
    if (sc && sc->waypoints.empty()) sc->UpdateCream();
}

void TargetConeIceCreamSetting::InitVertexColor(const std::vector<int>& colorIds,
                                                const std::vector<float>& colorLengths)
{
    if (!sc)
    {
        engine::Log::Error("TargetConeIceCreamSetting " + name() + " has no cream (sc) to colour");
        return;
    }
    if (sc->waypoints.empty()) sc->UpdateCream();
    if (colorIds.size() != colorLengths.size())
        engine::Log::Error("targetConeColorIds 有 " + std::to_string(colorIds.size()) +
                           " 个, targetConeLengths 有 " + std::to_string(colorLengths.size()) +
                           " 个, 只画对得上的颜色");
    const GameData* gd = G::dc.gd.get();
    // The longer list is cut to the shorter: 3 ids with 2 lengths draw bands 0 and 1, and the
    // third id is dropped after the log entry.
    const size_t n = std::min(colorIds.size(), colorLengths.size());
    for (size_t i = 0; i < n; ++i)
    {
        // Without loaded game data no id resolves, so each band is logged and skipped.
        TasteBase* taste = gd ? gd->FindTaste(WaterType::PopsicleWater, colorIds[i]) : nullptr;
        if (!taste)
        {
            engine::Log::Error("目标冰淇淋的口味 " + std::to_string(colorIds[i]) + " 在配置中没有找到");
            continue;
        }
        // Band lengths are given along the unit-size spiral, as the radii are.
        sc->SetColor(taste->GetColor(), colorLengths[i] * sc->radiusScale);
    }
}
