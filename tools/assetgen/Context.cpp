/*
 * Checks resource paths, writes generated files under outDir and turns JSON values into vectors,
 * colours and seeds. Write joins a path as given, so CheckPath comes first for paths from a
 * description. Failures there go through Error, which counts them and names source, so source has
 * to be set beforehand. The Read functions return false without reporting and leave the message to
 * the caller.
 */
#include "Context.h"

#include "engine/core/Color.h"

#include <fstream>
#include <iostream>
#include <iterator>

namespace assetgen
{
void Context::Error(const std::string& entry, const std::string& what)
{
    ++errors;
    std::cerr << "assetgen: " << source << ": " << entry << ": " << what << "\n";
}

bool Context::CheckPath(const std::string& entry, const std::string& path)
{
    std::filesystem::path p(path);
    bool bad = path.empty() || p.is_absolute();
    // Compares whole path parts, so "a/../b" is refused while "a..b" passes.
    for (const auto& part : p)
        bad = bad || part == "..";
    if (bad) Error(entry, "the path \"" + path + "\" must be relative and stay inside the generated folder");
    return !bad;
}

bool Context::Write(const std::string& relative, const std::vector<uint8_t>& bytes)
{
    std::filesystem::path file = outDir / relative;
    {
        // The surrounding block closes this stream before the same file is opened for writing.
        std::ifstream in(file, std::ios::binary);
        if (in)
        {
            std::vector<uint8_t> old((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
            if (old == bytes)
            {
                ++unchanged;
                return true;
            }
        }
    }
    std::error_code ec;
    // A failure here is not reported by itself; it shows when the file cannot be opened below.
    std::filesystem::create_directories(file.parent_path(), ec);
    std::ofstream out(file, std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
    if (!out)
    {
        Error(relative, "cannot write " + file.string());
        return false;
    }
    ++written;
    return true;
}

bool Context::Write(const std::string& relative, const std::string& text)
{
    return Write(relative, std::vector<uint8_t>(text.begin(), text.end()));
}

bool ReadVec2(const nlohmann::json& v, float out[2])
{
    if (v.is_number())
    {
        out[0] = out[1] = v.get<float>();
        return true;
    }
    if (!v.is_array() || v.size() != 2 || !v[0].is_number() || !v[1].is_number()) return false;
    out[0] = v[0].get<float>();
    out[1] = v[1].get<float>();
    return true;
}

// When this returns false for an array, the first channels may already have been written to out.
bool ReadColor(const nlohmann::json& v, float out[4])
{
    if (v.is_string())
    {
        engine::Color c;
        if (!engine::Color::TryParseHtml(v.get<std::string>().c_str(), c)) return false;
        out[0] = c.r, out[1] = c.g, out[2] = c.b, out[3] = c.a;
        return true;
    }
    if (!v.is_array() || v.size() < 3 || v.size() > 4) return false;
    for (size_t i = 0; i < v.size(); ++i)
    {
        if (!v[i].is_number()) return false;
        out[i] = v[i].get<float>();
    }
    if (v.size() == 3) out[3] = 1;
    return true;
}

// This is 32-bit FNV-1a, which relies on unsigned overflow wrapping around. A result of 0 becomes
// 1, so a seed is never zero.
uint32_t Hash(const std::string& text)
{
    uint32_t h = 2166136261u;
    for (unsigned char c : text)
        h = (h ^ c) * 16777619u;
    return h ? h : 1u;
}
} // namespace assetgen
