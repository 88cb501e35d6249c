// Where the level driver reaches into the other subsystems' components: the HUD, the scene staging, the
// guests and the sound. Each call does what the driver can do with the scene objects it holds itself.
#include "audio/AudioManager.h"
#include "data/G.h"
#include "data/SavedProgress.h"
#include "desserts/CooktopSetting.h"
#include "desserts/GameScene.h"
#include "desserts/MouldController.h"
#include "engine/anim/Animator.h"
#include "engine/core/GameObject.h"
#include "engine/ui/Image.h"
#include "guests/Emoji.h"
#include "guests/Guest.h"
#include "guests/Guests.h"
#include "level/GameManager.h"
#include "sdk/SDKManager.h"
#include "ui/TapPanel.h"

using engine::GameObject;

// The saved id is one number, not a list, so the entry passed over is the one whose id equals it.
// The result points into gameData->rewardLevel and is good only while that collection stays
// unchanged; it is null without game data or without a match.
const RewardLevel* GameManager::FindRewardLevel() const
{
    // The first reward level of this level number that has not been paid out yet.
    if (!gameData) return nullptr;
    int level = SavedProgress::GameLevel();
    int paid = SavedProgress::GetInt(G::GAME_REWARDLEVEL_ID, 0);
    for (const RewardLevel& reward : gameData->rewardLevel)
        if (reward.rLevel == level && reward.id != paid) return &reward;
    return nullptr;
}

// The HUD builds itself and stays hidden until the guest has arrived.
void GameManager::HudOnInit()
{
    // With a TapPanel component, its OnInit decides what shows; a panel object without one is
    // switched off as a whole. A missing panel is fine too, since HudShow checks for it.
    if (TapPanel* hud = tapPanel ? tapPanel->GetComponent<TapPanel>() : nullptr)
        hud->OnInit();
    else
        HudShow(false);
}

void GameManager::HudShow(bool isShown)
{
    if (tapPanel) tapPanel->SetActive(isShown);
}

void GameManager::HudOnResult()
{
    if (TapPanel* hud = tapPanel ? tapPanel->GetComponent<TapPanel>() : nullptr) hud->OnResult();
}

// A level without a HUD answers true, so code that asks before going on is not held up by a panel
// that does not exist.
bool GameManager::HudIsNextOnClick() const
{
    TapPanel* hud = tapPanel ? tapPanel->GetComponent<TapPanel>() : nullptr;
    return !hud || hud->isNextOnClick();
}

void GameManager::HudPlacePouringHint()
{
    if (TapPanel* hud = tapPanel ? tapPanel->GetComponent<TapPanel>() : nullptr) hud->PlaceEmitterTag();
}

// Reached at each touch that starts in the AddMcSeasoning phase, so hiding a background that is
// already hidden has to be harmless.
void GameManager::HudHideChooseAnyDipBg()
{
    if (TapPanel* hud = tapPanel ? tapPanel->GetComponent<TapPanel>() : nullptr)
        if (hud->chooseAnyDipBg) hud->chooseAnyDipBg->gameObject()->SetActive(false);
}

void GameManager::SceneOnInit()
{
    if (GameScene* gs = GameScene::instance) gs->OnInit();
}

// Null when no scene is up. The lever methods pass the result through MachineOf, which accepts
// null, so they then do nothing or report white.
GameObject* GameManager::SceneCreamMachine() const
{
    return GameScene::instance ? GameScene::instance->mcEmitterMachine : nullptr;
}

GameObject* GameManager::ScenePopsicleAnchor() const
{
    return GameScene::instance ? GameScene::instance->popsiclePos : nullptr;
}

GameObject* GameManager::ScenePopsicle() const
{
    return nullptr;
}

engine::Vector3 GameManager::PopsicleBodyCentre() const
{
    GameObject* popsicle = ScenePopsicle();
    return popsicle ? popsicle->transform()->position() : engine::Vector3::zero();
}

float GameManager::PopsicleFlyToNpcPosScale() const
{
    return 0;
}

// Needs both the scene and its mould. ShowMouldInvoke uses the holder as the parent of the new
// mould and passes a null parent when this returns null.
GameObject* GameManager::SceneMouldHolder() const
{
    GameScene* gs = GameScene::instance;
    return gs && gs->GetMould() ? gs->GetMould()->gameObject() : nullptr;
}

