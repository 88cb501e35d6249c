/*
 * Turns play requests on a component into voices of the installed AudioBackend. A new Play
 * replaces the one main voice, while one-shots pile up in a list, each with its own scale so that
 * a later volume change can be worked out again for it. Update counts down a delayed start and
 * then goes through the same Play. Without a backend no voice is started.
 */
#include "engine/audio/AudioSource.h"

#include "engine/audio/AudioSystem.h"
#include "engine/core/ComponentReader.h"
#include "engine/core/ComponentRegistry.h"
#include "engine/core/Time.h"
#include "engine/resources/Resources.h"

#include <algorithm>

namespace engine
{
REGISTER_COMPONENT(AudioSource)

void AudioSource::SetVolume(float v)
{
    // The clamped volume is stored before the backend is looked up, so it is kept for later plays
    // even when there is no sound output.
    volume_ = std::clamp(v, 0.0f, 1.0f);
    AudioBackend* b = AudioSystem::Backend();
    if (!b) return;
    if (main_) b->SetVolume(main_, Effective(1.0f));
    for (auto& [voice, scale] : oneShots_)
        b->SetVolume(voice, Effective(scale));
}

void AudioSource::Play()
{
    // Starting now also cancels a pending PlayDelayed, which would otherwise restart the clip when
    // it ran out.
    delayLeft_ = -1.0f;
    isPaused_ = false;
    AudioBackend* b = AudioSystem::Backend();
    if (!b || !clip) return;
    // The old voice must stop before main_ is overwritten: a looping one would play on with no
    // handle left to stop it.
    if (main_) b->Stop(main_);
    main_ = b->Play(*clip, kAnyChannel, loop, Effective(1.0f));
}

void AudioSource::PlayDelayed(float delay)
{
    if (delay <= 0)
    {
        Play();
        return;
    }
    delayLeft_ = delay;
}

void AudioSource::PlayOneShot(const std::shared_ptr<AudioClip>& oneShot, float volumeScale)
{
    AudioBackend* b = AudioSystem::Backend();
    if (!b || !oneShot) return;
    // Ended voices are dropped before a new one is added, so the list does not grow with every
    // one-shot.
    Prune();
    Voice v = b->Play(*oneShot, kAnyChannel, false, Effective(volumeScale));
    if (v) oneShots_.push_back({v, volumeScale});
}

void AudioSource::Stop()
{
    delayLeft_ = -1.0f;
    isPaused_ = false;
    AudioBackend* b = AudioSystem::Backend();
    if (!b) return;
    if (main_) b->Stop(main_);
    main_ = {};
    for (auto& [voice, scale] : oneShots_)
        b->Stop(voice);
    oneShots_.clear();
}

void AudioSource::Pause()
{
    AudioBackend* b = AudioSystem::Backend();
    if (!b) return;
    isPaused_ = true;
    if (main_) b->Pause(main_);
    for (auto& [voice, scale] : oneShots_)
        b->Pause(voice);
}

void AudioSource::UnPause()
{
    AudioBackend* b = AudioSystem::Backend();
    if (!b || !isPaused_) return;
    isPaused_ = false;
    if (main_) b->Resume(main_);
    for (auto& [voice, scale] : oneShots_)
        b->Resume(voice);
}

bool AudioSource::isPlaying() const
{
    AudioBackend* b = AudioSystem::Backend();
    if (!b) return false;
    if (main_ && b->IsPlaying(main_)) return true;
    for (const auto& [voice, scale] : oneShots_)
        if (b->IsPlaying(voice)) return true;
    return false;
}

void AudioSource::Prune()
{
    AudioBackend* b = AudioSystem::Backend();
    if (!b) return;
    // A paused voice does not count as playing, so it is tested separately; dropping it would put
    // it out of reach of UnPause.
    oneShots_.erase(std::remove_if(oneShots_.begin(), oneShots_.end(),
                                   [&](const auto& v)
                                   { return !b->IsPlaying(v.first) && !b->IsPaused(v.first); }),
                    oneShots_.end());
}

void AudioSource::OnEnable()
{
    if (playOnAwake && clip) Play();
}

void AudioSource::OnDisable()
{
    Stop();
}

void AudioSource::Update()
{
    // A negative delayLeft_ means nothing is pending. With a delay of 0.5 and frames of 0.2 it
    // goes 0.3, 0.1, -0.1, and the third frame plays.
    if (delayLeft_ >= 0)
    {
        delayLeft_ -= Time::unscaledDeltaTime;
        if (delayLeft_ < 0) Play();
    }
}

void AudioSource::Deserialize(ComponentReader& r)
{
    std::string path;
    if (r.Read("clip", path) && !path.empty()) clip = Resources::Load<AudioClip>(path);
    r.Read("loop", loop);
    r.Read("playOnAwake", playOnAwake);
    r.Read("mute", mute);
    float v = volume_;
    if (r.Read("volume", v)) volume_ = std::clamp(v, 0.0f, 1.0f);
}
} // namespace engine
