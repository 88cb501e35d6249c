#pragma once

#include "engine/core/Vector.h"
#include "engine/platform/Letterbox.h"
#include "engine/platform/Window.h"

#include <map>
#include <string>

struct SDL_Window;

namespace engine
{
/// The desktop window: an SDL2 window with an OpenGL 3.3 core context, showing the portrait logical
/// screen letterboxed. Mouse and touch events go to the input model.
class SdlWindow : public Window
{
public:
    SdlWindow() = default;
    ~SdlWindow() override;

    /// Opens a window of w x h pixels (0 x 0: as large as fits the display with the logical shape) or
    /// full screen. False with the reason (no display, no OpenGL 3.3) when it cannot.
    bool Open(int width, int height, bool fullscreen, std::string& error) override;
    /// Hands pending events to the input model; false once the window was asked to close.
    bool PumpEvents() override;
    /// Shows the frame just drawn.
    void Present() override;
    void SetVSync(bool on) override;
    void SetTitle(const std::string& title) override;
    bool isOpen() const override { return window_ != nullptr; }
    bool isFullscreen() const override;
    void ToggleFullscreen() override;
    void RememberPlacementIn(const std::string& file) override { placementFile_ = file; }

private:
    void UpdateViewport();
    void SavePlacement() const;
    Vector2 MouseToLogical(int x, int y) const;

    SDL_Window* window_ = nullptr;
    void* context_ = nullptr;
    Letterbox box_;
    int drawableWidth_ = 0, drawableHeight_ = 0;
    int windowWidth_ = 0, windowHeight_ = 0;
    std::map<long long, int> fingers_; // SDL finger id -> our finger id
    std::string placementFile_;
    int windowed_[4] = {0, 0, 0, 0}; // x, y, width, height before going full screen
};
} // namespace engine
