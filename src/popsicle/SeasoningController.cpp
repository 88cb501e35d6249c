#include "popsicle/SeasoningController.h"

#include "data/G.h"
#include "engine/core/ComponentReader.h"
#include "engine/core/ComponentRegistry.h"
#include "engine/core/GameObject.h"
#include "engine/core/Random.h"
#include "engine/fluid/FluidActor.h"
#include "engine/fluid/FluidColliderComponent.h"
#include "engine/physics/MeshCollider.h"
#include "engine/physics/Rigidbody.h"
#include "engine/render/Mesh.h"
#include "engine/render/MeshFilter.h"
#include "engine/resources/Resources.h"
#include "engine/tween/Tween.h"
#include "level/Layers.h"
#include "level/LevelDriver.h"
#include "popsicle/CavityOutline.h"
#include "popsicle/ModelController.h"
#include "popsicle/PourEmitter.h"

#include <algorithm>
#include <optional>

REGISTER_COMPONENT(SeasoningController)

using engine::GameObject;
using engine::Random;
using engine::Vector3;

namespace
{
// Pieces keep this far from the cavity's wall, so that none pokes through it.
constexpr float kPieceMargin = 0.05f;

// Where a piece dropped from the jar comes to rest: inside the mould's cavity, on the poured liquid (the
// highest settled particle near it), so that the lid closes over it. Nothing without a mould and its cavity.
std::optional<Vector3> RestInCavity(Vector3 dropped, bool sunk)
{
    LevelDriver* gm = LevelDriver::Current();
    if (!gm || !gm->modelController || !gm->modelObj) return std::nullopt;
    const ModelController& mould = *gm->modelController;
    if (mould.cavityOutline.size() < 3) return std::nullopt;
    engine::Transform* space = gm->modelObj->transform();
    Vector3 p =
        CavityOutline::PullInside(mould.cavityOutline, space->InverseTransformPoint(dropped), kPieceMargin);
    float nearTop = -1e30f, anyTop = -1e30f;
    for (GameObject* go : gm->curEmitters)
    {
        const PourEmitter* pour = go && !go->isDestroyed() ? go->GetComponent<PourEmitter>() : nullptr;
        const engine::FluidActor* actor = pour ? pour->Actor() : nullptr;
        if (!actor) continue;
        for (int i = 0; i < actor->ParticleCount(); ++i)
        {
            if (!actor->IsParticleActive(i)) continue;
            Vector3 q = space->InverseTransformPoint(actor->ParticlePosition(i));
            if (q.y > mould.cavityTop) continue; // still falling from the jar
            anyTop = std::max(anyTop, q.y);
            float dx = q.x - p.x, dz = q.z - p.z;
            if (dx * dx + dz * dz < 0.15f * 0.15f) nearTop = std::max(nearTop, q.y);
        }
    }
    float top = nearTop > -1e29f ? nearTop : anyTop;
    if (top < -1e29f) top = mould.cavityBottom + 0.5f * (mould.cavityTop - mould.cavityBottom);
    // The liquid's drawn surface lies about a drawn particle radius above the top particle's centre.
    float y = std::clamp(top + (sunk ? 0.045f : 0.065f), mould.cavityBottom, mould.cavityTop);
    return space->TransformPoint({p.x, y, p.z});
}
} // namespace

void SeasoningController::Deserialize(engine::ComponentReader& r)
{
    r.Read("isNeedRndColor", isNeedRndColor);
    r.Read("meshSeasoning", meshSeasoning);
}

void SeasoningController::OnInit()
{
    engine::Transform* t = transform();
    t->SetLocalPosition({Random::Range(-0.37f, 0.0f), 2.5f, Random::Range(0.5f, 1.3f)});
    t->SetLocalEulerAngles(
        {static_cast<float>(Random::Range(0, 90)), static_cast<float>(Random::Range(0, 90)), 90.0f});
    bool sunk = G::Guess(0.5f);
    float y = sunk ? 1.08f : 1.48f;
    // The jar's scatter is kept, but each piece falls straight into the cavity and rests on the liquid: the
    // jar hangs beside the mould's middle, and the heights under it would leave pieces on the tray and lid.
    if (engine::Transform* holder = t->parent())
        if (std::optional<Vector3> rest = RestInCavity(t->position(), sunk))
        {
            Vector3 h = holder->position();
            t->SetLocalPosition({rest->x - h.x, t->localPosition().y, rest->z - h.z});
            y = rest->y - h.y;
        }
    GameObject* self = gameObject();
    engine::Tween::LocalMoveY(t, y, Random::Range(0.3f, 0.4f))
        .SetEase(engine::Ease::Flash)
        .OnComplete(
            [this, self]
            {
                // The piece now lies on the liquid in the open mould: it stays with the mould's bottom.
                engine::Transform* parent = self->transform()->parent();
                GameObject* holder = parent ? parent->gameObject() : nullptr;
                GameObject* bottom = nullptr;
                if (LevelDriver* gm = LevelDriver::Current()) bottom = gm->seasoningLayer;
                if (bottom)
                    self->transform()->SetParent(bottom->transform(), true);
                else
                    self->transform()->SetParent(nullptr, true);
                isTrigger = true;
                if (holder && holder != bottom) GameObject::Destroy(holder);
            });
}

void SeasoningController::McOnInit(engine::Vector3 emissionPoint)
{
    if (!meshSeasoning.empty())
        if (auto* filter = GetComponent<engine::MeshFilter>())
            filter->SetMesh(engine::Resources::Load<engine::Mesh>(meshSeasoning[static_cast<size_t>(
                Random::Range(0, static_cast<int>(meshSeasoning.size())))]));
    // The grain's hull is its drawn shape; the fluid sees it as a small ball.
    if (!GetComponent<engine::MeshCollider>()) gameObject()->AddComponent<engine::MeshCollider>();
    if (!GetComponent<engine::FluidColliderComponent>())
    {
        auto* fluid = gameObject()->AddComponent<engine::FluidColliderComponent>();
        fluid->shape = engine::FluidColliderShape::Sphere;
        fluid->radius = 0.03f;
    }
    float x = Random::Range(-0.25f, 0.25f);
    float z = Random::Range(-0.125f, 0.125f);
    transform()->SetPosition(emissionPoint + engine::Vector3{x, 0, z});
    transform()->SetEulerAngles({static_cast<float>(Random::Range(0, 90)),
                                 static_cast<float>(Random::Range(0, 90)),
                                 static_cast<float>(Random::Range(0, 90))});
    if (auto* body = GetComponent<engine::Rigidbody>()) body->SetVelocity({0, -1, 0});
}

void SeasoningController::OnContact(GameObject* other)
{
    if (isTrigger || !other) return;
    if (other->layer == 8 || other->CompareTag("popsicle"))
        isTrigger = true;
    else if (other->layer == Layers::NameToLayer("coneIceCream"))
    {
        // The piece stops where it touched the cone.
        if (auto* fluid = GetComponent<engine::FluidColliderComponent>()) GameObject::Destroy(fluid);
        if (auto* body = GetComponent<engine::Rigidbody>()) body->isKinematic = true;
        isTrigger = true;
    }
}
