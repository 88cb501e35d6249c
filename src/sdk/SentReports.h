#pragma once

#include <string>
#include <string_view>
#include <vector>

/// The data reports of this run as the bridge handed them to the native library, in order (the headless
/// dump's "reports").
class SentReports
{
public:
    struct Report
    {
        std::string event;
        std::string json;
    };

    SentReports() = delete;
    static void Add(std::string_view event, std::string_view json);
    static const std::vector<Report>& All();
    static void Clear();
};