// Puts the lid at local angles zero in one step, without a tween. The holder is switched on even
// when its controller has no lid.
void GameManager::SceneShowMouldHolderClosed()
{
    if (GameObject* holder = SceneMouldHolder()) holder->SetActive(true);
    GameScene* gs = GameScene::instance;
    if (gs && gs->GetMould() && gs->GetMould()->lid)
        gs->GetMould()->lid->transform()->SetLocalEulerAngles({0, 0, 0});
}

GameObject* GameManager::SceneBottomPad() const
{
    return GameScene::instance ? GameScene::instance->GetBottomPad() : nullptr;
}

GameObject* GameManager::SceneMcCup() const
{
    return GameScene::instance ? GameScene::instance->mcCup : nullptr;
}

GameObject* GameManager::SceneConeCream() const
{
    return GameScene::instance ? GameScene::instance->coneIceCreamGo : nullptr;
}

GameObject* GameManager::SceneConeContainer() const
{
    return GameScene::instance ? GameScene::instance->coneIceCreamContainer : nullptr;
}

void GameManager::SceneExitSoildColor()
{
    if (GameScene* gs = GameScene::instance) gs->ExitSoildColor();
}

void GameManager::SceneHideAll()
{
    if (GameScene* gs = GameScene::instance) gs->HideGameManagerScene();
}

// Without a scene the answer is false: a missing scene does not count as a failed level.
bool GameManager::SceneIsFail() const
{
    return GameScene::instance && GameScene::instance->isFail;
}

void GameManager::SceneIncreaseFire(bool isOn)
{
    if (GameScene* gs = GameScene::instance) gs->IncreaseFire(isOn);
}

void GameManager::GuestsCreate()
{
    // Cleared before the attempt, so a failed creation leaves no guest rather than the previous
    // one. The guest calls below test curGuest and then do nothing.
    curGuest = nullptr;
    if (Guests* g = guests ? guests->GetComponent<Guests>() : nullptr)
        if (Guest* guest = g->CreateGuest()) curGuest = guest->gameObject();
}

// Switches the container of the guests, not the current guest alone; curGuest keeps its value
// while hidden.
void GameManager::GuestsShow(bool isShown)
{
    if (guests) guests->SetActive(isShown);
}

// The component is looked up through curGuest on each call, so the expression goes to whichever
// guest GuestsCreate stored last.
void GameManager::GuestSetExpression(Expression expression)
{
    if (Guest* guest = curGuest ? curGuest->GetComponent<Guest>() : nullptr) guest->SetExpression(expression);
}

// The emoji box is separate from the guest: it can change its face with no guest present, and the
// guest's own expression is not touched.
void GameManager::EmojiSetExpression(Expression expression)
{
    if (Emoji* emoji = emojiBox ? emojiBox->GetComponent<Emoji>() : nullptr) emoji->SetExpression(expression);
}

void GameManager::GuestEatPrepare()
{
    if (Guest* guest = curGuest ? curGuest->GetComponent<Guest>() : nullptr) guest->EatPopsiclePrepare();
}

void GameManager::GuestEatStart()
{
    if (Guest* guest = curGuest ? curGuest->GetComponent<Guest>() : nullptr) guest->EatPopsicleStart();
}

// Null in three cases: no current guest, a guest object without the Guest component, or a guest
// without a food position. Callers have to check before placing the dessert there.
GameObject* GameManager::GuestFoodAnchor() const
{
    Guest* guest = curGuest ? curGuest->GetComponent<Guest>() : nullptr;
    return guest && guest->targetFoodPos ? guest->targetFoodPos->gameObject() : nullptr;
}

void GameManager::PlayAmbience()
{
    if (AudioManager* audio = AudioManager::instance)
        audio->PlayLoopSfx_gentleWave(audio->gentleWaveClip, audio->amibienceClip, 0.5f);
}

void GameManager::PlayVictory()
{
    if (AudioManager* audio = AudioManager::instance) audio->PlaySfx(audio->victory, 0, 1);
}

// Plays from an effect group, where PlayVictory names one clip. Solve_OnCollision sets isSqueeze
// before calling this, so a stream of contacts does not trigger the sound again and again.
void GameManager::PlaySqueeze()
{
    if (AudioManager* audio = AudioManager::instance) audio->PlaySfx(AudioEffectGroup::Squeeze, 0, 1);
}

void GameManager::ShowBannerAd()
{
    SDKManager::ShowBannerAds();
}
