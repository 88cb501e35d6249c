// The save database file: whatever its bytes, the store opens (moving a damaged file aside), reads, writes
// and closes.
#include "FuzzSupport.h"
#include "engine/prefs/PreferenceStore.h"

#include <cstdlib>
#include <fstream>

using engine::PreferenceStore;
namespace fs = std::filesystem;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    fuzz::QuietLog();
    const fs::path dir = fuzz::Scratch() / "save";
    std::error_code ec;
    fs::remove_all(dir, ec);
    fs::create_directories(dir);
    std::ofstream(dir / "prefs.sqlite3", std::ios::binary)
        .write(reinterpret_cast<const char*>(data), static_cast<std::streamsize>(size));
    if (!PreferenceStore::Open(dir)) __builtin_trap(); // a damaged save must never lock the player out
    for (const auto& [key, value] : PreferenceStore::All())
        (void)PreferenceStore::GetRaw(key);
    int level = PreferenceStore::GetInt("GameLevel", 1);
    PreferenceStore::SetInt("GameLevel", level == 2147483647 ? level : level + 1);
    if (PreferenceStore::GetInt("GameLevel", 1) != (level == 2147483647 ? level : level + 1))
        __builtin_trap();
    PreferenceStore::Close();
    return 0;
}

// Asked by scripts/fuzz (SWEET_SAVE_SEED=FILE), writes a save as the game leaves it, for the seed corpus.
extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    const char* seed = std::getenv("SWEET_SAVE_SEED");
    if (!seed || fs::exists(seed)) return 0;
    fuzz::QuietLog();
    const fs::path dir = fuzz::Scratch() / "seed";
    fs::create_directories(dir);
    if (!PreferenceStore::Open(dir)) return 0;
    PreferenceStore::SetInt("GameLevel", 12);
    PreferenceStore::SetInt("GameCoin", 340);
    PreferenceStore::SetFloat("UpgradeOnlineTime", 95.5f);
    PreferenceStore::SetString("GamePreviousGlobalLevel", "3,7,12");
    PreferenceStore::SetString("IsUnlock", "1,1,0,0,");
    PreferenceStore::SetString("Language", "en");
    PreferenceStore::Close();
    std::error_code ec;
    fs::copy_file(dir / "prefs.sqlite3", seed, ec);
    return 0;
}
