// Where the scene staging reaches into components that other subsystems own: the cone's tube and cream
// machine, the popsicle coat, the HUD, the guest's emoji, the upgrade items and the taiyaki presentation.
// Each call does what the staging can do with the scene objects it holds itself.
#include "desserts/GameScene.h"
#include "desserts/UpgradeItemsControl.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Transform.h"
#include "engine/render/Material.h"
#include "engine/render/Renderer.h"
#include "guests/Emoji.h"
#include "level/DessertStages.h"
#include "level/LevelDriver.h"
#include "streams/McEmitterSetting.h"
#include "streams/SpiralCream.h"
#include "streams/TolmCurvedLine3D.h"

using engine::GameObject;
using engine::Log;

namespace
{
/// A HUD element found by name under the level's tap panel.
GameObject* HudElement(const char* name)
{
    LevelDriver* gm = LevelDriver::Current();
    if (!gm || !gm->tapPanel) return nullptr;
    engine::Transform* t = gm->tapPanel->transform()->FindDeep(name);
    return t ? t->gameObject() : nullptr;
}
} // namespace

void GameScene::ConeCreamSetMaxLength(float length)
{
    coneCreamMaxLength_ = length;
    if (TolmCurvedLine3D* tube = ConeTube()) tube->max_length = length;
}

float GameScene::ConeCreamMaxLength() const
{
    TolmCurvedLine3D* tube = ConeTube();
    return tube ? tube->max_length : coneCreamMaxLength_;
}

void GameScene::CreamMachineInitDuration()
{
    McEmitterSetting* machine = CreamMachine();
    if (!machine)
    {
        Log::Error("GameScene: the cream machine has no McEmitterSetting; the cone cannot be piped");
        return;
    }
    machine->InitDuration();
    // The machine then lays the whole cream at its first laid frame rather than dividing by nothing.
    if (machine->GetDuration() <= 0)
        Log::Error("关卡的 curveTimes 之和不大于0 (" + std::to_string(machine->GetDuration()) +
                   "), 奶油一出就是满的");
}

void GameScene::CreamMachineSetColor(engine::Color color, float creamLength)
{
    // New streams and the cream from that length on take the colour.
    if (McEmitterSetting* machine = CreamMachine())
        machine->SetColor(color, creamLength);
    else if (coneIceCreamGo)
        if (auto* spiral = coneIceCreamGo->GetComponent<SpiralCream>()) spiral->SetColor(color, creamLength);
}

McEmitterSetting* GameScene::CreamMachine() const
{
    return mcEmitterMachine ? mcEmitterMachine->GetComponent<McEmitterSetting>() : nullptr;
}

TolmCurvedLine3D* GameScene::ConeTube() const
{
    return coneIceCreamGo ? coneIceCreamGo->GetComponent<TolmCurvedLine3D>() : nullptr;
}

void GameScene::SauceLoadingNormalTexture() {}

void GameScene::HudShowFailView()
{
    if (GameObject* bg = HudElement("targetFoodBg")) bg->SetActive(false);
    if (GameObject* fail = HudElement("failPanel")) fail->SetActive(true);
    if (GameObject* mask = HudElement("mask")) mask->SetActive(true);
}

void GameScene::HudToggleHoldToHeat(bool isOn)
{
    if (GameObject* hint = HudElement("holdToHeat")) hint->SetActive(isOn);
}

void GameScene::EmojiShowShock()
{
    LevelDriver* gm = LevelDriver::Current();
    if (!gm || !gm->emojiBox) return;
    if (auto* emoji = gm->emojiBox->GetComponent<Emoji>()) emoji->SetExpression(Expression::Shock);
}

void GameScene::UpgradeItemSetMaterials(GameObject* item, const std::string& materials)
{
    if (auto* control = item ? item->GetComponent<UpgradeItemsControl>() : nullptr)
        control->SetMaterial(materials);
    else if (item && !materials.empty())
        engine::Log::Error(item->Path() + " has no UpgradeItemsControl for the materials \"" + materials +
                           "\"");
}

void GameScene::ShowSnapperBake(const std::shared_ptr<engine::Texture2D>& texture)
{
    if (LevelDriver* gm = LevelDriver::Current()) gm->Stages().ShowSnapperBake(texture);
}
