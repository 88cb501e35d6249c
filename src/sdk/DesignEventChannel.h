#pragma once

#include "sdk/DesignValue.h"

#include <string>
#include <utility>
#include <vector>

/// Where assembled design events go: kept for this run in order (the headless dump's "designEvents").
class DesignEventChannel
{
public:
    struct Event
    {
        std::string name;
        /// Parameters by name, in the order first given.
        std::vector<std::pair<std::string, DesignValue>> params;
    };

    DesignEventChannel() = delete;
    static void Send(Event event);
    static const std::vector<Event>& Events();
    static void Clear();
};
