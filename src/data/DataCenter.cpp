/*
 * Chooses the data file, reads it through DataManager and publishes the indexed record in gd. An
 * override set before Load wins over the launch option, and the shipped resource is used when both
 * are empty.
 */
#include "data/DataCenter.h"

#include "data/DataManager.h"
#include "engine/core/Log.h"
#include "engine/platform/LaunchOptions.h"

namespace
{
std::filesystem::path& Override()
{
    // Built on first use, so a call during static initialisation still finds a constructed path.
    static std::filesystem::path file;
    return file;
}
} // namespace

bool DataCenter::Load()
{
    std::filesystem::path file = Override();
    if (file.empty()) file = engine::LaunchOptions::gameDataFile;
    std::shared_ptr<GameData> data = file.empty()
                                         ? DataManager::GetInstance().ReadObject<GameData>(GAME_DATA_PATH)
                                         : DataManager::GetInstance().ReadObjectFromFile<GameData>(file);
    isLoaded_ = data != nullptr;
    if (!data)
    {
        engine::Log::Error("The game data could not be read from " +
                           (file.empty() ? std::string(GAME_DATA_PATH) : file.string()) +
                           "; no level can start");
        data = std::make_shared<GameData>();
    }
    // Runs on the empty fallback record too, so gd is indexed either way.
    data->Init();
    // Swapped in last; whoever still holds the previous pointer keeps the old record alive.
    gd = std::move(data);
    return isLoaded_;
}

void DataCenter::SetOverrideFile(const std::filesystem::path& file)
{
    Override() = file;
}

const std::filesystem::path& DataCenter::OverrideFile()
{
    return Override();
}
