/*
 * Declares the mixer-backed audio output, obtained through Open, which starts the device that the
 * destructor closes again.
 */
#pragma once

#include "engine/audio/AudioBackend.h"

#include <array>
#include <memory>
#include <string>

namespace engine
{
/// SDL2_mixer output: one mixer channel per voice.
class MixerAudioBackend : public AudioBackend
{
public:
    /// Opens the audio device; nullptr and the reason when there is none.
    static std::unique_ptr<MixerAudioBackend> Open(std::string& error);
    ~MixerAudioBackend() override;

    const char* name() const override { return "SDL2_mixer"; }
    Voice Play(const AudioClip& clip, Channel channel, bool loop, float volume) override;
    void Stop(Voice voice) override;
    void Pause(Voice voice) override;
    void Resume(Voice voice) override;
    void SetVolume(Voice voice, float volume) override;
    bool IsPlaying(Voice voice) const override;
    bool IsPaused(Voice voice) const override;
    void StopAll() override;
    void SetMasterVolume(float volume) override;

private:
    MixerAudioBackend() = default;
    bool Owns(Voice v) const;
    void ApplyVolume(Channel ch);

    // Serial of the latest sound started on each channel; 0 means none yet.
    std::array<uint64_t, kChannels> serials_{};
    // Volumes as requested, before the master is applied.
    std::array<float, kChannels> volumes_{};
    // Starts at 1 so that 0 can never name a real voice.
    uint64_t nextSerial_ = 1;
    float master_ = 1.0f;
};
} // namespace engine
