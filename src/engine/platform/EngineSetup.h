#pragma once

#include <functional>
#include <map>
#include <memory>
#include <string>

namespace engine
{
class Engine;
class Window;
class RenderBackend;
class AudioBackend;

/// Modules register how they plug into a new engine (input, physics, fluid, tweens, rendering, audio),
/// so the runner and tests set up a full engine with one call. Lower order installs first.
///
/// The platform drivers (window, renderer, sound output) register here too; engine systems ask for a
/// backend and get the driver's, or a null one when headless or when no driver could start.
class EngineSetup
{
public:
    using Installer = std::function<void(Engine&, bool headless)>;
    static bool Register(int order, Installer installer)
    {
        Installers().emplace(order, std::move(installer));
        return true;
    }
    static void InstallAll(Engine& engine, bool headless)
    {
        for (auto& [order, install] : Installers())
            install(engine, headless);
    }

    /// A driver factory: the backend, or nullptr and the reason it could not start.
    template <class T> using DriverFactory = std::function<std::unique_ptr<T>(std::string& error)>;
    static bool RegisterWindowDriver(DriverFactory<Window> factory);
    static bool RegisterRenderDriver(DriverFactory<RenderBackend> factory);
    static bool RegisterAudioDriver(DriverFactory<AudioBackend> factory);

    /// The window driver's window (not yet open), or a null window when headless or there is none.
    static std::unique_ptr<Window> CreateWindow(bool headless);
    /// The render driver's backend; the null renderer when headless or when it cannot start (logged).
    static std::unique_ptr<RenderBackend> CreateRenderBackend(bool headless);
    /// The sound driver's output; the recording backend when headless or when it cannot start (logged).
    static std::unique_ptr<AudioBackend> CreateAudioBackend(bool headless);

private:
    static std::multimap<int, Installer>& Installers()
    {
        static std::multimap<int, Installer> installers;
        return installers;
    }
};
} // namespace engine
