#pragma once

#include <cstdint>

namespace engine
{
class AudioClip;

using Channel = int;
/// Play on whichever channel is free.
inline constexpr Channel kAnyChannel = -1;

/// One playing of a clip. Channels are reused, so operations on a voice that has ended do nothing.
struct Voice
{
    Channel channel = -1;
    uint64_t serial = 0;
    explicit operator bool() const { return serial != 0; }
    bool operator==(const Voice&) const = default;
};

/// Sound output: SDL2_mixer channels in the window build, a recorder headless.
class AudioBackend
{
public:
    static constexpr int kChannels = 32;

    virtual ~AudioBackend() = default;
    virtual const char* name() const = 0;
    /// Starts a clip; an empty voice when no channel is free or the clip cannot be played.
    virtual Voice Play(const AudioClip& clip, Channel channel, bool loop, float volume) = 0;
    virtual void Stop(Voice voice) = 0;
    virtual void Pause(Voice voice) = 0;
    virtual void Resume(Voice voice) = 0;
    virtual void SetVolume(Voice voice, float volume) = 0;
    /// Playing and not paused.
    virtual bool IsPlaying(Voice voice) const = 0;
    virtual bool IsPaused(Voice voice) const = 0;
    virtual void StopAll() = 0;
    /// Scales every voice (0 silences everything).
    virtual void SetMasterVolume(float volume) = 0;
    /// Advances by real time (the recorder's clock).
    virtual void Update(float /*unscaledDeltaTime*/) {}
};
} // namespace engine
