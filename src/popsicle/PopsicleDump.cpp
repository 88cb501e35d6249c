// The headless dump's view of the popsicle stages: what a player sees in the scene but the interface
// widgets do not show (the liquid in the mould, the topping layer, the dip's coat edge against its line).
#include "desserts/GameScene.h"
#include "engine/core/GameObject.h"
#include "engine/fluid/FluidActor.h"
#include "engine/platform/Dump.h"
#include "level/LevelDriver.h"
#include "popsicle/PopsicleSetting.h"
#include "popsicle/PourEmitter.h"

#include <nlohmann/json.hpp>

namespace
{
nlohmann::json HeightOf(const engine::GameObject* go)
{
    return go ? nlohmann::json(go->transform()->position().y) : nlohmann::json(nullptr);
}

nlohmann::json PourSection(const LevelDriver& gm)
{
    nlohmann::json emitters = nlohmann::json::array();
    for (engine::GameObject* go : gm.curEmitters)
    {
        if (!go || go->isDestroyed()) continue;
        const PourEmitter* pour = go->GetComponent<PourEmitter>();
        const engine::FluidActor* actor = pour ? pour->Actor() : nullptr;
        emitters.push_back({{"name", go->name},
                            {"particles", actor ? actor->ActiveParticleCount() : 0},
                            {"speed", pour ? pour->Speed() : 0.0f},
                            {"isCurrent", go == gm.curEmitter}});
    }
    return {{"region", gm.curEmitterIndex}, {"emitters", emitters}};
}

nlohmann::json ToppingSection(const LevelDriver& gm)
{
    return {
        {"drops", gm.curAddSeasonCount},
        {"grade", gm.seasoningGrade.empty() ? nlohmann::json(nullptr) : nlohmann::json(gm.seasoningGrade)}};
}

nlohmann::json FreezingSection(const LevelDriver& gm)
{
    return {{"maxTimer", gm.openMouldMaxTimer},
            {"marks", {gm.openMouldFrontGoodValue, gm.openMouldPerfectValue, gm.openMouldBackGoodValue}},
            {"isOpened", gm.isMouldOpened}};
}

nlohmann::json DipSection(const LevelDriver& gm)
{
    engine::GameObject* line = gm.popsicle ? gm.popsicle->targetLine : nullptr;
    engine::GameObject* anchor = GameScene::instance ? GameScene::instance->popsiclePos : nullptr;
    return {{"edgeY", HeightOf(gm.g1)},
            {"lineY", HeightOf(line)},
            {"anchorY",
             anchor ? nlohmann::json(anchor->transform()->localPosition().y) : nlohmann::json(nullptr)},
            {"restY", gm.cuiPiPopsicleTargetY},
            {"isEnded", gm.isFinshOpenMould}};
}

[[maybe_unused]] const bool dumped = engine::Dump::Register("popsicle",
                                                            []
                                                            {
                                                                const LevelDriver* gm =
                                                                    LevelDriver::Current();
                                                                if (!gm) return nlohmann::json(nullptr);
                                                                return nlohmann::json{
                                                                    {"pour", PourSection(*gm)},
                                                                    {"toppings", ToppingSection(*gm)},
                                                                    {"freezing", FreezingSection(*gm)},
                                                                    {"dip", DipSection(*gm)},
                                                                };
                                                            });
} // namespace
