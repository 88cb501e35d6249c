// The headless dump's view of the popsicle stages: what a player sees in the scene but the interface
// widgets do not show (the liquid in the mould, the topping layer, the dip's coat edge against its line).
#include "data/G.h"
#include "desserts/GameScene.h"
#include "engine/core/GameObject.h"
#include "engine/fluid/FluidActor.h"
#include "engine/platform/Dump.h"
#include "engine/prefs/PreferenceStore.h"
#include "level/LevelDriver.h"
#include "popsicle/CavityOutline.h"
#include "popsicle/ModelController.h"
#include "popsicle/PopsicleSetting.h"
#include "popsicle/PourEmitter.h"
#include "popsicle/SeasoningController.h"

#include <algorithm>
#include <nlohmann/json.hpp>

namespace
{
// A missing object gives JSON null, which keeps it distinct from an object that really is at
// height 0.
nlohmann::json HeightOf(const engine::GameObject* go)
{
    return go ? nlohmann::json(go->transform()->position().y) : nlohmann::json(nullptr);
}

// The mould's own space, where its cavity outline and band markers are written.
engine::Transform* MouldSpace(const LevelDriver& gm)
{
    return gm.modelController && gm.modelObj && !gm.modelObj->isDestroyed() ? gm.modelObj->transform()
                                                                            : nullptr;
}

// Where an emitter's liquid lies in the mould: the mean (x, z) of its particles that have settled in it.
nlohmann::json PouredCentre(const LevelDriver& gm, const engine::FluidActor* actor)
{
    engine::Transform* space = MouldSpace(gm);
    if (!space || !actor) return nullptr;
    double x = 0, z = 0;
    int n = 0;
    for (int i = 0; i < actor->ParticleCount(); ++i)
    {
        if (!actor->IsParticleActive(i)) continue;
        engine::Vector3 q = space->InverseTransformPoint(actor->ParticlePosition(i));
        if (q.y > gm.modelController->cavityTop) continue;
        x += q.x, z += q.z, ++n;
    }
    if (n == 0) return nullptr;
    return {x / n, z / n};
}

// The region markers of the mould's layout in use, in region order: where each frozen band lies.
nlohmann::json Bands(const LevelDriver& gm)
{
    engine::Transform* space = MouldSpace(gm);
    nlohmann::json bands = nlohmann::json::array();
    if (!space) return bands;
    // The surface is painted in the layout the pour used, band k in the k-th picked colour (in reverse for
    // the moulds that hang upside down), whatever region set the closed mould shows.
    int layout = engine::PreferenceStore::GetInt(G::FOOD_PROCEPURAL_INDEX, 0);
    std::vector<engine::Color> colors = gm.pickedColors;
    if (gm.modelController->needUpsideDown) std::reverse(colors.begin(), colors.end());
    std::string prefix = "gaoliang" + std::to_string(layout) + "_";
    size_t k = 0;
    for (engine::GameObject* marker : gm.modelController->Markers())
        if (marker->name.rfind(prefix, 0) == 0)
        {
            engine::Vector3 q = space->InverseTransformPoint(marker->transform()->position());
            nlohmann::json band{{"name", marker->name}, {"at", {q.x, q.z}}};
            band["color"] = k < colors.size() ? nlohmann::json{colors[k].r, colors[k].g, colors[k].b}
                                              : nlohmann::json(nullptr);
            bands.push_back(band);
            ++k;
        }
    return bands;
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
                            {"isCurrent", go == gm.curEmitter},
                            {"centre", PouredCentre(gm, actor)},
                            {"color", actor ? nlohmann::json{actor->color.r, actor->color.g, actor->color.b}
                                            : nlohmann::json(nullptr)}});
    }
    return {{"region", gm.curEmitterIndex}, {"emitters", emitters}, {"bands", Bands(gm)}};
}

// Each loose piece that is shown, in the mould's space, and whether it lies inside the cavity's outline.
nlohmann::json Pieces(const LevelDriver& gm)
{
    nlohmann::json pieces = nlohmann::json::array();
    engine::Transform* space = MouldSpace(gm);
    for (engine::GameObject* piece : gm.seasonings)
    {
        if (!piece || piece->isDestroyed() || !piece->activeInHierarchy()) continue;
        const SeasoningController* s = piece->GetComponent<SeasoningController>();
        engine::Vector3 q = space ? space->InverseTransformPoint(piece->transform()->position())
                                  : piece->transform()->position();
        pieces.push_back(
            {{"at", {q.x, q.y, q.z}},
             {"landed", s && s->isTrigger},
             {"inCavity", space && CavityOutline::Contains(gm.modelController->cavityOutline, q.x, q.z) &&
                              q.y >= gm.modelController->cavityBottom &&
                              q.y <= gm.modelController->cavityTop}});
    }
    return pieces;
}

nlohmann::json ToppingSection(const LevelDriver& gm)
{
    return {
        {"drops", gm.curAddSeasonCount},
        {"pieces", Pieces(gm)},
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
                                                                // The type is spelled out because both returns of
                                                                // the lambda must have the same type for it to be
                                                                // deduced.
                                                                return nlohmann::json{
                                                                    {"pour", PourSection(*gm)},
                                                                    {"toppings", ToppingSection(*gm)},
                                                                    {"freezing", FreezingSection(*gm)},
                                                                    {"dip", DipSection(*gm)},
                                                                };
                                                            });
} // namespace
