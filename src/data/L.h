#pragma once

#include <string>
#include <string_view>
#include <unordered_map>

/// Look-up of every visible text in the current language.
class L
{
public:
    L() = delete;

    /// The language of a fresh install: "en" on an English device, "cn" on any other (as the boot stores it).
    static std::string DefaultCode();
    /// The stored language code ("Language"), the default code when none is stored yet.
    static std::string LanguageCode();
    /// The text resource of the current language: "data/languages/" + code.
    static std::string FilePath();
    /// Forgets the loaded texts; the next look-up loads the current language.
    static void Reset();
    /// Loads the text resource at filePath as the current texts. A missing resource logs the path followed
    /// by "does not exist!" and keeps the texts as they were; so does a text that is not a JSON object.
    static void SetLocale(const std::string& filePath);
    /// The text for key k, or k itself when the language has none. A line break in k is looked up as the
    /// two characters backslash and n.
    static std::string _(std::string_view k);

    /// The loaded texts (empty until the first look-up).
    static const std::unordered_map<std::string, std::string>& Locale() { return locale; }

private:
    static inline std::unordered_map<std::string, std::string> locale;
};
