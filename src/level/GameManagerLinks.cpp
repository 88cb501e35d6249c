// Where the level driver reaches into the other subsystems' components: the HUD, the scene staging, the
// guests and the sound. Each call does what the driver can do with the scene objects it holds itself.
#include "audio/AudioManager.h"
#include "data/G.h"
#include "data/SavedProgress.h"
#include "engine/core/GameObject.h"
#include "level/GameManager.h"
#include "sdk/SDKManager.h"

using engine::GameObject;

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

// The HUD stays hidden from its set-up until the guest has arrived.
void GameManager::HudOnInit()
{
    HudShow(false);
}

void GameManager::HudShow(bool isShown)
{
    if (tapPanel) tapPanel->SetActive(isShown);
}

void GameManager::HudOnResult() {}

bool GameManager::HudIsNextOnClick() const
{
    return true;
}

void GameManager::HudPlacePouringHint() {}

void GameManager::HudHideChooseAnyDipBg() {}

void GameManager::SceneOnInit() {}

void GameManager::SceneInitBakeProgressTexture(int) {}

GameObject* GameManager::SceneCreamMachine() const
{
    return nullptr;
}

GameObject* GameManager::ScenePopsicleAnchor() const
{
    return nullptr;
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

GameObject* GameManager::SceneMouldHolder() const
{
    return nullptr;
}

void GameManager::SceneShowMouldHolderClosed()
{
    if (GameObject* holder = SceneMouldHolder()) holder->SetActive(true);
}

GameObject* GameManager::SceneBottomPad() const
{
    return nullptr;
}

GameObject* GameManager::SceneMcCup() const
{
    return nullptr;
}

GameObject* GameManager::SceneConeContainer() const
{
    return nullptr;
}

void GameManager::SceneExitSoildColor() {}

void GameManager::SceneHideAll() {}

bool GameManager::SceneIsFail() const
{
    return false;
}

void GameManager::SceneIncreaseFire(bool) {}

void GameManager::SceneSnapperBakeFinish() {}

void GameManager::SceneStopSnapperBakeShake() {}

void GameManager::GuestsCreate()
{
    curGuest = nullptr;
}

void GameManager::GuestsShow(bool isShown)
{
    if (guests) guests->SetActive(isShown);
}

void GameManager::GuestSetExpression(Expression) {}

void GameManager::EmojiSetExpression(Expression) {}

void GameManager::GuestEatPrepare() {}

void GameManager::GuestEatStart() {}

GameObject* GameManager::GuestFoodAnchor() const
{
    return nullptr;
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

void GameManager::PlaySqueeze()
{
    if (AudioManager* audio = AudioManager::instance) audio->PlaySfx(AudioEffectGroup::Squeeze, 0, 1);
}

void GameManager::StopSmallFireSounds()
{
    if (AudioManager* audio = AudioManager::instance)
    {
        audio->StopSfx(audio->smallFire1);
        audio->StopLoopSfx(audio->smallFire2);
    }
}

void GameManager::ShowBannerAd()
{
    SDKManager::ShowBannerAds();
}
