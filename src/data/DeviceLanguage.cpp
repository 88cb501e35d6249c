/*
 * Reduces the first non-empty locale variable to its leading letters in lower case, so
 * "zh_CN.UTF-8" gives "zh".
 */
#include "data/DeviceLanguage.h"

#include <cctype>
#include <cstdlib>
#include <string_view>

std::string DeviceLanguage::Code()
{
    std::string_view locale;
    for (const char* name : {"LC_ALL", "LC_MESSAGES", "LANG"})
    {
        const char* value = std::getenv(name);
        if (value && *value)
        {
            locale = value;
            break;
        }
    }
    if (locale.empty() || locale == "C" || locale == "POSIX" || locale.rfind("C.", 0) == 0) return "en";
    std::string code;
    for (char c : locale)
    {
        // The casts matter because isalpha and tolower are undefined for negative char values
        // other than EOF.
        if (!std::isalpha(static_cast<unsigned char>(c))) break; // "zh_CN.UTF-8", "de@euro"
        code += static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    }
    return code;
}
