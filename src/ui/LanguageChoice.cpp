/*
 * Lets the player change the language from a drop-down or from a button that carries its own code.
 * Both paths end in ApplyLanguage, which stores the code, drops the loaded texts and reloads the
 * scene. The drop-down first compares with the stored code, while the button applies its code
 * regardless.
 */
#include "ui/LanguageChoice.h"

#include "data/G.h"
#include "data/L.h"
#include "data/SavedProgress.h"
#include "data/Scenes.h"
#include "engine/core/ComponentReader.h"
#include "engine/core/ComponentRegistry.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/prefs/PreferenceStore.h"
#include "engine/ui/Button.h"
#include "engine/ui/Dropdown.h"

REGISTER_COMPONENT(DropdownControl)
REGISTER_COMPONENT(LanguageSetting)

void ApplyLanguage(const std::string& code)
{
    // The code is stored before the texts are dropped, so the reloaded scene finds the new choice.
    engine::PreferenceStore::SetString(G::LANG, code);
    L::Reset();
    if (engine::Engine::instance) engine::Engine::instance->LoadScene(Scenes::INDEX_SCENE);
}

void DropdownControl::Start()
{
    dropdownItem = GetComponent<engine::Dropdown>();
    if (!dropdownItem)
    {
        engine::Log::Error("DropdownControl on " + gameObject()->name + " has no Dropdown");
        return;
    }
    SetOptions();
    SetDropdownValue();
    dropdownItem->onValueChanged.AddListener([this](int v) { OnValueChange(v); });
}

void DropdownControl::SetOptions()
{
    dropdownItem->ClearOptions();
    // The order matters: SetDropdownValue and OnValueChange both take index 1 as "cn" and anything
    // else as the other language.
    dropdownItem->AddOptions({L::_("LANGUAGE1"), L::_("LANGUAGE2")});
}

void DropdownControl::SetDropdownValue()
{
    std::string code = SavedProgress::GetString(G::LANG, L::DefaultCode());
    dropdownItem->SetValueWithoutNotify(code == "cn" ? 1 : 0);
    dropdownItem->RefreshShownValue();
}

void DropdownControl::OnValueChange(int v)
{
    SetLanguage(v == 1 ? "cn" : "en");
}

void DropdownControl::SetLanguage(const std::string& langCode)
{
    // With nothing stored yet, the default code counts as the current one, so picking it does not
    // reload either.
    if (SavedProgress::GetString(G::LANG, L::DefaultCode()) == langCode) return;
    ApplyLanguage(langCode);
}

void LanguageSetting::Deserialize(engine::ComponentReader& r)
{
    r.Read("languageCode", languageCode);
}

void LanguageSetting::Start()
{
    if (auto* button = GetComponent<engine::Button>()) button->onClick.AddListener([this] { SetLanguage(); });
}

void LanguageSetting::SetLanguage()
{
    ApplyLanguage(languageCode);
}

// Kept for buttons wired with an argument; the component's own code is the one applied.
void LanguageSetting::SetLanguage(const std::string&)
{
    SetLanguage();
}
