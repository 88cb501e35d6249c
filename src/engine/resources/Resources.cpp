/*
 * Turns a type and a relative path into a shared asset. A load looks in the cache first, then
 * checks the path, finds the loader for the type, searches the folders and caches what the loader
 * returns. Failures are not cached, so a later request tries again. The folders, cache and loader
 * table are function-local statics, built on first use, which lets other source files register
 * loaders during static initialisation.
 */
#include "engine/resources/Resources.h"

#include "engine/core/Log.h"
#include "engine/platform/DataFolder.h"

#include <exception>
#include <fstream>
#include <iterator>
#include <map>
#include <system_error>
#include <utility>

namespace engine
{
namespace
{
// The type is part of the key because one path may be loaded as several types. Paths compare as
// written, so two spellings of the same file get separate entries.
struct CacheKey
{
    std::type_index type;
    std::string path;
    bool operator<(const CacheKey& o) const { return type != o.type ? type < o.type : path < o.path; }
};

struct ResourceState
{
    // Until the runner says otherwise: authored content first, then what the tools generated.
    std::vector<std::filesystem::path> searchPaths{DataFolder::Resources(), DataFolder::Generated()};
    // A shared_ptr<void> keeps the deleter of the object it was made from, so erasing an entry
    // still destroys the real type.
    std::map<CacheKey, std::shared_ptr<void>> cache;
};

ResourceState& State()
{
    static ResourceState state;
    return state;
}

/// Whether a resource path stays inside the folder it is looked up in: relative, no "..", no NUL.
bool IsSafePath(std::string_view path)
{
    if (path.empty() || path.find('\0') != std::string_view::npos) return false;
    if (path.front() == '/' || path.front() == '\\') return false;
    // Tested by hand because a form such as "C:x" is not absolute, and other platforms do not know
    // drive letters.
    if (path.size() >= 2 && path[1] == ':') return false; // a drive letter
    if (std::filesystem::path(path).is_absolute()) return false;
    size_t start = 0;
    // Compares whole segments: "a/../b" is refused, while "a..b" passes. The <= lets a path ending
    // in a separator finish with one empty segment.
    while (start <= path.size())
    {
        size_t end = path.find_first_of("/\\", start);
        if (end == std::string_view::npos) end = path.size();
        if (path.substr(start, end - start) == "..") return false;
        start = end + 1;
    }
    return true;
}

std::shared_ptr<TextAsset> LoadTextAsset(const std::filesystem::path& file, std::string_view path)
{
    // Binary mode keeps line endings exactly as stored.
    std::ifstream in(file, std::ios::binary);
    if (!in) return nullptr;
    auto asset = std::make_shared<TextAsset>();
    asset->path = std::string(path);
    asset->file = file;
    asset->text.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    if (in.bad()) return nullptr;
    // Some editors save a byte-order mark; it is not part of the text.
    if (asset->text.rfind("\xEF\xBB\xBF", 0) == 0) asset->text.erase(0, 3);
    return asset;
}
} // namespace

void Resources::SetSearchPaths(std::vector<std::filesystem::path> folders)
{
    // Assets already cached stay, so a path loaded earlier keeps giving the asset from the old
    // folders until its entry is removed.
    State().searchPaths = std::move(folders);
}

const std::vector<std::filesystem::path>& Resources::SearchPaths()
{
    return State().searchPaths;
}

std::optional<std::filesystem::path> Resources::Find(std::string_view path,
                                                     const std::vector<std::string>& extensions)
{
    return FindFile(path, extensions, true);
}

// Folder order outranks extension order: with folders A and B and extensions .png and .jpg, A's
// .jpg is found before B's .png. The extension is appended, not substituted, so "icon.v2" becomes
// "icon.v2.png".
std::optional<std::filesystem::path>
Resources::FindFile(std::string_view path, const std::vector<std::string>& extensions, bool logRejected)
{
    if (!IsSafePath(path))
    {
        if (logRejected)
            Log::Error(
                "Resource path refused (it must be relative and stay inside the resource folders): \"" +
                std::string(path) + "\"");
        return std::nullopt;
    }
    for (const std::filesystem::path& folder : State().searchPaths)
    {
        for (const std::string& extension : extensions)
        {
            std::filesystem::path file = folder / (std::string(path) + extension);
            std::error_code ec;
            // With the error code overload, a folder that cannot be read counts as no match
            // instead of throwing.
            if (std::filesystem::is_regular_file(file, ec)) return file;
        }
    }
    return std::nullopt;
}

std::unordered_map<std::type_index, Resources::LoaderEntry>& Resources::Loaders()
{
    // Seeds the table with the text loader before anyone can look up or add an entry.
    static std::unordered_map<std::type_index, LoaderEntry> loaders = []
    {
        std::unordered_map<std::type_index, LoaderEntry> builtIn;
        builtIn[typeid(TextAsset)] = {
            {".json", ".txt"},
            [](const std::filesystem::path& f, std::string_view p) -> std::shared_ptr<void>
            { return LoadTextAsset(f, p); }};
        return builtIn;
    }();
    return loaders;
}

std::shared_ptr<void> Resources::LoadUntyped(std::type_index type, std::string_view path, bool logMissing)
{
    ResourceState& state = State();
    CacheKey key{type, std::string(path)};
    // A hit skips the path check, since only paths that passed it are ever stored.
    if (auto cached = state.cache.find(key); cached != state.cache.end()) return cached->second;

    if (!IsSafePath(path))
    {
        FindFile(path, {}, true); // logs the refusal
        return nullptr;
    }
    auto loader = Loaders().find(type);
    if (loader == Loaders().end())
    {
        // Logged whatever logMissing says; that flag silences only a file that was not found.
        Log::Error("No loader registered for resources of type " + std::string(type.name()) + ": " +
                   key.path);
        return nullptr;
    }
    std::optional<std::filesystem::path> file = FindFile(path, loader->second.extensions, false);
    if (!file)
    {
        if (logMissing) Log::Error("Resource not found: " + key.path);
        return nullptr;
    }

    // A copy: a loader may load other resources, or register loaders, while it runs.
    Loader load = loader->second.load;
    std::shared_ptr<void> asset;
    try
    {
        asset = load(*file, path);
    }
    catch (const std::exception& e)
    {
        // Loaders are not meant to throw; one that does must not take the game down with it.
        Log::Error("Resource could not be read: " + key.path + " (" + file->string() + "): " + e.what());
        return nullptr;
    }
    if (!asset)
    {
        Log::Error("Resource could not be read: " + key.path + " (" + file->string() + ")");
        return nullptr;
    }
    // The key is moved only now because the messages above still read key.path.
    state.cache.emplace(std::move(key), asset);
    return asset;
}

void Resources::UnloadUnusedAssets()
{
    // Repeat while something went: an asset freed now may have been the last owner of another one.
    auto& cache = State().cache;
    for (bool isErased = true; isErased;)
    {
        isErased = false;
        for (auto it = cache.begin(); it != cache.end();)
        {
            // A count of 1 means the cache is the sole owner; raw and weak pointers elsewhere do
            // not keep an asset. If a cached material holds a texture visited before it, the first
            // pass sees count 2 and keeps the texture, then erases the material; the second pass
            // finds count 1 and erases the texture.
            if (it->second.use_count() == 1)
            {
                it = cache.erase(it);
                isErased = true;
            }
            else
                ++it;
        }
    }
}

void Resources::ClearCache()
{
    // Assets still held elsewhere live on, but the next load of the same path creates a second,
    // separate object.
    State().cache.clear();
}

size_t Resources::CachedCount()
{
    return State().cache.size();
}
} // namespace engine
