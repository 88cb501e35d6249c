#include "sdk/KeloSDKLibrary.h"

#include "engine/platform/DataFolder.h"
#include "engine/platform/SharedLibrary.h"

#include <map>
#include <memory>
#include <vector>

namespace
{
struct LoadedLibrary
{
    std::unique_ptr<engine::SharedLibrary> library;
    std::map<std::string, void*, std::less<>> entries;
};

struct LibraryState
{
    std::filesystem::path folder;
    bool hasFolder = false;
    std::map<std::string, LoadedLibrary, std::less<>> libraries;
    // Libraries of an earlier folder are never closed: their threads may still be calling into the game.
    std::vector<std::unique_ptr<engine::SharedLibrary>> retired;
};

LibraryState& State()
{
    // Never destroyed: the native side may outlive static destruction at exit.
    static LibraryState* state = new LibraryState;
    return *state;
}
} // namespace

std::filesystem::path KeloSDKLibrary::Folder()
{
    LibraryState& s = State();
    return s.hasFolder ? s.folder : engine::DataFolder::Libraries();
}

void KeloSDKLibrary::SetFolder(const std::filesystem::path& folder)
{
    LibraryState& s = State();
    for (auto& [name, loaded] : s.libraries)
        if (loaded.library && loaded.library->isOpen()) s.retired.push_back(std::move(loaded.library));
    s.libraries.clear();
    s.folder = folder;
    s.hasFolder = !folder.empty();
}

void* KeloSDKLibrary::Resolve(std::string_view libraryName, std::string_view entryName, std::string& whyNot)
{
    LibraryState& s = State();
    auto it = s.libraries.find(libraryName);
    if (it == s.libraries.end()) it = s.libraries.emplace(std::string(libraryName), LoadedLibrary{}).first;
    LoadedLibrary& loaded = it->second;
    if (!loaded.library || !loaded.library->isOpen())
    {
        // A library that was missing is looked for again at the next call: it may have been installed since.
        std::filesystem::path folder = Folder();
        if (folder.empty())
        {
            whyNot = "cannot tell the game's library folder";
            return nullptr;
        }
        loaded.library = std::make_unique<engine::SharedLibrary>();
        if (!loaded.library->Open(folder / engine::SharedLibrary::FileName(libraryName)))
        {
            whyNot = loaded.library->error();
            return nullptr;
        }
        loaded.entries.clear();
    }
    auto entry = loaded.entries.find(entryName);
    if (entry != loaded.entries.end()) return entry->second;
    void* address = loaded.library->Symbol(entryName, &whyNot);
    if (address) loaded.entries.emplace(std::string(entryName), address);
    return address;
}
