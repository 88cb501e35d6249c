#pragma once

#include <string>

/// One log line of the native SDK waiting for the frame pump.
struct NativeLogCache
{
    int iLogLevel = 0;
    std::string sLogValue;
};
