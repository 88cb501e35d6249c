/*
 * Reads progress values from PreferenceStore and copes with bad ones: the typed getters convert
 * what they can, log a warning and otherwise give the default. The level, list and counter helpers
 * build on those getters, so a value is first converted there and then held to its own rules. The
 * getters do not write a repair back, so the warning returns on later reads until a new value is
 * stored. The login-moment helpers turn the local clock into ticks and compare two such counts in
 * whole days.
 */
#include "data/SavedProgress.h"

#include "data/G.h"
#include "data/NumberText.h"
#include "engine/core/Log.h"
#include "engine/platform/WallClock.h"
#include "engine/prefs/PreferenceStore.h"

#include <algorithm>
#include <chrono>
#include <cmath>
#include <ctime>
#include <limits>

namespace
{
using engine::PreferenceStore;

void WarnFallback(std::string_view key, const std::string& found, const std::string& used)
{
    engine::Log::Warning("Saved value \"" + std::string(key) + "\" holds " + found + "; using " + used);
}

std::string Quoted(const std::string& text)
{
    return "the text \"" + text + "\"";
}

constexpr long long TicksPerSecond = 10'000'000LL;
constexpr long long TicksPerDay = 86'400LL * TicksPerSecond;

/// Days from 0001-01-01 to the given civil date (proleptic Gregorian).
long long DaysFromYearOne(long long year, unsigned month, unsigned day)
{
    // Days from 1970-01-01, then shifted to year one.
    year -= month <= 2;
    // Years are counted from March here, so the leap day falls at the end and January and February
    // belong to the year before. An era is 400 years, or 146097 days; subtracting 399 makes the
    // division round down for negative years.
    long long era = (year >= 0 ? year : year - 399) / 400;
    unsigned yoe = static_cast<unsigned>(year - era * 400);
    // Day of the March-based year, from 0: 1 March gives 0 and 1 January gives 306.
    unsigned doy = (153 * (month > 2 ? month - 3 : month + 9) + 2) / 5 + day - 1;
    unsigned doe = yoe * 365 + yoe / 4 - yoe / 100 + doy;
    // For 1970-01-01 the shifted year is 1969, so era is 4, yoe 369, doy 306 and doe 135080;
    // 584388 + 135080 - 719468 is 0.
    long long fromEpoch = era * 146097 + static_cast<long long>(doe) - 719468;
    return fromEpoch + 719162; // 0001-01-01 is 719162 days before 1970-01-01
}
} // namespace

int SavedProgress::GetInt(std::string_view key, int defaultValue)
{
    std::optional<PreferenceStore::Value> raw = PreferenceStore::GetRaw(key);
    if (!raw) return defaultValue;
    if (const int* i = std::get_if<int>(&*raw)) return *i;
    if (const float* f = std::get_if<float>(&*raw))
    {
        // Casting a float outside the int range is undefined, so the range is tested first. The
        // bound is the largest float below 2^31. The cast drops the fraction: 3.9 gives 3 and -3.9
        // gives -3.
        if (std::isfinite(*f) && std::fabs(*f) < 2147483520.0f)
        {
            int value = static_cast<int>(*f);
            WarnFallback(key, "the float " + NumberText::Format(*f), std::to_string(value));
            return value;
        }
        WarnFallback(key, "the float " + NumberText::Format(*f),
                     "the default " + std::to_string(defaultValue));
        return defaultValue;
    }
    // Int and float have returned by now, which leaves text as the kind to read.
    const std::string& text = std::get<std::string>(*raw);
    if (std::optional<int> value = NumberText::ParseInt(text))
    {
        WarnFallback(key, Quoted(text), std::to_string(*value));
        return *value;
    }
    WarnFallback(key, Quoted(text), "the default " + std::to_string(defaultValue));
    return defaultValue;
}

