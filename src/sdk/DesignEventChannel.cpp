/*
 * Collects sent events in one list in memory and offers that list to the dump as a JSON array.
 * Nothing is removed until Clear.
 */
#include "sdk/DesignEventChannel.h"

#include "engine/platform/Dump.h"

namespace
{
// A function-local static is built on first use, so it is ready even for a call made during static
// initialisation.
std::vector<DesignEventChannel::Event>& Store()
{
    static std::vector<DesignEventChannel::Event> events;
    return events;
}

// The variable exists only so that its initialiser registers the dump section at start-up.
[[maybe_unused]] const bool designEventsDump =
    engine::Dump::Register("designEvents",
                           []
                           {
                               nlohmann::json out = nlohmann::json::array();
                               for (const DesignEventChannel::Event& e : Store())
                               {
                                   // A JSON object holds each name once and sorts its keys: b=1,
                                   // a=2, b=3 comes out as a=2, b=3.
                                   nlohmann::json params = nlohmann::json::object();
                                   for (const auto& [name, value] : e.params)
                                       params[name] = value.ToJson();
                                   out.push_back({{"name", e.name}, {"params", params}});
                               }
                               return out;
                           });
} // namespace

void DesignEventChannel::Send(Event event)
{
    Store().push_back(std::move(event));
}

const std::vector<DesignEventChannel::Event>& DesignEventChannel::Events()
{
    return Store();
}

void DesignEventChannel::Clear()
{
    Store().clear();
}
