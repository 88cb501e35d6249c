// The game-data reader: any text becomes a record (or a refusal), its indexes and the content checks.
#include "FuzzSupport.h"
#include "data/ContentChecker.h"
#include "data/DataManager.h"
#include "data/GameData.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    fuzz::QuietLog();
    ContentReport report;
    report.source = "fuzz";
    report.isLogging = false;
    std::shared_ptr<GameData> gd = DataManager::Parse<GameData>(fuzz::Text(data, size), report);
    if (!gd) return 0;
    gd->Init();
    ContentChecker::CheckGameData(*gd);
    for (const LevelData& level : gd->levelDatas)
        (void)gd->LevelDict(TargetFood::Popsicle).Get(level.id);
    return 0;
}
