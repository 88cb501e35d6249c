/*
 * Plays clips on SDL2_mixer channels and hands out voices that pair a channel with a serial
 * number. The serial lets later calls ignore a voice whose channel has been given to another
 * sound. A clip is decoded on its first play and keeps the result for later ones.
 */
#include "engine/drivers/MixerAudioBackend.h"

#include "engine/audio/AudioClip.h"
#include "engine/core/Log.h"

#include <SDL.h>
#include <SDL_mixer.h>
#include <algorithm>

namespace engine
{
namespace
{
// Shared with the chunk deleters, because a clip can outlive the backend.
bool mixerOpen = false;
}

std::unique_ptr<MixerAudioBackend> MixerAudioBackend::Open(std::string& error)
{
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0)
    {
        error = SDL_GetError();
        return nullptr;
    }
    // A buffer of 1024 frames at 44100 Hz lasts about 23 ms.
    if (Mix_OpenAudio(44100, AUDIO_S16SYS, 2, 1024) != 0)
    {
        error = Mix_GetError();
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
        return nullptr;
    }
    Mix_AllocateChannels(kChannels);
    mixerOpen = true;
    return std::unique_ptr<MixerAudioBackend>(new MixerAudioBackend());
}

MixerAudioBackend::~MixerAudioBackend()
{
    Mix_HaltChannel(-1);
    Mix_CloseAudio();
    mixerOpen = false;
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
}

// The range test comes first because it guards the array index. If channel 3 goes from serial 7 to
// 8, the voice holding 7 no longer matches. A finished sound still matches until its channel is
// reused.
bool MixerAudioBackend::Owns(Voice v) const
{
    return v.channel >= 0 && v.channel < kChannels && v.serial != 0 &&
           serials_[static_cast<size_t>(v.channel)] == v.serial;
}

// Only the product is clamped. Volume 0.5 under master 0.5 gives 0.25, or 32 of the mixer's 128
// steps.
void MixerAudioBackend::ApplyVolume(Channel ch)
{
    Mix_Volume(ch, static_cast<int>(std::clamp(volumes_[static_cast<size_t>(ch)] * master_, 0.0f, 1.0f) *
                                    MIX_MAX_VOLUME));
}

Voice MixerAudioBackend::Play(const AudioClip& clip, Channel channel, bool loop, float volume)
{
    if (!clip.backendData)
    {
        SDL_RWops* rw = SDL_RWFromConstMem(clip.fileBytes.data(), static_cast<int>(clip.fileBytes.size()));
        // The 1 makes the loader close rw, even when decoding fails.
        Mix_Chunk* chunk = rw ? Mix_LoadWAV_RW(rw, 1) : nullptr;
        if (!chunk)
        {
            Log::Error("Audio clip " + clip.name + " cannot be played: " + Mix_GetError());
            return {};
        }
        // The chunk goes with the clip; after the mixer closed there is nothing left to free it from.
        clip.backendData = std::shared_ptr<void>(chunk,
                                                 [](void* c)
                                                 {
                                                     if (mixerOpen) Mix_FreeChunk(static_cast<Mix_Chunk*>(c));
                                                 });
    }
    auto* chunk = static_cast<Mix_Chunk*>(clip.backendData.get());
    // Channel -1 takes a free channel, while a named one cuts off what it was playing. Loop count
    // -1 repeats without end.
    int ch = Mix_PlayChannel(channel < 0 ? -1 : channel, chunk, loop ? -1 : 0);
    if (ch < 0 || ch >= kChannels) return {};
    serials_[static_cast<size_t>(ch)] = nextSerial_++;
    volumes_[static_cast<size_t>(ch)] = volume;
    // A mixer channel keeps its last volume, so each new sound has to set its own.
    ApplyVolume(ch);
    return {ch, serials_[static_cast<size_t>(ch)]};
}

void MixerAudioBackend::Stop(Voice v)
{
    if (Owns(v)) Mix_HaltChannel(v.channel);
}
void MixerAudioBackend::Pause(Voice v)
{
    if (Owns(v)) Mix_Pause(v.channel);
}
void MixerAudioBackend::Resume(Voice v)
{
    if (Owns(v)) Mix_Resume(v.channel);
}
void MixerAudioBackend::SetVolume(Voice v, float volume)
{
    if (!Owns(v)) return;
    volumes_[static_cast<size_t>(v.channel)] = volume;
    ApplyVolume(v.channel);
}
bool MixerAudioBackend::IsPlaying(Voice v) const
{
    // Mix_Playing also counts paused channels, hence the second test.
    return Owns(v) && Mix_Playing(v.channel) && !Mix_Paused(v.channel);
}
bool MixerAudioBackend::IsPaused(Voice v) const
{
    return Owns(v) && Mix_Playing(v.channel) && Mix_Paused(v.channel);
}
void MixerAudioBackend::StopAll()
{
    Mix_HaltChannel(-1);
}
void MixerAudioBackend::SetMasterVolume(float volume)
{
    // volumes_ holds the levels before master scaling, so turning the master down to 0 and back up
    // loses nothing.
    master_ = volume;
    for (int ch = 0; ch < kChannels; ++ch)
        ApplyVolume(ch);
}
} // namespace engine
