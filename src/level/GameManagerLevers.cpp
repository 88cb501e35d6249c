// The cream machine's taste levers: one per taste slot, coloured like the taste buttons, the current one
// turned open while the cream flows.
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/render/Material.h"
#include "engine/render/Renderer.h"
#include "level/GameManager.h"

using engine::GameObject;

namespace
{
GameObject* LeverAt(GameObject* machine, int index)
{
    engine::Transform* levers = machine ? machine->transform()->Find("Levers") : nullptr;
    if (!levers || index < 0 || index >= levers->childCount()) return nullptr;
    return levers->GetChild(index)->gameObject();
}
} // namespace

void GameManager::LeverSetCurrent(int index)
{
    if (!LeverAt(SceneCreamMachine(), index))
    {
        engine::Log::Error("The cream machine has no lever " + std::to_string(index));
        return;
    }
    curLeverIndex = index;
}

GameObject* GameManager::LeverCurrent() const
{
    return LeverAt(SceneCreamMachine(), curLeverIndex);
}

void GameManager::LeverSetColor(int index, engine::Color color)
{
    GameObject* lever = LeverAt(SceneCreamMachine(), index);
    if (!lever) return;
    leverColors[index] = color;
    engine::Transform* knob = lever->transform()->Find("Knob");
    auto* r = (knob ? knob->gameObject() : lever)->GetComponentInChildren<engine::Renderer>(true);
    if (r) r->material()->SetColor("_Color", color);
}

void GameManager::LeverRotate(engine::Vector3 eulerAngle)
{
    if (GameObject* lever = LeverCurrent()) lever->transform()->SetEulerAngles(eulerAngle);
}

engine::Color GameManager::LeverCurrentColor() const
{
    return curLeverIndex >= 0 && curLeverIndex < 3 ? leverColors[curLeverIndex] : engine::Color::white();
}
