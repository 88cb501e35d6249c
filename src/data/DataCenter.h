#pragma once

#include "data/GameData.h"

#include <filesystem>
#include <memory>

/// Holds the game data of the current level load.
class DataCenter
{
public:
    /// Empty until Load runs; every Load replaces it with a fresh record (empty when the load failed).
    std::shared_ptr<GameData> gd;

    /// Reads "data/game_data" (or the file given instead) and builds the indexes. Returns false, with the
    /// fault logged, when the data is missing or malformed; gd then holds an empty record so that nothing
    /// plays on half-read content.
    bool Load();
    /// Whether the last Load succeeded.
    bool IsLoaded() const { return isLoaded_; }

    /// A data file on disk to read instead of the shipped resource; an empty path goes back to the file the
    /// runner was given (--game-data), or to the resource when it was given none.
    static void SetOverrideFile(const std::filesystem::path& file);
    static const std::filesystem::path& OverrideFile();

    static constexpr const char* GAME_DATA_PATH = "data/game_data";

private:
    bool isLoaded_ = false;
};
