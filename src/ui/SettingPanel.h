#pragma once

#include "engine/core/Component.h"

#include <string>

namespace engine
{
class Button;
class GameObject;
class Image;
} // namespace engine

/// The settings panel: the sound and vibration switches with their on/off pictures and the button that
/// closes it. It only knows its own objects, so the prize-wheel scene can host it as well as the HUD.
class SettingPanel : public engine::Component
{
public:
    engine::GameObject* SettingPanelObj = nullptr;
    engine::Image* soundImg = nullptr;
    engine::Image* shakeImg = nullptr;
    std::string SoundOn = "UISprites/SoundOn";
    std::string SoundOff = "UISprites/SoundOff";
    std::string ShakeOn = "UISprites/ShakeOn";
    std::string ShakeOff = "UISprites/ShakeOff";
    // The panel's buttons; an open button is wired only where the host does not open the panel itself.
    engine::Button* openBtn = nullptr;
    engine::Button* soundBtn = nullptr;
    engine::Button* shakeBtn = nullptr;
    engine::Button* closeBtn = nullptr;

    void Deserialize(engine::ComponentReader& reader) override;
    void Start() override;

    void SettingBtnOnClick();
    void SoundBtnOnClick();
    void ShakeBtnOnClick();
    void CloseBtnOnClick();

private:
    void ShowSwitches();
    bool wired_ = false;
};
