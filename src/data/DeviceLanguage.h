#pragma once

#include <string>

/// The language of the device, from the environment as the C library reads it: the first set of LC_ALL,
/// LC_MESSAGES and LANG.
class DeviceLanguage
{
public:
    DeviceLanguage() = delete;

    /// The language part of the locale, lower case ("en" for "en_US.UTF-8"); "C" and "POSIX", whose
    /// messages are English, and an environment without a locale give "en".
    static std::string Code();
    static bool IsEnglish() { return Code() == "en"; }
};
