// The headless dump's "view": where the main camera stands and where the level's working objects (the
// chosen mould, the popsicle, the dip bucket) appear in its viewport, so a run can tell what a player sees.
#include "desserts/GameScene.h"
#include "engine/fluid/FluidSolver.h"
#include "engine/platform/Dump.h"
#include "engine/render/Camera.h"
#include "engine/render/Renderer.h"
#include "level/GameManager.h"
#include "popsicle/ModelController.h"
#include "popsicle/PopsicleSetting.h"
#include "sundae/SundaeStages.h"

namespace
{
// A vector becomes a plain array in the order x, y, z, which is the shape of all the points,
// angles and scales in this section.
nlohmann::json VectorJson(engine::Vector3 v)
{
    return nlohmann::json::array({v.x, v.y, v.z});
}

// Describes one object for the dump. A null object gives a JSON null, while an inactive one is
// still reported with its position, so "active" has to be read along with the numbers.
nlohmann::json Focus(const engine::Camera* camera, const engine::GameObject* object)
{
    if (!object) return nullptr;
    engine::Vector3 world = object->transform()->position();
    nlohmann::json out{{"active", object->activeInHierarchy()}, {"position", VectorJson(world)}};
    // The key is left out when there is no camera, so a reader of the dump has to test for it.
    if (camera) out["viewport"] = VectorJson(camera->WorldToViewportPoint(world));
    return out;
}

/// The active particles of the scene's solver: how many, their bounds and where their middle appears.
nlohmann::json Liquid(const engine::Camera* camera, const engine::FluidSolver* solver)
{
    if (!solver) return nullptr;
    // The corners start inside out so that the first active particle replaces both of them. With
    // no particle they would stay that way, which is why the count is tested before they are
    // written.
    engine::Vector3 lo{1e9f, 1e9f, 1e9f}, hi{-1e9f, -1e9f, -1e9f};
    int count = 0;
    for (const auto& actor : solver->Actors())
        for (int i = 0; i < actor->ParticleCount(); ++i)
            if (actor->IsParticleActive(i))
            {
                engine::Vector3 p = actor->ParticlePosition(i);
                lo = engine::Vector3::Min(lo, p);
                hi = engine::Vector3::Max(hi, p);
                ++count;
            }
    nlohmann::json out{{"particles", count}};
    if (count == 0) return out;
    out["min"] = VectorJson(lo);
    out["max"] = VectorJson(hi);
    // This is the middle of the box and not the mean of the particles: a pool from x = 0 to 2 with
    // one drop at x = 10 gives 5.
    if (camera) out["viewport"] = VectorJson(camera->WorldToViewportPoint((lo + hi) * 0.5f));
    return out;
}

nlohmann::json ViewSection()
{
    GameManager* gm = GameManager::instance;
    if (!gm) return nullptr;
    engine::Camera* camera = engine::Camera::main();
    nlohmann::json out;
    if (camera)
        out["camera"] = {{"position", VectorJson(camera->transform()->position())},
                         {"rotation", VectorJson(camera->transform()->eulerAngles())},
                         {"fieldOfView", camera->fieldOfView()},
                         {"isPhysical", camera->usePhysicalProperties},
                         {"sensorSize", {camera->sensorSize.x, camera->sensorSize.y}},
                         {"focalLength", camera->focalLength},
                         {"farClip", camera->farClipPlane}};
    out["mould"] = Focus(camera, gm->curModelBase ? gm->curModelBase->gameObject() : nullptr);
    out["popsicle"] = Focus(camera, GameScene::instance ? GameScene::instance->popsiclePos : nullptr);
    engine::Transform* bucket =
        GameScene::instance ? GameScene::instance->transform()->FindDeep("Bucket") : nullptr;
    out["bucket"] = Focus(camera, bucket ? bucket->gameObject() : nullptr);
    if (gm->popsicle && gm->popsicle->body)
        if (auto* r = gm->popsicle->body->GetComponent<engine::Renderer>())
        {
            engine::Bounds b = r->bounds();
            out["popsicleBody"] = {{"min", VectorJson(b.min())},
                                   {"max", VectorJson(b.max())},
                                   {"scale", VectorJson(gm->popsicle->body->transform()->lossyScale())}};
        }
    // The chocolate coat as drawn: the part kept on the coat object and the piece cut off it.
    auto drawn = [](const engine::GameObject* o) -> nlohmann::json
    {
        const auto* r = o ? o->GetComponent<engine::Renderer>() : nullptr;
        if (!r || !o->activeInHierarchy() || !r->enabled()) return nullptr;
        engine::Bounds b = r->bounds();
        // Its scale in the world, which turning it leaves alone (the bounds grow and shrink as it turns).
        return {{"min", VectorJson(b.min())},
                {"max", VectorJson(b.max())},
                {"scale", VectorJson(o->transform()->lossyScale())}};
    };
    if (GameScene* gs = GameScene::instance)
    {
        out["coat"] = drawn(gs->sauce);
        out["coatPiece"] = drawn(gs->extraSauce && !gs->extraSauce->isDestroyed() ? gs->extraSauce : nullptr);
    }
    out["emitter"] = Focus(camera, gm->curEmitter);
    if (gm->curEmitter) out["emitter"]["forward"] = VectorJson(gm->curEmitter->transform()->forward());
    out["liquid"] = Liquid(camera, gm->os);
    // The sundae's cup (its topping point) and the three bottles, where a finger would touch them.
    if (gm->Sundae() && gm->cupSetting)
    {
        engine::Transform* point = gm->cupSetting->transform()->FindDeep("McSeasoningPoint");
        out["cup"] = Focus(camera, gm->cupSetting);
        out["cupToppingPoint"] = Focus(camera, point ? point->gameObject() : nullptr);
        nlohmann::json bottles = nlohmann::json::array();
        for (engine::GameObject* b : gm->curSeasoningBottles)
            bottles.push_back(Focus(camera, b && !b->isDestroyed() ? b : nullptr));
        out["bottles"] = bottles;
    }
    return out;
}

// Initialising this constant is what registers the section; its value is not read here.
[[maybe_unused]] const bool registered = engine::Dump::Register("view", ViewSection);
} // namespace
