/*
 * Turns text keys into display texts through one in-memory table, filled on the first lookup from
 * the JSON file of the current language. A saved language choice wins over the device's. Changing
 * language takes a Reset, after which the next lookup reads the new file.
 */
#include "data/L.h"

#include "data/DeviceLanguage.h"
#include "data/G.h"
#include "data/SavedProgress.h"
#include "engine/core/Log.h"
#include "engine/json/Json.h"
#include "engine/resources/Resources.h"

std::string L::DefaultCode()
{
    // Every device language other than English gets "cn".
    return DeviceLanguage::IsEnglish() ? "en" : "cn";
}

std::string L::LanguageCode()
{
    return SavedProgress::GetString(G::LANG, DefaultCode());
}

std::string L::FilePath()
{
    return "data/languages/" + LanguageCode();
}

void L::Reset()
{
    locale.clear();
}

void L::SetLocale(const std::string& filePath)
{
    std::shared_ptr<engine::TextAsset> asset = engine::Resources::TryLoad<engine::TextAsset>(filePath);
    if (!asset)
    {
        engine::Log::Error(filePath + "does not exist!");
        return;
    }
    std::optional<engine::Json> json = engine::ParseJson(asset->text, filePath);
    if (!json) return; // the parser has logged where the text is broken
    if (!json->is_object())
    {
        engine::Log::Error(filePath + ": a language file must be one JSON object of texts, found " +
                           engine::JsonTypeName(*json));
        return;
    }
    std::unordered_map<std::string, std::string> texts;
    for (auto it = json->begin(); it != json->end(); ++it)
    {
        if (it->is_string())
            texts[it.key()] = it->get<std::string>();
        else
            engine::Log::Error(filePath + ": the text of \"" + it.key() + "\" is " +
                               engine::JsonTypeName(*it) + ", not a string");
    }
    // Replaced only once the whole file is read, so the early returns above leave the former texts
    // in place.
    locale = std::move(texts);
}

std::string L::_(std::string_view k)
{
    if (locale.empty()) SetLocale(FilePath());
    std::string key;
    key.reserve(k.size());
    for (char c : k)
    {
        // A real line break becomes a backslash and an n, so a three-character key with a break in
        // the middle is looked up as four.
        if (c == '\n')
            key += "\\n";
        else
            key += c;
    }
    auto it = locale.find(key);
    // An empty text counts as missing; the caller then gets k itself, line breaks intact.
    if (it != locale.end() && !it->second.empty()) return it->second;
    return std::string(k);
}
