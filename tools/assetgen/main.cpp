// Generates the meshes, textures, sprites, sounds and fonts that the descriptions in
// resources/assetgen/*.json ask for. Same descriptions, same bytes: unchanged files are not rewritten.
#include "Context.h"
#include "MeshGen.h"
#include "SoundGen.h"
#include "TextureGen.h"
#include "engine/json/Json.h"

#include <algorithm>
#include <fstream>
#include <iostream>
#include <iterator>

namespace
{
// Copies the font's bytes unchanged. The source is opened as written, so a relative one is
// resolved against the working directory, not the description's folder.
void CopyFont(const nlohmann::json& d, assetgen::Context& ctx)
{
    std::string path = d.value("path", std::string()), source = d.value("source", std::string());
    std::string entry = "font " + path;
    if (!ctx.CheckPath(entry, path)) return;
    std::ifstream in(source, std::ios::binary);
    if (!in)
    {
        ctx.Error(entry, "cannot read the font " + source + " (install the font package)");
        return;
    }
    // The extra parentheses around the first iterator keep this from being parsed as a function
    // declaration.
    std::vector<uint8_t> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    // The output takes its extension from the source: path "Fonts/main" with source "x/y.otf" is
    // written as "Fonts/main.otf", and a source without an extension gives ".ttf".
    std::string ext = std::filesystem::path(source).extension().string();
    ctx.Write(path + (ext.empty() ? ".ttf" : ext), bytes);
}

// Hands each entry of each list to its generator. Problems are recorded in ctx rather than thrown
// here, so one bad list or entry does not stop the others.
void Run(const nlohmann::json& doc, assetgen::Context& ctx)
{
    if (!doc.is_object())
    {
        ctx.Error("(file)", "a description file is an object with lists: meshes, textures, sounds, fonts");
        return;
    }
    using Generator = void (*)(const nlohmann::json&, assetgen::Context&);
    const std::pair<const char*, Generator> kinds[] = {{"meshes", assetgen::GenerateMesh},
                                                       {"textures", assetgen::GenerateTexture},
                                                       {"sounds", assetgen::GenerateSound},
                                                       {"fonts", CopyFont}};
    // nlohmann::json keeps object keys sorted, so fonts come first, then meshes, sounds and
    // textures, whatever their order in the file.
    for (auto it = doc.begin(); it != doc.end(); ++it)
    {
        // A top-level "comment" key is accepted and ignored, whatever its value.
        bool known = it.key() == "comment";
        for (auto& [name, gen] : kinds)
        {
            if (it.key() != name) continue;
            // Set before the type check, so a known list of the wrong type is reported once and
            // not also as unknown.
            known = true;
            if (!it.value().is_array())
            {
                ctx.Error(name, "should be a list");
                continue;
            }
            for (const auto& d : it.value())
            {
                if (!d.is_object())
                {
                    ctx.Error(name, "each entry is an object");
                    continue;
                }
                gen(d, ctx);
            }
        }
        if (!known) ctx.Error(it.key(), "unknown list (meshes, textures, sounds, fonts)");
    }
}
} // namespace

int main(int argc, char** argv)
{
    assetgen::Context ctx;
    std::string stamp;
    std::vector<std::string> files;
    for (int i = 1; i < argc; ++i)
    {
        std::string a = argv[i];
        if (a == "--out" && i + 1 < argc)
            ctx.outDir = argv[++i];
        else if (a == "--stamp" && i + 1 < argc)
            stamp = argv[++i];
        else
            files.push_back(a);
    }
    if (ctx.outDir.empty())
    {
        std::cerr << "usage: assetgen --out DIR [--stamp FILE] DESCRIPTION.json...\n";
        return 2;
    }
    engine::Log::SetEcho(true);
    // Sorted so that the order of the command line arguments does not affect the order of
    // processing.
    std::sort(files.begin(), files.end());
    for (const std::string& f : files)
    {
        ctx.source = f;
        std::ifstream in(f, std::ios::binary);
        if (!in)
        {
            ctx.Error("(file)", "cannot be read");
            continue;
        }
        std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
        auto doc = engine::ParseJson(text, f);
        if (!doc)
        {
            // Only the count is raised here, which is enough to make the run end with 1.
            ++ctx.errors;
            continue;
        }
        Run(*doc, ctx);
    }
    std::cout << "assetgen: " << ctx.written << " written, " << ctx.unchanged << " unchanged";
    if (ctx.errors) std::cout << ", " << ctx.errors << " problem(s)";
    std::cout << "\n";
    // One context serves every file, so a single problem in any of them leaves the stamp
    // untouched, though outputs already written stay.
    if (ctx.errors) return 1;
    if (!stamp.empty())
    {
        std::ofstream s(stamp, std::ios::trunc);
        s << "done\n";
    }
    return 0;
}
