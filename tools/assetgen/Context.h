#pragma once

#include <cstdint>
#include <filesystem>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

namespace assetgen
{
/// Where the generator writes and how it reports: every problem names the description file and entry.
class Context
{
public:
    std::filesystem::path outDir;
    std::string source; // description file being read
    int errors = 0;
    int written = 0;
    int unchanged = 0;

    void Error(const std::string& entry, const std::string& what);
    /// Writes a file under outDir (folders made as needed) only when its bytes differ, so unchanged
    /// assets keep their times and nothing downstream rebuilds.
    bool Write(const std::string& relative, const std::vector<uint8_t>& bytes);
    bool Write(const std::string& relative, const std::string& text);
    /// A resource path must stay inside the output folder.
    bool CheckPath(const std::string& entry, const std::string& path);
};

/// Reads [x, y] (or a number for both) and colours ("#RRGGBB[AA]" or [r, g, b(, a)]).
bool ReadVec2(const nlohmann::json& v, float out[2]);
bool ReadColor(const nlohmann::json& v, float out[4]);
/// A stable seed from a text (so the same description always gives the same noise).
uint32_t Hash(const std::string& text);
} // namespace assetgen