float SavedProgress::GetFloat(std::string_view key, float defaultValue)
{
    std::optional<PreferenceStore::Value> raw = PreferenceStore::GetRaw(key);
    if (!raw) return defaultValue;
    if (const float* f = std::get_if<float>(&*raw))
    {
        // An infinity or NaN would spread through later arithmetic, so it counts as damage even
        // though the kind is right.
        if (std::isfinite(*f)) return *f;
        WarnFallback(key, "a float that is not a number", "the default " + NumberText::Format(defaultValue));
        return defaultValue;
    }
    // Large ints lose precision here: above 16777216 a float cannot hold every whole number.
    if (const int* i = std::get_if<int>(&*raw))
    {
        WarnFallback(key, "the int " + std::to_string(*i), NumberText::Format(static_cast<float>(*i)));
        return static_cast<float>(*i);
    }
    const std::string& text = std::get<std::string>(*raw);
    if (std::optional<float> value = NumberText::ParseFloat(text))
    {
        WarnFallback(key, Quoted(text), NumberText::Format(*value));
        return *value;
    }
    WarnFallback(key, Quoted(text), "the default " + NumberText::Format(defaultValue));
    return defaultValue;
}

std::string SavedProgress::GetString(std::string_view key, std::string_view defaultValue)
{
    std::optional<PreferenceStore::Value> raw = PreferenceStore::GetRaw(key);
    if (!raw) return std::string(defaultValue);
    if (const std::string* s = std::get_if<std::string>(&*raw)) return *s;
    std::string text = std::holds_alternative<int>(*raw) ? std::to_string(std::get<int>(*raw))
                                                         : NumberText::Format(std::get<float>(*raw));
    WarnFallback(key, "the number " + text, Quoted(text));
    return text;
}

int SavedProgress::GameLevel()
{
    int level = GetInt(G::GAME_LEVEL, 1);
    if (level >= 1) return level;
    WarnFallback(G::GAME_LEVEL, "the level " + std::to_string(level), "level 1");
    return 1;
}

int SavedProgress::AddClamped(int a, int b)
{
    // The sum is formed in 64 bits because int overflow is undefined; the largest int plus 1 is
    // then clamped back to the largest int.
    long long sum = static_cast<long long>(a) + b;
    return static_cast<int>(
        std::clamp<long long>(sum, std::numeric_limits<int>::min(), std::numeric_limits<int>::max()));
}

int SavedProgress::Increment(std::string_view key, int defaultValue, int delta)
{
    // With nothing stored, the count starts from defaultValue: default 1 and delta 1 store and
    // return 2.
    int value = AddClamped(GetInt(key, defaultValue), delta);
    PreferenceStore::SetInt(key, value);
    return value;
}

std::vector<int> SavedProgress::PreviousGlobalLevels()
{
    std::string text = GetString(G::GAME_PREVIOUS_GLOBAL_LEVEL);
    std::vector<int> ids;
    if (text.empty()) return ids;
    bool isDamaged = false;
    for (std::string_view piece : NumberText::Split(text, ','))
    {
        std::optional<int> id = NumberText::ParseInt(piece);
        // A bad entry is dropped without losing its neighbours: "2,x,5" gives 2 and 5, in their
        // stored order, with one warning for the whole list.
        if (id && *id >= 1)
            ids.push_back(*id);
        else
            isDamaged = true;
    }
    if (isDamaged)
    {
        // Rebuilt for the warning text only; the saved history is left as it was.
        std::string kept;
        for (size_t i = 0; i < ids.size(); ++i)
        {
            if (i) kept += ',';
            kept += std::to_string(ids[i]);
        }
        WarnFallback(G::GAME_PREVIOUS_GLOBAL_LEVEL, Quoted(text),
                     ids.empty() ? std::string("an empty history") : "the level ids " + kept);
    }
    return ids;
}

// Writes the comma-separated form that PreviousGlobalLevels reads. An empty list is stored as
// empty text, which reads back as no history and without a warning.
void SavedProgress::SetPreviousGlobalLevels(const std::vector<int>& ids)
{
    std::string text;
    for (size_t i = 0; i < ids.size(); ++i)
    {
        if (i) text += ',';
        text += std::to_string(ids[i]);
    }
    PreferenceStore::SetString(G::GAME_PREVIOUS_GLOBAL_LEVEL, text);
}

