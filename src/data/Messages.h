/*
 * Holds the notice texts as compile-time constants in a class that cannot be instantiated; they
 * point to string literals, so no caller frees them.
 */
#pragma once

/// Texts of the one-line notices.
class Messages
{
public:
    Messages() = delete;
    static constexpr const char* NO_ADS = "No ads now, try later :(";
    static constexpr const char* NO_MONEY = "Not enough money :(";
    static constexpr const char* NO_KEYS = "Not enough keys :(";
    static constexpr const char* GOT_EVERYTHING = "You've got everything ;)";
    static constexpr const char* UNLOCK_FIRST = "Need to unlock it first";
    static constexpr const char* LUCKY_DRAW_FIRST = "Unlock it from LUCKY DRAW";
};
