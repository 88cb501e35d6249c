#include "popsicle/SeasoningController.h"

#include "data/G.h"
#include "engine/core/ComponentReader.h"
#include "engine/core/ComponentRegistry.h"
#include "engine/core/GameObject.h"
#include "engine/core/Random.h"
#include "engine/fluid/FluidColliderComponent.h"
#include "engine/physics/MeshCollider.h"
#include "engine/physics/Rigidbody.h"
#include "engine/render/Mesh.h"
#include "engine/render/MeshFilter.h"
#include "engine/resources/Resources.h"
#include "engine/tween/Tween.h"
#include "level/Layers.h"
#include "level/LevelDriver.h"

REGISTER_COMPONENT(SeasoningController)

using engine::GameObject;
using engine::Random;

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
    float y = G::Guess(0.5f) ? 1.08f : 1.48f;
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
