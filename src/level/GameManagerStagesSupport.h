#pragma once
// Small helpers shared by the popsicle stage files of the level driver.

#include "audio/AudioManager.h"
#include "audio/Haptics.h"
#include "data/G.h"
#include "data/SavedProgress.h"
#include "engine/core/GameObject.h"
#include "engine/prefs/PreferenceStore.h"
#include "level/GameManager.h"

#include <string>

namespace stages
{
inline void SetActive(engine::GameObject* go, bool value)
{
    if (go) go->SetActive(value);
}

/// Plays one of the sound manager's clips, chosen by a member pointer, when there is a sound manager.
inline void Sfx(AudioManager::Clip AudioManager::*clip)
{
    if (AudioManager* audio = AudioManager::instance) audio->PlaySfx(audio->*clip, 0, 1);
}

inline void Sfx(AudioEffectGroup group)
{
    if (AudioManager* audio = AudioManager::instance) audio->PlaySfx(group, 0, 1);
}

inline int Level()
{
    return SavedProgress::GameLevel();
}

/// The popsicle recipe saved as "GameCurLevelData" (1 when nothing is saved).
inline LevelData* CurPopsicleRecipe(GameData& gd)
{
    return gd.levelDatasDict.Get(engine::PreferenceStore::GetInt(G::GAME_CUR_LEVEL_DATA, 1));
}
} // namespace stages
