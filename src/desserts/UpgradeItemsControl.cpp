/*
 * Switches a scenery piece's effects and animators on for a moment and swaps the materials of its
 * renderers. Awake turns both off, and ShowAnimation and PlaySpecialEffects each turn their own
 * set on and leave a delayed call to turn it off again. The two run independently, under separate
 * timer names. SetMaterial does not depend on either of them.
 */
#include "desserts/UpgradeItemsControl.h"

#include "data/NumberText.h"
#include "engine/anim/Animator.h"
#include "engine/core/ComponentReader.h"
#include "engine/core/ComponentRegistry.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/render/Material.h"
#include "engine/render/Renderer.h"
#include "engine/resources/Resources.h"

#include <memory>

REGISTER_COMPONENT(UpgradeItemsControl)

namespace
{
constexpr float kShowSeconds = 1.0f;
}

void UpgradeItemsControl::Deserialize(engine::ComponentReader& r)
{
    r.RefList("SpecialEffects", SpecialEffects);
    r.RefList("Animators", Animators);
    r.RefList("itemRenderers", itemRenderers);
}

void UpgradeItemsControl::Awake()
{
    // A piece rebuilt at a level's load shows neither: only a purchase plays them.
    SetEffectsActive(false);
    SetAnimatorsEnabled(false);
}

void UpgradeItemsControl::SetAnimatorsEnabled(bool enabled)
{
    // Entries may be null, so each is tested before use; the effects and renderers are treated the
    // same way.
    for (engine::Animator* a : Animators)
        if (a) a->SetEnabled(enabled);
}

void UpgradeItemsControl::SetEffectsActive(bool active)
{
    for (engine::GameObject* fx : SpecialEffects)
        if (fx) fx->SetActive(active);
}

void UpgradeItemsControl::SetMaterial(const std::string& materials)
{
    if (materials.empty()) return;
    // The full list is loaded before a renderer is touched. With "a:b" and no file for b, the
    // return below leaves the renderers exactly as they were, although a was found.
    std::vector<std::shared_ptr<engine::Material>> list;
    for (std::string_view name : NumberText::Split(materials, ':'))
    {
        std::string path = "Materials/" + std::string(name);
        std::shared_ptr<engine::Material> m = engine::Resources::TryLoad<engine::Material>(path);
        if (!m)
        {
            // Half a list would colour the piece wrongly; its own look is the better fallback.
            std::string message = gameObject()->Path();
            message.append(": no material ").append(path).append(" in \"").append(materials);
            message.append("\"; the piece keeps its own materials");
            engine::Log::Error(message);
            return;
        }
        list.push_back(std::move(m));
    }
    // Each renderer receives the whole list, not one material apiece.
    for (engine::Renderer* r : itemRenderers)
        if (r) r->SetSharedMaterials(list);
}

void UpgradeItemsControl::ShowAnimation()
{
    // With nothing to animate, no timer is started.
    if (Animators.empty()) return;
    SetAnimatorsEnabled(true);
    Invoke("StopAnimation", kShowSeconds, [this] { SetAnimatorsEnabled(false); });
}

void UpgradeItemsControl::PlaySpecialEffects()
{
    if (SpecialEffects.empty()) return;
    SetEffectsActive(true);
    Invoke("StopSpecialEffects", kShowSeconds, [this] { SetEffectsActive(false); });
}
