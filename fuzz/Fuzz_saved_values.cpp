// Every parser of a saved value: the input is stored under the keys the game reads (as text, and as the
// int and float its first bytes make), then read back the way the game reads them.
#include "FuzzSupport.h"
#include "data/DataCenter.h"
#include "data/G.h"
#include "data/NumberText.h"
#include "data/SavedProgress.h"
#include "engine/prefs/PreferenceStore.h"
#include "ui/UnlockManage.h"

#include <cstring>

using engine::PreferenceStore;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    fuzz::QuietLog();
    static const bool once = []
    {
        fuzz::UseShippedResources();
        PreferenceStore::OpenInMemory();
        G::dc.Load();
        return true;
    }();
    (void)once;
    PreferenceStore::DeleteAll();
    std::string text(fuzz::Text(data, size));
    int asInt = 0;
    float asFloat = 0;
    std::memcpy(&asInt, data, std::min(size, sizeof asInt));
    std::memcpy(&asFloat, data, std::min(size, sizeof asFloat));

    for (const char* key : {G::GAME_PREVIOUS_GLOBAL_LEVEL, G::GAME_PREVIOUS_LEVEL, G::UNLOCK_IS,
                            G::FIRST_LOGIN_TIME, G::TAIYAKI_POT, G::GAME_CUR_TASTE})
        PreferenceStore::SetString(key, text);
    // Numbers kept as text, and numbers of the other kind, are read back as numbers.
    PreferenceStore::SetString(G::GAME_LEVEL, text);
    PreferenceStore::SetFloat(G::GAME_COIN, asFloat);
    PreferenceStore::SetInt(G::UPGRADE_ONLINE_TIME, asInt);
    PreferenceStore::SetInt(G::SCENE_UPGRADE, asInt);

    (void)SavedProgress::GameLevel();
    (void)SavedProgress::GetInt(G::GAME_COIN, 0);
    (void)SavedProgress::GetFloat(G::UPGRADE_ONLINE_TIME, 0);
    (void)SavedProgress::GetString(G::SCENE_UPGRADE);
    std::vector<int> ids = SavedProgress::PreviousGlobalLevels();
    SavedProgress::SetPreviousGlobalLevels(ids);
    (void)SavedProgress::GetPreviousLevel();
    (void)SavedProgress::IsDefaultTaiyakiPot(text);
    if (std::optional<long long> t = SavedProgress::ParseDateTime(text))
        (void)SavedProgress::WholeDaysBetween(*t, SavedProgress::NowDateTime());
    (void)NumberText::ParseInt(text);
    (void)NumberText::ParseInt64(text);
    (void)NumberText::ParseFloat(text);

    UnlockManage unlocks;
    unlocks.UnlockInit();
    unlocks.RenewUnlockData();
    return 0;
}
