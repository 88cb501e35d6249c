#pragma once

#include <functional>
#include <map>

namespace engine
{
class Engine;

/// Modules register how they plug into a new engine (input, physics, fluid, tweens, rendering, audio),
/// so the runner and tests set up a full engine with one call. Lower order installs first.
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

private:
    static std::multimap<int, Installer>& Installers()
    {
        static std::multimap<int, Installer> installers;
        return installers;
    }
};
} // namespace engine
