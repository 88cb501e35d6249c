#pragma once

#include <filesystem>
#include <string>
#include <string_view>

/// Finds the publisher's native library by name in the game's library folder (the executable's own
/// folder, never the working directory), loads it on first use and resolves entry points by name, once
/// each. Main thread only.
class KeloSDKLibrary
{
public:
    KeloSDKLibrary() = delete;

    /// The entry point, or nullptr with the reason (library or entry point missing) in whyNot.
    static void* Resolve(std::string_view libraryName, std::string_view entryName, std::string& whyNot);
    template <class Fn>
    static Fn Entry(std::string_view libraryName, std::string_view entryName, std::string& whyNot)
    {
        return reinterpret_cast<Fn>(Resolve(libraryName, entryName, whyNot));
    }

    /// The folder libraries are looked for in.
    static std::filesystem::path Folder();
    /// Looks in another folder from now on (tests; an empty path goes back to the executable's folder).
    /// Libraries already loaded stay loaded.
    static void SetFolder(const std::filesystem::path& folder);
};
