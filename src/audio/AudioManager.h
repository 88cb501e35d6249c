#pragma once

#include "data/Enums.h"
#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/Component.h"
#include "engine/core/Routine.h"

#include <memory>
#include <string>
#include <vector>

/// All of the game's sound: a looping effect channel, a one-shot channel and two ambience channels on
/// one object that lives for the whole process. Obeys the "Audio" switch at every use.
class AudioManager : public engine::Component
{
public:
    using Clip = std::shared_ptr<engine::AudioClip>;
    static inline AudioManager* instance = nullptr;

    Clip bgm, closeBox, freezing1, freezing2, freezing3, shakeNut, shakeMDou, shakeCaoMei;
    Clip squeeze1, squeeze2, squeeze3, squeeze4, squeeze5, steam1, steam2, zhanjiang;
    Clip gentleWaveClip, amibienceClip, buttonClick, victory, showModel, mouldShake, perfectUISfx;
    Clip eat_popsicle, eat_taiyaki, upgrade, perfect, cutSnapperBakeSfx, flyCoinSfx, stir;
    Clip smallFire1, smallFire2, openFire;
    std::vector<Clip> luckAudios;

    engine::AudioSource* srcLoopSfx = nullptr;
    engine::AudioSource* srcSfx = nullptr;
    engine::AudioSource* gentleWave = nullptr;
    engine::AudioSource* amibience = nullptr;
    std::vector<engine::AudioSource*> ass;

    void Deserialize(engine::ComponentReader& reader) override;
    void Awake() override;
    void Start() override;
    void OnDestroy() override;

    void PlaySfx(const Clip& clip, float delay, float volume);
    void PlaySfx(AudioEffectGroup group, float delay, float volue);
    void PlayLoopSfx(const Clip& clip, float volume);
    void StopLoopSfx(const Clip& clip);
    void PauseLoopSfx();
    void StopSfx(const Clip& clip);
    void PlayLoopSfx_gentleWave(const Clip& clip, const Clip& clip2, float volume);
    void ButtonClickAudio();
    /// true silences, false restores.
    void StopAudio(bool enabled);
    engine::Routine PlayLuckAudio();
    Clip PlaySfxByName(const std::string& name, float volume);

    /// Every clip started, in order, with the source it went to ("loop", "sfx", "ambience1", "ambience2").
    struct Played
    {
        std::string clip;
        std::string source;
    };
    static const std::vector<Played>& PlayedClips();
    static void ClearPlayed();

private:
    std::vector<Clip> GroupClips(AudioEffectGroup group) const;
    static void Record(const Clip& clip, const char* source);
    bool takenSources_ = false;
    void TakeSources();
};
