/*
 * Opens and closes a settings panel and flips the saved sound and vibration settings. Each switch
 * reads the stored value, writes the opposite one and calls ShowSwitches, which draws both
 * pictures from the stored values, so the pictures follow what was saved. Listeners are added
 * once, in Start.
 */
#include "ui/SettingPanel.h"

#include "audio/AudioManager.h"
#include "data/G.h"
#include "data/SavedProgress.h"
#include "engine/core/ComponentReader.h"
#include "engine/core/ComponentRegistry.h"
#include "engine/core/GameObject.h"
#include "engine/prefs/PreferenceStore.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"

REGISTER_COMPONENT(SettingPanel)

void SettingPanel::Deserialize(engine::ComponentReader& r)
{
    r.Ref("SettingPanelObj", SettingPanelObj);
    r.Ref("soundImg", soundImg);
    r.Ref("shakeImg", shakeImg);
    r.Read("SoundOn", SoundOn);
    r.Read("SoundOff", SoundOff);
    r.Read("ShakeOn", ShakeOn);
    r.Read("ShakeOff", ShakeOff);
    r.Ref("openBtn", openBtn);
    r.Ref("soundBtn", soundBtn);
    r.Ref("shakeBtn", shakeBtn);
    r.Ref("closeBtn", closeBtn);
}

void SettingPanel::Start()
{
    // Start runs from the engine and again on every SettingBtnOnClick; a second set of listeners
    // would flip a switch twice per press and leave it unchanged.
    if (wired_) return;
    wired_ = true;
    if (openBtn) openBtn->onClick.AddListener([this] { SettingBtnOnClick(); });
    if (soundBtn) soundBtn->onClick.AddListener([this] { SoundBtnOnClick(); });
    if (shakeBtn) shakeBtn->onClick.AddListener([this] { ShakeBtnOnClick(); });
    if (closeBtn) closeBtn->onClick.AddListener([this] { CloseBtnOnClick(); });
}

void SettingPanel::ShowSwitches()
{
    // A setting that was not saved yet counts as 1, on; any value other than 1 shows the off
    // picture.
    if (soundImg) soundImg->SetSprite(SavedProgress::GetInt(G::AUDIO, 1) == 1 ? SoundOn : SoundOff);
    if (shakeImg) shakeImg->SetSprite(SavedProgress::GetInt(G::Haptic, 1) == 1 ? ShakeOn : ShakeOff);
}

void SettingPanel::SettingBtnOnClick()
{
    // The panel's buttons may be pressed before this component's first frame (a script, a fast tap).
    Start();
    if (SettingPanelObj) SettingPanelObj->SetActive(true);
    ShowSwitches();
}

void SettingPanel::SoundBtnOnClick()
{
    int old = SavedProgress::GetInt(G::AUDIO, 1);
    engine::PreferenceStore::SetInt(G::AUDIO, old == 1 ? 0 : 1);
    // old is the value before the flip, so true is passed when the sound has just been turned off.
    if (AudioManager* audio = AudioManager::instance) audio->StopAudio(old == 1);
    ShowSwitches();
}

void SettingPanel::ShakeBtnOnClick()
{
    int old = SavedProgress::GetInt(G::Haptic, 1);
    engine::PreferenceStore::SetInt(G::Haptic, old == 1 ? 0 : 1);
    ShowSwitches();
}

void SettingPanel::CloseBtnOnClick()
{
    if (SettingPanelObj) SettingPanelObj->SetActive(false);
}
