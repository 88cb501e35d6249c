#pragma once
// Small steps every dessert's stages use: showing an object that may be missing, a sound, the level number,
// and the two waits a staged sequence awaits.

#include "audio/AudioManager.h"
#include "data/G.h"
#include "data/GameData.h"
#include "data/SavedProgress.h"
#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Routine.h"
#include "engine/prefs/PreferenceStore.h"
#include "engine/tween/TweenHandle.h"

#include <memory>
#include <utility>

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

/// `co_await stages::After(host, s)`: resumes the routine s seconds of game time from now, in the frame a
/// delayed call asked for now on the host would run. The stage sequences were timed as chains of such
/// calls, and a wait counted from the next frame would shift each step of a chain by one more frame. Ends
/// with the host, like the routine.
inline engine::WaitUntil After(engine::Component& host, float seconds)
{
    auto isDue = std::make_shared<bool>(false);
    host.Invoke({}, seconds, [isDue] { *isDue = true; });
    return engine::WaitUntil([isDue] { return *isDue; });
}

/// `co_await stages::TweenOr(host, tween, s)`: until the tween ends, or, when there is no tween (the
/// object it would move is missing), for the s seconds it would have taken, so a sequence keeps its timing
/// either way. A tween inside a sequence ends at its own place in the sequence.
inline engine::Routine TweenOr(engine::Component& host, engine::TweenHandle tween, float seconds)
{
    if (tween.id != 0)
        co_await tween;
    else
        co_await After(host, seconds);
}
} // namespace stages
