#pragma once

#include "engine/audio/AudioBackend.h"
#include "engine/audio/AudioClip.h"
#include "engine/core/Component.h"

#include <memory>
#include <vector>

namespace engine
{
/// Plays clips on its object: one clip at a time with Play (restarting it), any number of overlapping
/// one-shots with PlayOneShot. Stop, Pause and UnPause act on all of them. Enabling a source with playOnAwake
/// plays its clip; disabling it stops it.
class AudioSource : public Component
{
public:
    std::shared_ptr<AudioClip> clip;
    bool loop = false;
    bool playOnAwake = true;
    bool mute = false;

    float volume() const { return volume_; }
    /// Also changes what is playing now.
    void SetVolume(float v);

    void Play();
    /// Plays after delay seconds of real time.
    void PlayDelayed(float delay);
    void PlayOneShot(const std::shared_ptr<AudioClip>& oneShot, float volumeScale = 1.0f);
    void Stop();
    void Pause();
    void UnPause();
    /// Whether anything it started is still sounding (paused does not count).
    bool isPlaying() const;

    void OnEnable() override;
    void OnDisable() override;
    void Update() override;
    void Deserialize(ComponentReader& reader) override;

private:
    void Prune();
    float Effective(float scale) const { return mute ? 0.0f : volume_ * scale; }

    float volume_ = 1.0f;
    Voice main_;
    std::vector<std::pair<Voice, float>> oneShots_;
    float delayLeft_ = -1.0f;
    bool isPaused_ = false;
};
} // namespace engine
