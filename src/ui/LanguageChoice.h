#pragma once

#include "engine/core/Component.h"

#include <string>

namespace engine
{
class Dropdown;
}

/// Stores a language code, forgets the loaded texts and reloads the level scene so every screen is
/// rebuilt in that language.
void ApplyLanguage(const std::string& code);

/// The language drop-down of the settings panel: option 0 English, option 1 Chinese.
class DropdownControl : public engine::Component
{
public:
    engine::Dropdown* dropdownItem = nullptr;

    void Start() override;
    void SetOptions();
    /// Shows the stored language without telling the listeners, so opening the panel never reloads.
    void SetDropdownValue();
    void OnValueChange(int v);
    /// Does nothing when code is already the stored one.
    void SetLanguage(const std::string& langCode);
};

/// A button that switches to its own language, even the one already stored.
class LanguageSetting : public engine::Component
{
public:
    std::string languageCode = "en";

    void Deserialize(engine::ComponentReader& reader) override;
    void Start() override;
    void SetLanguage();
    void SetLanguage(const std::string& langCode);
};
