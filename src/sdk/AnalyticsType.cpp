/*
 * Converts analytics services to their names and back. Parsing compares against AnalyticsTypeName,
 * so a new service needs both a case in the switch and an entry in the parse list.
 */
#include "sdk/AnalyticsType.h"

const char* AnalyticsTypeName(AnalyticsType type)
{
    switch (type)
    {
    case AnalyticsType::adjust:
        return "adjust";
    case AnalyticsType::appsflyer:
        return "appsflyer";
    case AnalyticsType::facebookads:
        return "facebookads";
    case AnalyticsType::firebase:
        return "firebase";
    }
    // Reached only by a value outside the enum, such as a cast integer.
    return "";
}

std::optional<AnalyticsType> ParseAnalyticsType(std::string_view text)
{
    for (AnalyticsType t : {AnalyticsType::adjust, AnalyticsType::appsflyer, AnalyticsType::facebookads,
                            AnalyticsType::firebase})
        if (text == AnalyticsTypeName(t)) return t;
    return std::nullopt;
}
