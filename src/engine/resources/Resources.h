#pragma once

#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <typeindex>
#include <unordered_map>
#include <vector>

namespace engine
{
/// A text resource (JSON, language files, scenes, templates).
struct TextAsset
{
    std::string path; // resource path, without extension
    std::filesystem::path file;
    std::string text;
};

/// Loads content by resource path without extension ("ModelPrefab/Model5", "data/game_data") from the
/// search folders (authored resources first, then the generated asset folder). Loaded assets are cached
/// by path and type and kept until UnloadUnusedAssets finds no other owner. A missing resource returns
/// nothing and logs one error naming the path.
class Resources
{
public:
    using Loader =
        std::function<std::shared_ptr<void>(const std::filesystem::path& file, std::string_view path)>;

    /// Folders tried in order (by default the source resource folder, then the generated asset folder).
    static void SetSearchPaths(std::vector<std::filesystem::path> folders);
    static const std::vector<std::filesystem::path>& SearchPaths();

    /// The file behind a resource path with one of the extensions (".json"), or nothing. A path that would
    /// leave the search folders (absolute, or with a ".." part) is refused with a logged error.
    static std::optional<std::filesystem::path> Find(std::string_view path,
                                                     const std::vector<std::string>& extensions);
    /// Whether a resource of type T exists at path, without logging.
    template <class T> static bool Exists(std::string_view path)
    {
        auto it = Loaders().find(typeid(T));
        return it != Loaders().end() && FindFile(path, it->second.extensions, false).has_value();
    }

    /// Registers how resources of type T are read (extensions tried in order).
    template <class T>
    static void
    RegisterLoader(std::vector<std::string> extensions,
                   std::function<std::shared_ptr<T>(const std::filesystem::path&, std::string_view)> load)
    {
        Loaders()[typeid(T)] = {std::move(extensions),
                                [load](const std::filesystem::path& f,
                                       std::string_view p) -> std::shared_ptr<void> { return load(f, p); }};
    }

    /// Loads (or returns the cached) resource; nullptr and a logged error when it is missing or unreadable.
    template <class T> static std::shared_ptr<T> Load(std::string_view path)
    {
        return std::static_pointer_cast<T>(LoadUntyped(typeid(T), path, true));
    }
    /// As Load, but a missing resource is not an error (for optional content).
    template <class T> static std::shared_ptr<T> TryLoad(std::string_view path)
    {
        return std::static_pointer_cast<T>(LoadUntyped(typeid(T), path, false));
    }

    /// Forgets cached assets that nothing else holds (entries whose only owner is the cache).
    static void UnloadUnusedAssets();
    static void ClearCache();
    static size_t CachedCount();

private:
    struct LoaderEntry
    {
        std::vector<std::string> extensions;
        Loader load;
    };
    static std::unordered_map<std::type_index, LoaderEntry>& Loaders();
    static std::shared_ptr<void> LoadUntyped(std::type_index type, std::string_view path, bool logMissing);
    static std::optional<std::filesystem::path>
    FindFile(std::string_view path, const std::vector<std::string>& extensions, bool logRejected);
};
} // namespace engine
