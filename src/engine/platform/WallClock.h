#pragma once

#include <chrono>
#include <optional>

namespace engine
{
/// The date and time of day as the game sees it. The headless runner can pin it (--now) so runs that
/// record login times repeat exactly.
struct WallClock
{
    static inline std::optional<std::chrono::system_clock::time_point> pinned;
    static std::chrono::system_clock::time_point Now()
    {
        return pinned ? *pinned : std::chrono::system_clock::now();
    }
};
} // namespace engine
