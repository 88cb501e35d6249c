// The headless dump's view of the sundae stages: the lever, the bottles and the grains shaken out, the
// stirring and the mixed sundae, and what the stages asked the HUD to show.
#include "engine/core/GameObject.h"
#include "engine/platform/Dump.h"
#include "level/GameManager.h"
#include "sundae/SundaeStages.h"

#include <nlohmann/json.hpp>

namespace
{
// Takes a snapshot on request and changes nothing in the level. The result is JSON null while
// there is no game manager or no sundae stages.
nlohmann::json SundaeSection()
{
    GameManager* gm = GameManager::instance;
    SundaeStages* st = gm ? gm->Sundae() : nullptr;
    if (!st) return nullptr;
    // Created as an explicit array so that no bottles gives [] and not null.
    nlohmann::json bottles = nlohmann::json::array();
    // An empty slot is written as null, not skipped, so positions match curSeasoningBottles: a
    // missing second bottle leaves null at index 1.
    for (engine::GameObject* b : gm->curSeasoningBottles)
        bottles.push_back(b ? nlohmann::json(SundaeStages::BottleName(b->name)) : nlohmann::json(nullptr));
    nlohmann::json mixed = nullptr;
    // The pointer can outlast its object, so a destroyed sundae is reported as null, like one not
    // yet made.
    if (engine::GameObject* m = gm->curMcFlurry; m && !m->isDestroyed())
    {
        nlohmann::json shown = nlohmann::json::array();
        // GetChild(0) needs this check; a sundae without children still reports its scale, with an
        // empty topping list.
        if (m->transform()->childCount() > 0)
            for (engine::Transform* t : m->transform()->GetChild(0)->children())
                if (t->gameObject()->activeSelf()) shown.push_back(t->gameObject()->name);
        engine::Vector3 s = m->transform()->localScale();
        mixed = {{"toppings", shown}, {"scale", {s.x, s.y, s.z}}};
    }
    const SundaeStages::Hud& h = st->hud;
    return {{"tasteInstructions", st->tasteInstructions.size()},
            {"lever", gm->leverAngles.x},
            {"emitterTimer", gm->emitterTimer},
            {"bottles", bottles},
            {"bottle", gm->curMcSeasoningBottle
                           ? nlohmann::json(SundaeStages::BottleName(gm->curMcSeasoningBottle->name))
                           : nlohmann::json(nullptr)},
            {"isBottleOverCup", gm->isSelectMcBottle},
            {"steps", gm->curAddMcSeasoningCount},
            {"grains", gm->mcSeasonings.size()},
            {"stirred", gm->mcShakingSumTime},
            {"creamRemoved", gm->particleIndex},
            {"mixed", mixed},
            {"hud",
             {{"chooseAnyDip", h.isChooseAnyDipShown},
              {"toShake", h.isToShakeShown},
              {"rotateToStir", h.isRotateToStirShown},
              {"stirBar", h.isStirBarShown},
              {"stirValue", h.stirValue},
              {"glassChoice", h.isGlassChoiceShown}}}};
}

// The automatic player also runs this section when its last level ends, so it must cope with
// whatever state the stages are in then.
[[maybe_unused]] const bool registered = engine::Dump::Register("sundae", SundaeSection);
} // namespace
