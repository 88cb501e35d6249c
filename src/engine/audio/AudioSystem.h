#pragma once

#include "engine/audio/AudioBackend.h"
#include "engine/core/EngineSystem.h"

#include <memory>

namespace engine
{
class Engine;
class RecordingAudioBackend;

/// Owns the sound output. Headless (or when the window build finds no audio device) it records instead
/// of playing.
class AudioSystem : public EngineSystem
{
public:
    static inline AudioSystem* instance = nullptr;

    static AudioSystem* Install(Engine& engine, bool headless);
    explicit AudioSystem(std::unique_ptr<AudioBackend> backend);
    ~AudioSystem() override;

    AudioBackend& backend() { return *backend_; }
    /// The recorder when that is the backend in use, else nullptr.
    RecordingAudioBackend* recorder();
    /// The backend of the installed system, or nullptr.
    static AudioBackend* Backend() { return instance ? instance->backend_.get() : nullptr; }

    void Update(float deltaTime) override;

private:
    std::unique_ptr<AudioBackend> backend_;
};
} // namespace engine