std::optional<SavedProgress::PreviousLevel> SavedProgress::GetPreviousLevel()
{
    std::string text = GetString(G::GAME_PREVIOUS_LEVEL);
    if (text.empty()) return std::nullopt;
    std::vector<std::string_view> pieces = NumberText::Split(text, '_');
    if (pieces.size() == 2)
    {
        std::optional<int> food = NumberText::ParseInt(pieces[0]);
        std::optional<int> id = NumberText::ParseInt(pieces[1]);
        // The food number must pass IsTargetFood before the cast, so that callers do not receive
        // an enum value outside the known desserts. "2_14" splits into food 2 and recipe id 14.
        if (food && id && IsTargetFood(*food) && *id >= 1)
            return PreviousLevel{static_cast<TargetFood>(*food), *id};
    }
    WarnFallback(G::GAME_PREVIOUS_LEVEL, Quoted(text), "no previous recipe");
    return std::nullopt;
}

void SavedProgress::SetPreviousLevel(TargetFood food, int levelDataId)
{
    PreferenceStore::SetString(G::GAME_PREVIOUS_LEVEL,
                               std::to_string(static_cast<int>(food)) + "_" + std::to_string(levelDataId));
}

// Compares whole texts, whereas PotNumber::SelectedPan looks at the first character only.
bool SavedProgress::IsDefaultTaiyakiPot(std::string_view value)
{
    return value.empty() || value == "0" || value == "0_kaoguo";
}

long long SavedProgress::NowDateTime()
{
    // The runner may pin the clock so that runs recording login times repeat exactly.
    auto now = engine::WallClock::Now();
    std::time_t seconds = std::chrono::system_clock::to_time_t(now);
    std::tm local{};
    // Local time is used, so a change of time zone or daylight saving shifts the ticks.
    // localtime_r fills the caller's own struct instead of a shared buffer.
    localtime_r(&seconds, &local);
    // tm_year counts from 1900 and tm_mon from 0, hence the two offsets.
    long long days = DaysFromYearOne(local.tm_year + 1900LL, static_cast<unsigned>(local.tm_mon + 1),
                                     static_cast<unsigned>(local.tm_mday));
    long long secondOfDay = local.tm_hour * 3600LL + local.tm_min * 60LL + local.tm_sec;
    auto sinceSecond = now - std::chrono::system_clock::from_time_t(seconds);
    long long subTicks = std::chrono::duration_cast<std::chrono::nanoseconds>(sinceSecond).count() / 100;
    // to_time_t may round or truncate, so the remainder can fall outside one second; the fraction
    // is then dropped rather than allowed to disturb the seconds.
    if (subTicks < 0 || subTicks >= TicksPerSecond) subTicks = 0;
    return days * TicksPerDay + secondOfDay * TicksPerSecond + subTicks;
}

std::string SavedProgress::DateTimeText(long long ticks)
{
    return std::to_string(ticks);
}

std::optional<long long> SavedProgress::ParseDateTime(std::string_view text)
{
    std::optional<long long> ticks = NumberText::ParseInt64(text);
    if (!ticks) engine::Log::Warning("Saved login moment \"" + std::string(text) + "\" is not a date-time");
    return ticks;
}

// Counts full 24-hour spans, not calendar dates: 36 hours give 1, 36 hours backwards give -1, and
// ten minutes across midnight give 0.
long long SavedProgress::WholeDaysBetween(long long fromTicks, long long toTicks)
{
    // Differences of stored values may overflow only for texts no clock wrote; clamp rather than wrap.
    long double days =
        (static_cast<long double>(toTicks) - static_cast<long double>(fromTicks)) / TicksPerDay;
    // The bounds are those of int although the result is 64-bit, so a caller can narrow it without
    // loss.
    if (days > static_cast<long double>(std::numeric_limits<int>::max()))
        return std::numeric_limits<int>::max();
    if (days < static_cast<long double>(std::numeric_limits<int>::min()))
        return std::numeric_limits<int>::min();
    return static_cast<long long>(days); // truncates toward zero, as whole days of a time span do
}
