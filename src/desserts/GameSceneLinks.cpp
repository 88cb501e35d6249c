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

using engine::GameObject;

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
}

float GameScene::ConeCreamMaxLength() const
{
    return coneCreamMaxLength_;
}

void GameScene::CreamMachineInitDuration() {}

void GameScene::CreamMachineSetColor(engine::Color color, float)
{
    // The cream drawn so far takes the colour.
    if (!coneIceCreamGo) return;
    for (auto* r : coneIceCreamGo->GetComponentsInChildren<engine::Renderer>(true))
        r->material()->SetColor("_Color", color);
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
