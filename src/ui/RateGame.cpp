/*
 * Holds back a "next level" press at configured levels until the player answers a rating prompt.
 * IsDisplayPanel decides and schedules OnRateGame, which animates the panel in; either button then
 * ends in Answered, which hides the object, clears isShow and runs a stored continuation. With
 * isShow cleared, later presses pass straight through.
 */
#include "ui/RateGame.h"

#include "data/G.h"
#include "data/GameData.h"
#include "data/SavedProgress.h"
#include "engine/core/ComponentReader.h"
#include "engine/core/ComponentRegistry.h"
#include "engine/core/GameObject.h"
#include "engine/platform/UrlOpener.h"
#include "engine/ui/Button.h"
#include "sdk/SDKManager.h"
#include "ui/TapPanel.h"

#include <algorithm>

REGISTER_COMPONENT(RateGame)

RateGame* RateGame::Current()
{
    TapPanel* hud = TapPanel::instance;
    return hud && hud->rateGamePanel ? hud->rateGamePanel->GetComponent<RateGame>() : nullptr;
}

void RateGame::Deserialize(engine::ComponentReader& r)
{
    r.Ref("rateGame", rateGame);
    r.Ref("goBtn", goBtn);
    r.Ref("cancelBtn", cancelBtn);
    r.Read("appleId", appleId);
    r.Read("googleId", googleId);
}

void RateGame::Start()
{
    Wire();
}

void RateGame::Wire()
{
    // Start and IsDisplayPanel both come here; a second set of listeners would open the store page
    // twice on one click.
    if (wired_) return;
    wired_ = true;
    if (goBtn) goBtn->onClick.AddListener([this] { GoRateGameBtnOnClick(); });
    if (cancelBtn) cancelBtn->onClick.AddListener([this] { CancelBtnOnClick(); });
}

bool RateGame::IsDisplayPanel()
{
    const GameData* gd = G::dc.gd.get();
    if (!gd || gd->rateGame.masterSwitch == 0 || !isShow) return false;
    const std::vector<int>& levels = gd->rateGame.displayLevels;
    if (std::find(levels.begin(), levels.end(), SavedProgress::GameLevel()) == levels.end()) return false;
    Wire();
    // The inner panel stays hidden under the active object until OnRateGame shows it.
    if (rateGame) rateGame->SetActive(false);
    gameObject()->SetActive(true);
    // Over whatever panel the press came from (the result and unlock panels come later in the HUD).
    transform()->SetAsLastSibling();
    Invoke("OnRateGame", kShowDelay, [this] { OnRateGame(); });
    return true;
}

bool RateGame::IsHolding() const
{
    return isShow && gameObject()->activeSelf();
}

void RateGame::OnRateGame()
{
    if (!rateGame) return;
    rateGame->SetActive(true);
    G::PanelShowAni(rateGame, true);
}

void RateGame::CancelBtnOnClick()
{
    Answered();
}

void RateGame::GoRateGameBtnOnClick()
{
    OpenUrl();
    Answered();
}

void RateGame::OpenUrl()
{
    engine::UrlOpener::Open(SDKManager::STORE_PAGE_URL);
}

void RateGame::Answered()
{
    CancelInvoke("OnRateGame");
    gameObject()->SetActive(false);
    isShow = false;
    // The continuation is moved out and the member cleared before it runs, so it may store a new
    // one or repeat the press, isShow being false already.
    if (auto action = std::move(afterAnswer_))
    {
        afterAnswer_ = nullptr;
        action();
    }
}
