/*
 * Holds the cup's scene references, switches its effects and parts on and off, and releases
 * toppings that touch it. Deserialize fills the references, Awake records where the seasoning
 * point rests, and OnInit can replace the body that HideBody acts on. Both collision callbacks
 * pass the touching object to OnContact, which decides whether it is a topping to hand over to
 * gravity. References that are not set are skipped, so a cup may lack an effect.
 */
#include "sundae/McCupSetting.h"

#include "engine/core/ComponentReader.h"
#include "engine/core/ComponentRegistry.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Prefab.h"
#include "engine/physics/Collision.h"
#include "engine/physics/Rigidbody.h"
#include "engine/render/ParticleSystem.h"
#include "level/Layers.h"
#include "popsicle/SeasoningController.h"

REGISTER_COMPONENT(McCupSetting)

using engine::GameObject;

namespace
{
void SetActive(GameObject* go, bool isActive)
{
    if (go) go->SetActive(isActive);
}

engine::ParticleSystem* EffectOf(GameObject* go)
{
    return go ? go->GetComponent<engine::ParticleSystem>() : nullptr;
}
} // namespace

void McCupSetting::Deserialize(engine::ComponentReader& r)
{
    r.Ref("tasteTipsPos", tasteTipsPos);
    r.Ref("mcSeasoningPoint", mcSeasoningPoint);
    r.Ref("mcSeasoningCenter", mcSeasoningCenter);
    r.Ref("spoonPos", spoonPos);
    r.Ref("xueGaoJia", xueGaoJia);
    r.Ref("body", body);
    r.Read("creamCups", creamCups);
    r.Ref("showFx", showFx);
    r.Ref("waterDropsFx", waterDropsFx);
    r.Ref("starFx", starFx);
    r.Ref("targetLine", targetLine);
    r.Read("cavityOutline", cavityOutline);
    r.Read("cavityBottom", cavityBottom);
    r.Read("cavityTop", cavityTop);
}

void McCupSetting::Awake()
{
    // A local position is relative to the parent, so the stored value still fits after the parent
    // has moved.
    if (mcSeasoningPoint) originSeasoningPos = mcSeasoningPoint->transform()->localPosition();
}

void McCupSetting::ShowStarFx()
{
    SetActive(starFx, true);
}

void McCupSetting::HideStarFx()
{
    SetActive(starFx, false);
}

void McCupSetting::PlayWaterDropFx(bool enable)
{
    if (!waterDropsFx) return;
    // The object is switched on for either value; stopping halts only the particle system and
    // leaves the object active.
    waterDropsFx->SetActive(true);
    engine::ParticleSystem* fx = EffectOf(waterDropsFx);
    if (!fx) return;
    if (enable)
    {
        // Called every few frames while stirring: a running effect keeps running rather than restarting.
        if (!fx->isPlaying()) fx->Play();
    }
    else
        fx->Stop();
}

void McCupSetting::PlayShowFx()
{
    if (!showFx) return;
    showFx->SetActive(true);
    if (engine::ParticleSystem* fx = EffectOf(showFx)) fx->Play();
}

void McCupSetting::HideXueGaoJia()
{
    SetActive(xueGaoJia, false);
}

void McCupSetting::HideBody()
{
    SetActive(body, false);
}

void McCupSetting::OnInit(int index)
{
    if (index < 0 || index >= static_cast<int>(creamCups.size()))
    {
        engine::Log::Error(gameObject()->name + " has no cream body " + std::to_string(index));
        return;
    }
    GameObject* cream = engine::Prefab::Instantiate(creamCups[static_cast<size_t>(index)], transform());
    // A failed instantiation keeps the former body. On success the former one is neither hidden
    // nor destroyed here, and HideBody acts on the new one from now on, so hide the old one before
    // calling OnInit.
    if (cream) body = cream;
}

void McCupSetting::OnCollisionEnter(const engine::Collision& collision)
{
    OnContact(collision.gameObject);
}

// Contacts that last are checked too, so a topping whose isTrigger is set while it already touches
// the cup is still taken.
void McCupSetting::OnCollisionStay(const engine::Collision& collision)
{
    OnContact(collision.gameObject);
}

void McCupSetting::OnContact(GameObject* other)
{
    if (!other) return;
    auto* topping = other->GetComponent<SeasoningController>();
    if (!topping) return;
    // Outside a cone level, a piece on the McSeasoning layer is taken whatever its isTrigger says.
    // Any other topping, and every topping in a cone level, needs isTrigger set.
    bool isGrain = !isConeLevel && other->layer == Layers::NameToLayer("McSeasoning");
    if (!isGrain && !topping->isTrigger) return;
    // Clearing the flag makes later contacts of a topping that depends on it return early.
    topping->isTrigger = false;
    // From here the grain falls under its own weight and settles on the cream.
    if (auto* body = other->GetComponent<engine::Rigidbody>())
    {
        // This body is the topping's, hiding the member of the same name. Gravity does not move a
        // kinematic body, so both settings have to change.
        body->isKinematic = false;
        body->useGravity = true;
    }
}
