#pragma once

#include "engine/core/Log.h"

#include <exception>
#include <string>
#include <string_view>

/// Runs one native-bridge step so that no failure reaches the game: body returns an empty text on success
/// or the failure's text, and anything it throws counts as a failure too. A failure is logged as the
/// warning "<bridge>, <entry>, Exception: <text>". Returns whether the step succeeded.
template <class Body> bool NativeGuard(std::string_view bridge, std::string_view entry, Body&& body)
{
    std::string failure;
    try
    {
        failure = body();
    }
    catch (const std::exception& e)
    {
        failure = e.what();
        if (failure.empty()) failure = "unknown failure";
    }
    catch (...)
    {
        failure = "unknown failure";
    }
    if (failure.empty()) return true;
    engine::Log::Warning(std::string(bridge) + ", " + std::string(entry) + ", Exception: " + failure);
    return false;
}
