#pragma once

#include "data/Enums.h"

#include <optional>
#include <string>
#include <string_view>
#include <vector>

/// Reads and writes of saved progress that must survive bad stored values. A value of another kind than
/// the game writes (a float or a number text where an int is kept), a level below 1 or an unreadable list
/// never stops the game: each read falls back as a player would expect and logs a warning naming the key.
class SavedProgress
{
public:
    SavedProgress() = delete;

    /// The int under key; a float is truncated, a text holding a number is read, anything else gives the
    /// default.
    static int GetInt(std::string_view key, int defaultValue = 0);
    /// The float under key; an int or a text holding a number is converted, anything else gives the default.
    static float GetFloat(std::string_view key, float defaultValue = 0.0f);
    /// The text under key; a number stored there is given as its decimal text.
    static std::string GetString(std::string_view key, std::string_view defaultValue = "");

    /// "GameLevel", at least 1.
    static int GameLevel();

    /// a + b held inside the int range: saved counters may hold anything a damaged save holds, and adding
    /// to them must not wrap.
    static int AddClamped(int a, int b);
    /// Adds delta to the int under key (read as GetInt reads it), held inside the int range, writes it
    /// back and gives it.
    static int Increment(std::string_view key, int defaultValue, int delta = 1);

    /// "GamePreviousGlobalLevel" as level ids, oldest first; entries that are not positive whole numbers
    /// are left out.
    static std::vector<int> PreviousGlobalLevels();
    static void SetPreviousGlobalLevels(const std::vector<int>& ids);

    /// "GamePreviousLevel": the recipe played last, as dessert and recipe id ("2_14").
    struct PreviousLevel
    {
        TargetFood food = TargetFood::Popsicle;
        int levelDataId = 0;
    };
    /// Nothing when the key is empty or malformed (then the replay cannot rebuild the recipe and the
    /// caller chooses the level afresh).
    static std::optional<PreviousLevel> GetPreviousLevel();
    static void SetPreviousLevel(TargetFood food, int levelDataId);

    /// Whether a "Taiyaki_Pot" value selects the standard pan ("", "0" and "0_kaoguo").
    static bool IsDefaultTaiyakiPot(std::string_view value);

    // Login moments ("first_login_time", "login_time"): 100-nanosecond ticks of local date and time since
    // 0001-01-01 00:00, stored as their signed decimal text.
    static long long NowDateTime();
    static std::string DateTimeText(long long ticks);
    static std::optional<long long> ParseDateTime(std::string_view text);
    /// Whole days from one moment to a later one (negative when the later one is earlier), truncated.
    static long long WholeDaysBetween(long long fromTicks, long long toTicks);
};
