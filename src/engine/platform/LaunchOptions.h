#pragma once

#include <cstdint>
#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace engine
{
/// How the process was started, as the command line said. Written once by the runner before the
/// first frame; read by the game (the boot start-up, the data loader, the stand-ins of platform services).
struct LaunchOptions
{
    static inline bool headless = false;
    static inline std::string sceneOverride; // --scene: opened after boot in place of the level scene
    static inline std::string gameDataFile;  // --game-data: read instead of the shipped resource
    static inline std::filesystem::path saveDir;
    static inline uint32_t seed = 0;

    /// An option a game module adds to the command line ("--ads ready|none"). The handler gets the
    /// option's arguments and returns an error text for a bad value (the runner then exits with code 2).
    struct Extra
    {
        std::string name;
        int argCount;
        std::string help;
        std::function<std::optional<std::string>(const std::vector<std::string>&)> handle;
    };
    static bool RegisterExtra(Extra extra)
    {
        Extras().push_back(std::move(extra));
        return true;
    }
    static std::vector<Extra>& Extras()
    {
        static std::vector<Extra> extras;
        return extras;
    }
};
} // namespace engine
