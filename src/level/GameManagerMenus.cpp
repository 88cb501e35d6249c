// Operations of the menus that live on the level driver: staging the dessert for the result, the chosen
// machine skins and the play-time offer of a free scene upgrade.
#include "data/G.h"
#include "data/SavedProgress.h"
#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "level/GameManager.h"

using engine::GameObject;

namespace
{
void ShowOnlyChild(GameObject* parent, int index)
{
    if (!parent) return;
    engine::Transform* t = parent->transform();
    for (engine::Transform* child : t->children())
        child->gameObject()->SetActive(false);
    if (index >= 0 && index < t->childCount()) t->GetChild(index)->gameObject()->SetActive(true);
}
} // namespace

void GameManager::ResultPanelShow()
{
    if (foodCamera) foodCamera->SetActive(true);
    if (MainLight) MainLight->transform()->SetLocalRotation(origMainLightRot);
    if (emojiBox) emojiBox->SetActive(false);
    if (specialNpcPopsicleFx) specialNpcPopsicleFx->SetActive(false);
}

void GameManager::ShowPot()
{
    int popsiclePot = SavedProgress::GetInt(G::POPSICLE_POT, 0);
    for (GameObject* container : popsiclePotParts)
        ShowOnlyChild(container, popsiclePot);
    ShowOnlyChild(cyclonePotParts, SavedProgress::GetInt(G::CYCLONE_POT, 0));
}

bool GameManager::IsAddUpgradeAdds() const
{
    return SavedProgress::GetInt(G::SCENE_UPGRADE, 2) < static_cast<int>(gameData->upgradeScene.size()) &&
           onlineTimer > static_cast<float>(gameData->adsConfig.upgradAdsOnline);
}

void GameManager::OnLineTimerUpgrade()
{
    if (gameData->adsConfig.masterSwitch != G::MASTER_SWITCH_ON) return;
    // Once the free upgrade is due the timer waits for it to be taken.
    if (!IsAddUpgradeAdds()) onlineTimer += engine::Time::deltaTime;
}
