#pragma once

#include "engine/core/Log.h"
#include "engine/prefs/PreferenceStore.h"
#include "engine/resources/Resources.h"
#include "support/RunGame.h"

#include <filesystem>
#include <string>
#include <vector>

namespace datatest
{
/// Points the resource search at a scratch folder for one test, with an empty in-memory save and a clean
/// log; puts everything back afterwards.
class ScratchResources
{
public:
    ScratchResources()
    {
        savedPaths_ = engine::Resources::SearchPaths();
        engine::Resources::SetSearchPaths({dir.path});
        engine::Resources::ClearCache();
        engine::PreferenceStore::OpenInMemory();
        engine::Log::SetEcho(false);
        engine::Log::Clear();
    }
    ~ScratchResources()
    {
        engine::Resources::SetSearchPaths(savedPaths_);
        engine::Resources::ClearCache();
        engine::Log::SetEcho(true);
    }
    ScratchResources(const ScratchResources&) = delete;
    ScratchResources& operator=(const ScratchResources&) = delete;

    /// Writes a resource ("data/game_data.json").
    void Write(const std::string& relativePath, const std::string& text) const
    {
        std::filesystem::create_directories((dir.path / relativePath).parent_path());
        dir.Write(relativePath, text);
    }

    sweet::test::TempDir dir;

private:
    std::vector<std::filesystem::path> savedPaths_;
};

inline std::filesystem::path ShippedResources()
{
    return std::filesystem::path(SWEET_SOURCE_DIR) / "resources";
}
} // namespace datatest
