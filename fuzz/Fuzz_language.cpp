// A language file: read through the text look-up as the game reads "data/languages/<code>".
#include "FuzzSupport.h"
#include "data/L.h"

#include <fstream>

// Each input overwrites the same file in the process's scratch folder, which is then loaded as a
// locale and asked for several keys.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    fuzz::QuietLog();
    static const bool once = []
    {
        std::filesystem::create_directories(fuzz::Scratch() / "lang");
        engine::Resources::SetSearchPaths({fuzz::Scratch()});
        return true;
    }();
    (void)once;
    // The temporary stream closes at the end of this statement, so the bytes are on file before
    // SetLocale.
    std::ofstream(fuzz::Scratch() / "lang" / "xx.json", std::ios::binary | std::ios::trunc)
        .write(reinterpret_cast<const char*>(data), static_cast<std::streamsize>(size));
    engine::Resources::ClearCache();
    L::SetLocale("lang/xx");
    for (const char* key : {"FONT", "LEVEL", "No ads now, try later :(", "line\none", ""})
        (void)L::_(key);
    return 0;
}
