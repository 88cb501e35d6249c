#pragma once

#include <optional>
#include <string_view>

/// The analytics services the SDK's analytics channel speaks for; sent by name.
enum class AnalyticsType
{
    adjust = 0,
    appsflyer = 1,
    facebookads = 2,
    firebase = 3
};

const char* AnalyticsTypeName(AnalyticsType type);
/// The type named by a text ("firebase"), nothing for any other text.
std::optional<AnalyticsType> ParseAnalyticsType(std::string_view text);
