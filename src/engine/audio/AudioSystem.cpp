/*
 * Connects the sound output to the engine as a system and exposes what a recording backend heard
 * to the run's dump. Install creates the system on first use, the constructor publishes it through
 * the static instance pointer, and Update then passes real frame time to the backend. The dump
 * callback goes the same way back: instance, then recorder, then its events.
 */
#include "engine/audio/AudioSystem.h"

#include "engine/audio/RecordingAudioBackend.h"
#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/platform/Dump.h"
#include "engine/platform/EngineSetup.h"

#include <nlohmann/json.hpp>

namespace engine
{
namespace
{
// What the sound output was asked to play (recorded headless), for the run's dump.
[[maybe_unused]] const bool dumped = Dump::Register("audioOutput",
                                                    []
                                                    {
                                                        nlohmann::json out = nlohmann::json::array();
                                                        auto* a = AudioSystem::instance;
                                                        auto* rec = a ? a->recorder() : nullptr;
                                                        // Without a system or a recording backend the dump
                                                        // is an empty array, not an error.
                                                        if (!rec) return out;
                                                        for (const AudioEvent& e : rec->events())
                                                            out.push_back({{"action", e.action},
                                                                           {"clip", e.clip},
                                                                           {"channel", e.channel},
                                                                           {"loop", e.loop},
                                                                           {"frame", e.frame}});
                                                        return out;
                                                    });
} // namespace

AudioSystem* AudioSystem::Install(Engine& engine, bool headless)
{
    // A second call returns the existing system and ignores headless, so the first call decides
    // the backend.
    if (auto* s = engine.GetSystem<AudioSystem>()) return s;
    std::unique_ptr<AudioBackend> backend = EngineSetup::CreateAudioBackend(headless);
    return engine.AddSystem(std::make_unique<AudioSystem>(std::move(backend)));
}

AudioSystem::AudioSystem(std::unique_ptr<AudioBackend> backend) : backend_(std::move(backend))
{
    // The backend must not be null, because Update uses it unchecked.
    instance = this;
}

AudioSystem::~AudioSystem()
{
    // A newer system may have taken over the pointer; that one must stay published.
    if (instance == this) instance = nullptr;
}

RecordingAudioBackend* AudioSystem::recorder()
{
    return dynamic_cast<RecordingAudioBackend*>(backend_.get());
}

void AudioSystem::Update(float)
{
    // Real time keeps the backend's clock running when the time scale is zero.
    backend_->Update(Time::unscaledDeltaTime);
}
} // namespace engine
