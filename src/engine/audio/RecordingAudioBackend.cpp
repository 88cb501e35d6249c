/*
 * Simulates a set of sound channels without output. Play fills a slot and hands out its index and
 * serial, the other voice calls look the slot up through Find, and Update ages the slots so that
 * clips end on time. Starts, stops, pauses and resumes are appended to an event list with the
 * frame and the recorder's own clock.
 */
#include "engine/audio/RecordingAudioBackend.h"

#include "engine/audio/AudioClip.h"
#include "engine/core/Time.h"

namespace engine
{
// Gives nullptr for a voice that has ended or whose slot was reused, which turns late calls on it
// into no-ops.
RecordingAudioBackend::Slot* RecordingAudioBackend::Find(Voice v)
{
    if (v.channel < 0 || v.channel >= kChannels) return nullptr;
    Slot& s = slots_[static_cast<size_t>(v.channel)];
    return s.active && s.serial == v.serial ? &s : nullptr;
}

const RecordingAudioBackend::Slot* RecordingAudioBackend::Find(Voice v) const
{
    return const_cast<RecordingAudioBackend*>(this)->Find(v);
}

void RecordingAudioBackend::Record(const char* action, const Slot& s, Channel ch)
{
    events_.push_back({action, s.clip, ch, s.loop, s.volume, Time::frameCount, clock_});
}

Voice RecordingAudioBackend::Play(const AudioClip& clip, Channel channel, bool loop, float volume)
{
    if (channel >= kChannels) return {};
    if (channel < 0)
    {
        for (int i = 0; i < kChannels; ++i)
            if (!slots_[static_cast<size_t>(i)].active)
            {
                channel = i;
                break;
            }
        // With all slots busy the result is an empty voice and no event is recorded.
        if (channel < 0) return {};
    }
    Slot& s = slots_[static_cast<size_t>(channel)];
    // An explicitly chosen channel may be in use; the sound it cuts off gets its own stop event
    // before the slot is overwritten.
    if (s.active) Record("stop", s, channel);
    s = Slot{nextSerial_++, clip.name, clip.length(), 0.0f, volume, loop, false, true};
    Record("play", s, channel);
    return {channel, s.serial};
}

void RecordingAudioBackend::Stop(Voice v)
{
    if (Slot* s = Find(v))
    {
        Record("stop", *s, v.channel);
        s->active = false;
    }
}

void RecordingAudioBackend::Pause(Voice v)
{
    // Pausing twice records a single event.
    if (Slot* s = Find(v); s && !s->paused)
    {
        s->paused = true;
        Record("pause", *s, v.channel);
    }
}

void RecordingAudioBackend::Resume(Voice v)
{
    if (Slot* s = Find(v); s && s->paused)
    {
        s->paused = false;
        Record("resume", *s, v.channel);
    }
}

void RecordingAudioBackend::SetVolume(Voice v, float volume)
{
    if (Slot* s = Find(v)) s->volume = volume;
}

bool RecordingAudioBackend::IsPlaying(Voice v) const
{
    const Slot* s = Find(v);
    return s && !s->paused;
}

bool RecordingAudioBackend::IsPaused(Voice v) const
{
    const Slot* s = Find(v);
    return s && s->paused;
}

void RecordingAudioBackend::StopAll()
{
    // Going through Stop gives each sound that is cut off its own event.
    for (int i = 0; i < kChannels; ++i)
        if (slots_[static_cast<size_t>(i)].active) Stop({i, slots_[static_cast<size_t>(i)].serial});
}

void RecordingAudioBackend::Update(float dt)
{
    clock_ += dt;
    for (Slot& s : slots_)
    {
        if (!s.active || s.paused) continue;
        // Paused slots do not age. A 1.0 second clip with steps of 0.4 reaches 0.4, 0.8 and 1.2,
        // so it ends in the third update; a looping one stays active until stopped.
        s.elapsed += dt;
        if (!s.loop && s.elapsed >= s.length) s.active = false; // ended by itself: not a "stop"
    }
}

std::vector<std::string> RecordingAudioBackend::PlayedClips() const
{
    std::vector<std::string> out;
    for (const AudioEvent& e : events_)
        if (e.action == "play") out.push_back(e.clip);
    return out;
}
} // namespace engine
