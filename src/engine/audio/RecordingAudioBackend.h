#pragma once

#include "engine/audio/AudioBackend.h"

#include <array>
#include <string>
#include <vector>

namespace engine
{
/// What a recorder saw: "play", "stop", "pause", "resume", with the clip and the frame.
struct AudioEvent
{
    std::string action;
    std::string clip;
    Channel channel = -1;
    bool loop = false;
    float volume = 1.0f;
    int frame = 0;
    float time = 0.0f; // real seconds since start
};

/// The headless backend: plays nothing but keeps the channels' state on its own clock (clips end after
/// their length) and records every event, so tests and the headless dump can say what would be heard.
class RecordingAudioBackend : public AudioBackend
{
public:
    const char* name() const override { return "recorder"; }
    Voice Play(const AudioClip& clip, Channel channel, bool loop, float volume) override;
    void Stop(Voice voice) override;
    void Pause(Voice voice) override;
    void Resume(Voice voice) override;
    void SetVolume(Voice voice, float volume) override;
    bool IsPlaying(Voice voice) const override;
    bool IsPaused(Voice voice) const override;
    void StopAll() override;
    void SetMasterVolume(float volume) override { masterVolume = volume; }
    void Update(float unscaledDeltaTime) override;

    const std::vector<AudioEvent>& events() const { return events_; }
    /// Only the clips started, in order.
    std::vector<std::string> PlayedClips() const;
    void ClearEvents() { events_.clear(); }
    float masterVolume = 1.0f;

private:
    struct Slot
    {
        uint64_t serial = 0;
        std::string clip;
        float length = 0, elapsed = 0, volume = 1;
        bool loop = false, paused = false, active = false;
    };
    Slot* Find(Voice v);
    const Slot* Find(Voice v) const;
    void Record(const char* action, const Slot& s, Channel ch);

    std::array<Slot, kChannels> slots_;
    std::vector<AudioEvent> events_;
    uint64_t nextSerial_ = 1;
    float clock_ = 0;
};
} // namespace engine
