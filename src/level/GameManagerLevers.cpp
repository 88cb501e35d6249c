// The cream machine's taste levers, reached through the machine's own component.
#include "engine/core/GameObject.h"
#include "engine/render/Material.h"
#include "engine/render/Renderer.h"
#include "level/GameManager.h"
#include "streams/McEmitterSetting.h"

using engine::GameObject;

namespace
{
McEmitterSetting* MachineOf(GameObject* machine)
{
    return machine ? machine->GetComponent<McEmitterSetting>() : nullptr;
}
} // namespace

void GameManager::LeverSetCurrent(int index)
{
    if (McEmitterSetting* m = MachineOf(SceneCreamMachine())) m->SetCurCaoKong(index);
}

GameObject* GameManager::LeverCurrent() const
{
    McEmitterSetting* m = MachineOf(SceneCreamMachine());
    return m ? m->GetCurCaoKao() : nullptr;
}

void GameManager::LeverSetColor(int index, const engine::Color& color)
{
    if (McEmitterSetting* m = MachineOf(SceneCreamMachine())) m->SetCaokongColor(index, color);
}

void GameManager::LeverRotate(engine::Vector3 eulerAngle)
{
    McEmitterSetting* m = MachineOf(SceneCreamMachine());
    if (m && m->GetCurCaoKao()) m->RotateCaokong(eulerAngle);
}

engine::Color GameManager::LeverCurrentColor() const
{
    // The lever wears the colour of the taste poured through it (its knob, as the machine colours it).
    GameObject* lever = LeverCurrent();
    if (!lever) return engine::Color::white();
    engine::Transform* knob = lever->transform()->Find("Knob");
    engine::Renderer* r = lever->GetComponent<engine::Renderer>();
    if (!r && knob) r = knob->gameObject()->GetComponent<engine::Renderer>();
    if (!r) r = lever->GetComponentInChildren<engine::Renderer>(true);
    return r ? r->material()->GetColor("_Color") : engine::Color::white();
}
