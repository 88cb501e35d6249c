#pragma once

// Shared set-up of the fuzz targets: a quiet log that is emptied between inputs, so a long run stays small.
#include "engine/core/Log.h"
#include "engine/resources/Resources.h"

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <string>
#include <string_view>
#include <unistd.h>

namespace fuzz
{
inline void QuietLog()
{
    engine::Log::SetEcho(false);
    engine::Log::Clear();
}

inline std::string_view Text(const uint8_t* data, size_t size)
{
    return {reinterpret_cast<const char*>(data), size};
}

/// A scratch folder of this process, for inputs that must be files.
inline const std::filesystem::path& Scratch()
{
    static const std::filesystem::path dir = []
    {
        auto d = std::filesystem::temp_directory_path() / ("sweet_fuzz_" + std::to_string(getpid()));
        std::filesystem::create_directories(d);
        return d;
    }();
    return dir;
}

inline void UseShippedResources()
{
    engine::Resources::SetSearchPaths({SWEET_RESOURCE_DIR, SWEET_GENERATED_DIR});
}
} // namespace fuzz
