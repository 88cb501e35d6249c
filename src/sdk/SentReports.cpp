/*
 * Keeps the reports in one in-memory list that grows until Clear and that the dump reads when it
 * is asked for.
 */
#include "sdk/SentReports.h"

#include "engine/platform/Dump.h"

namespace
{
// Built on first use, so it exists even if static initialisation elsewhere reaches it first.
std::vector<SentReports::Report>& Reports()
{
    static std::vector<SentReports::Report> reports;
    return reports;
}

[[maybe_unused]] const bool reportsDump =
    engine::Dump::Register("reports",
                           []
                           {
                               nlohmann::json out = nlohmann::json::array();
                               // The json member goes out as a string value, so the dump shows it
                               // escaped, not as a nested object.
                               for (const SentReports::Report& r : Reports())
                                   out.push_back({{"event", r.event}, {"json", r.json}});
                               return out;
                           });
} // namespace

void SentReports::Add(std::string_view event, std::string_view json)
{
    Reports().push_back({std::string(event), std::string(json)});
}

const std::vector<SentReports::Report>& SentReports::All()
{
    return Reports();
}

void SentReports::Clear()
{
    Reports().clear();
}
