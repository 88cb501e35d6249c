// The settings panel behind the HUD's gear: the sound and vibration switches with their pictures, and the
// language drop-down and buttons that store a code and reload the level scene.
#include "HudFixture.h"
#include "audio/AudioManager.h"
#include "data/L.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/Prefab.h"
#include "engine/ui/Button.h"
#include "engine/ui/Dropdown.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "ui/LanguageChoice.h"
#include "ui/SettingPanel.h"

#include <algorithm>
#include <optional>

using engine::GameObject;
using engine::PreferenceStore;
using hudtest::HudScene;

namespace
{
// Works the settings panel through its own buttons. A test writes its preferences first, then Open
// loads level 1, waits for the HUD and presses the gear, and Click presses further buttons by
// object name. Results are read back from the preferences, the pictures and the audio sources.
// Mark leaves an object in the loaded scene, and Reloaded later reports whether a reload has taken
// it away.
class Settings : public HudScene
{
protected:
    void Open()
    {
        L::Reset();
        LoadAt(1);
        // The sound manager comes with the boot scene, which a level test skips.
        if (!AudioManager::instance) engine::Prefab::Instantiate("AudioPrefab/SoundManager");
        Seconds(4.2f); // the HUD comes up once the guest has walked in
        panel = hud()->gameObject()->GetComponentInChildren<SettingPanel>(true);
        ASSERT_NE(panel, nullptr);
        Click("TapPanel/SettingBtn");
        ASSERT_TRUE(panel->SettingPanelObj->activeInHierarchy());
        Frames(1);
    }
    GameObject* Object(const std::string& path) const
    {
        // Only the part after the last slash is searched for, so "TapPanel/SettingBtn" looks up
        // "SettingBtn". Without a slash rfind returns npos, and adding 1 wraps it to 0, which
        // keeps the whole of a name such as "OkBtn". The search starts at the HUD's parent, so it
        // also reaches the HUD's siblings.
        engine::Transform* t = hud()->transform()->parent()->FindDeep(path.substr(path.rfind('/') + 1));
        return t ? t->gameObject() : nullptr;
    }
    void Click(const std::string& path)
    {
        GameObject* go = Object(path);
        // A missing object fails the test and leaves Click before the pointer is used, but the
        // calling test carries on with its next statement.
        ASSERT_NE(go, nullptr) << path;
        go->GetComponent<engine::Button>()->onClick.Invoke();
    }
    /// An object of this load; a reload of the scene takes it away.
    static void Mark() { GameObject::Create("ReloadMarker"); }
    // Means something only after Mark: with no marker ever created it is true at once.
    static bool Reloaded() { return GameObject::Find("ReloadMarker") == nullptr; }
    static std::string Picture(engine::Image* image)
    {
        // A missing image or sprite gives an empty name, so the comparison with a picture name
        // fails instead of crashing.
        return image && image->sprite ? image->sprite->name : "";
    }
    bool MusicPlaying() const
    {
        auto sources = AudioManager::instance->gameObject()->GetComponents<engine::AudioSource>();
        // One playing source is enough, whichever of the manager's sources it is.
        return std::any_of(sources.begin(), sources.end(), [](auto* s) { return s->isPlaying(); });
    }
    SettingPanel* panel = nullptr;
};

// One press on one switch: the value the key holds beforehand, the value it must hold afterwards
// and the picture that goes with it.
struct SwitchCase
{
    const char* name;
    const char* key;
    std::optional<int> stored; // nothing: never written
    int written;
    const char* picture;
};

class SwitchTable : public Settings, public ::testing::WithParamInterface<SwitchCase>
{
};

TEST_P(SwitchTable, APressFlipsTheKeyAndItsPicture)
{
    const SwitchCase& c = GetParam();
    // An empty optional leaves the key unwritten, so that case meets the switch's own default.
    // This comes before Open, which loads the scene that reads the key.
    if (c.stored) PreferenceStore::SetInt(c.key, *c.stored);
    Open();
    // The key decides which button is pressed, which picture is read and whether the music is
    // checked too.
    bool sound = std::string(c.key) == G::AUDIO;
    if (sound)
    {
        ASSERT_NE(AudioManager::instance, nullptr);
    }
    // Cleared after Open, so clips started by the load do not count as started by the press.
    AudioManager::ClearPlayed();
    Click(sound ? "SoundBtn" : "ShakeBtn");
    // The fallback of -1 keeps a key that was never written apart from a stored 0 or 1.
    EXPECT_EQ(PreferenceStore::GetInt(c.key, -1), c.written);
    EXPECT_EQ(Picture(sound ? panel->soundImg : panel->shakeImg), c.picture);
    if (sound)
    {
        // Looks for a request to start the ambience since the clearing; MusicPlaying then checks
        // that a source really is, or is not, running.
        bool started = std::any_of(AudioManager::PlayedClips().begin(), AudioManager::PlayedClips().end(),
                                   [](const AudioManager::Played& p) { return p.source == "ambience1"; });
        EXPECT_EQ(started, c.written == 1);
        EXPECT_EQ(MusicPlaying(), c.written == 1);
    }
}

// An unset sound key behaves as on, since its press writes 0. A stored 5 behaves as off, since its
// press writes 1.
INSTANTIATE_TEST_SUITE_P(
    Switches, SwitchTable,
    ::testing::Values(SwitchCase{"SoundOnSilences", G::AUDIO, 1, 0, "UISprites/SoundOff"},
                      SwitchCase{"SoundUnsetSilences", G::AUDIO, std::nullopt, 0, "UISprites/SoundOff"},
                      SwitchCase{"SoundOffRestores", G::AUDIO, 0, 1, "UISprites/SoundOn"},
                      SwitchCase{"SoundOddValueRestores", G::AUDIO, 5, 1, "UISprites/SoundOn"},
                      SwitchCase{"VibrationOnStops", G::Haptic, 1, 0, "UISprites/ShakeOff"},
                      SwitchCase{"VibrationOffStarts", G::Haptic, 0, 1, "UISprites/ShakeOn"}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(Settings, OpeningShowsTheStoredSwitchesAndOkClosesThePanel)
{
    PreferenceStore::SetInt(G::AUDIO, 0);
    PreferenceStore::SetInt(G::Haptic, 1);
    Open();
    EXPECT_EQ(Picture(panel->soundImg), "UISprites/SoundOff");
    EXPECT_EQ(Picture(panel->shakeImg), "UISprites/ShakeOn");
    // Two presses take the key from 1 to 0 and back to 1, so the switch keeps following its stored
    // value while the panel stays open.
    Click("ShakeBtn");
    Click("ShakeBtn");
    EXPECT_EQ(PreferenceStore::GetInt(G::Haptic, -1), 1);
    Click("OkBtn");
    EXPECT_FALSE(panel->SettingPanelObj->activeSelf());
}

// Option 0 stands for "en" and option 1 for "cn"; an unknown or absent code must also select
// option 0.
struct DropCase
{
    const char* name;
    std::optional<std::string> stored;
    int option;
};

class DropTable : public Settings, public ::testing::WithParamInterface<DropCase>
{
};

TEST_P(DropTable, TheDropDownShowsTheStoredLanguageWithoutReloading)
{
    // Fixes the locale in the environment, so the case without a stored language does not depend
    // on the machine that runs it.
    setenv("LC_ALL", "en_US.UTF-8", 1);
    if (GetParam().stored) PreferenceStore::SetString(G::LANG, *GetParam().stored);
    Open();
    auto* drop = Object("LanguageDropdown")->GetComponent<engine::Dropdown>();
    ASSERT_EQ(drop->options.size(), 2u);
    // An unknown code has no texts, so its options show their keys.
    EXPECT_EQ(drop->options[0], L::_("LANGUAGE1"));
    EXPECT_EQ(drop->options[1], L::_("LANGUAGE2"));
    EXPECT_EQ(drop->value(), GetParam().option);
    Mark();
    // Gives a reload requested by the drop-down time to take place before the marker is looked
    // for.
    Frames(2);
    EXPECT_FALSE(Reloaded()) << "opening the panel reloaded the scene";
    unsetenv("LC_ALL");
}

INSTANTIATE_TEST_SUITE_P(Languages, DropTable,
                         ::testing::Values(DropCase{"English", "en", 0}, DropCase{"Chinese", "cn", 1},
                                           DropCase{"Unknown", "xx", 0}, DropCase{"Absent", std::nullopt, 0}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(Settings, ChoosingAnotherLanguageStoresItAndReloadsInIt)
{
    PreferenceStore::SetString(G::LANG, "en");
    Open();
    auto* drop = Object("LanguageDropdown")->GetComponent<engine::Dropdown>();
    Mark();
    drop->SetValue(0); // the stored one: nothing happens
    Frames(2);
    EXPECT_FALSE(Reloaded());
    drop->SetValue(1);
    // Checked before any frame runs: the code is stored within the call, while the reload is
    // looked for only after the frames that follow.
    EXPECT_EQ(PreferenceStore::GetString(G::LANG), "cn");
    Frames(2);
    ASSERT_NE(hud(), nullptr);
    EXPECT_TRUE(Reloaded());
    // L is not reset by the test here, so the switch itself must have brought in the Chinese
    // texts.
    EXPECT_EQ(L::_("SOUND"), "音效");
}

TEST_F(Settings, ALanguageButtonReloadsEvenForTheStoredCode)
{
    PreferenceStore::SetString(G::LANG, "cn");
    LoadAt(1);
    Mark();
    GameObject* go = GameObject::Create("CnButton");
    auto* setting = go->AddComponent<LanguageSetting>();
    // Same code as the stored one. The drop-down ignores such a choice, but this button must
    // reload all the same.
    setting->languageCode = "cn";
    setting->SetLanguage("en"); // the argument is not the one applied
    EXPECT_EQ(PreferenceStore::GetString(G::LANG), "cn");
    Frames(2);
    EXPECT_TRUE(Reloaded());
}
} // namespace
