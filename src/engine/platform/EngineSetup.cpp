#include "engine/platform/EngineSetup.h"

#include "engine/audio/RecordingAudioBackend.h"
#include "engine/core/Log.h"
#include "engine/platform/Window.h"
#include "engine/render/RenderBackend.h"

namespace engine
{
namespace
{
struct Drivers
{
    EngineSetup::DriverFactory<Window> window;
    EngineSetup::DriverFactory<RenderBackend> render;
    EngineSetup::DriverFactory<AudioBackend> audio;
};

Drivers& Registered()
{
    // Built on first use, so a driver can register from a static initialiser in another source
    // file, whichever runs first.
    static Drivers drivers;
    return drivers;
}
} // namespace

bool EngineSetup::RegisterWindowDriver(DriverFactory<Window> factory)
{
    // A later registration replaces the earlier one.
    Registered().window = std::move(factory);
    return true;
}

bool EngineSetup::RegisterRenderDriver(DriverFactory<RenderBackend> factory)
{
    Registered().render = std::move(factory);
    return true;
}

bool EngineSetup::RegisterAudioDriver(DriverFactory<AudioBackend> factory)
{
    Registered().audio = std::move(factory);
    return true;
}

std::unique_ptr<Window> EngineSetup::CreateWindow(bool headless)
{
    std::unique_ptr<Window> window;
    std::string error;
    if (!headless && Registered().window) window = Registered().window(error);
    if (!window) window = std::make_unique<NullWindow>();
    return window;
}

std::unique_ptr<RenderBackend> EngineSetup::CreateRenderBackend(bool headless)
{
    std::unique_ptr<RenderBackend> backend;
    if (!headless)
    {
        // This text stays when no factory is registered; a factory that fails can overwrite it
        // with its own reason.
        std::string error = "no renderer in this build";
        if (Registered().render) backend = Registered().render(error);
        if (!backend)
            Log::Error("The OpenGL renderer could not start (" + error + "); nothing will be drawn");
    }
    if (!backend) backend = std::make_unique<NullRenderBackend>();
    return backend;
}

std::unique_ptr<AudioBackend> EngineSetup::CreateAudioBackend(bool headless)
{
    std::unique_ptr<AudioBackend> backend;
    if (!headless)
    {
        std::string error = "no sound driver in this build";
        if (Registered().audio) backend = Registered().audio(error);
        if (!backend) Log::Warning("No sound output (" + error + "); sounds are only recorded");
    }
    if (!backend) backend = std::make_unique<RecordingAudioBackend>();
    return backend;
}
} // namespace engine
