// The headless dump's view of the cone's piping: the taste's clock and limit, the tube and the machine's
// streams, the rainbow's colour changes, the dyes laid and the target picture's bands.
#include "cone/ConeStages.h"
#include "cone/TargetConeIceCreamSetting.h"
#include "desserts/GameScene.h"
#include "engine/core/GameObject.h"
#include "engine/platform/Dump.h"
#include "level/GameManager.h"
#include "streams/McEmitterSetting.h"
#include "streams/SpiralCream.h"
#include "streams/TolmCurvedLine3D.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <nlohmann/json.hpp>

namespace
{
std::string Html(const engine::Color& c)
{
    auto byte = [](float v) { return static_cast<int>(std::lround(std::clamp(v, 0.0f, 1.0f) * 255.0f)); };
    char text[8];
    std::snprintf(text, sizeof text, "#%02X%02X%02X", byte(c.r), byte(c.g), byte(c.b));
    return text;
}

nlohmann::json Dyes(const TolmCurvedLine3D* tube)
{
    // Starts as an array, so a missing tube is reported as an empty list and not as null.
    nlohmann::json out = nlohmann::json::array();
    if (tube)
        for (const DyeColor& d : tube->dyeColors)
            out.push_back({{"distance", d.distance}, {"color", Html(d.color)}});
    return out;
}

/// The bands of the target picture's model cone, when the HUD has made one.
nlohmann::json TargetBands(const GameManager& gm)
{
    engine::GameObject* parent = gm.GetCurFoodTargetDisplayParent();
    // Inactive children are searched as well, so a hidden target picture still reports its bands.
    auto* target = parent ? parent->GetComponentInChildren<TargetConeIceCreamSetting>(true) : nullptr;
    return Dyes(target && target->sc ? target->sc->GetCurvedLine() : nullptr);
}

nlohmann::json ConeSection()
{
    GameManager* gm = GameManager::instance;
    // Outside a cone level the whole section is null, which sets it apart from a cone level whose
    // values are still zero.
    if (!gm || !gm->IsMakeConeIceCream()) return nullptr;
    McEmitterSetting* m = ConeStages::Machine();
    TolmCurvedLine3D* tube = ConeStages::Tube();
    GameScene* gs = GameScene::instance;
    // The machine, the tube and the game scene may each be absent; their values then fall back to
    // zero or an empty list, so the section keeps the same keys.
    return {{"pourTime", gm->pourTime},
            {"maxTime", gm->AddWaterMaxTime},
            {"tasteIndex", gm->curEmitterIndex},
            {"fill", gm->stageHud.tipFill},
            {"laid", m ? m->timer : 0.0f},
            {"duration", m ? m->duration : 0.0f},
            {"maxLength", tube ? tube->max_length : 0.0f},
            {"totalDistance", tube ? tube->TotalDistance() : 0.0f},
            {"streams", m ? m->LiveStreams().size() : 0},
            {"streamIndex", m ? m->streamIndex : 0},
            {"colorChanges", gs ? gs->changeColorTime : 0},
            {"dyes", Dyes(tube)},
            {"target", TargetBands(*gm)},
            {"hud",
             {{"tasteButtons", gm->stageHud.isTasteButtonsShown},
              {"holdHint", gm->stageHud.isHoldHintShown},
              {"toAddSeasoning", gm->stageHud.isToAddSeasoningShown}}}};
}

// Runs during static initialisation and hands over the function itself, so the values are read
// when the dump calls it.
[[maybe_unused]] const bool registered = engine::Dump::Register("cone", ConeSection);
} // namespace
