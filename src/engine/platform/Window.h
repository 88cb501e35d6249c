#pragma once

#include "engine/core/Vector.h"

#include <map>
#include <string>

struct SDL_Window;

namespace engine
{
/// Where the logical screen (Screen::width x Screen::height) sits inside a drawable of another size:
/// scaled to fit and centred, with bars on the other two sides.
struct Letterbox
{
    int x = 0, y = 0, width = 0, height = 0;
    static Letterbox Fit(int drawableWidth, int drawableHeight, int logicalWidth, int logicalHeight);
    /// A drawable pixel (origin top-left, as windows count) to a logical pixel (origin bottom-left).
    Vector2 ToLogical(float px, float py, int drawableHeight, int logicalWidth, int logicalHeight) const;
};

/// The desktop window: an SDL2 window with an OpenGL 3.3 core context, showing the portrait logical
/// screen letterboxed. Mouse and touch events go to the input model.
class Window
{
public:
    Window() = default;
    Window(const Window&) = delete;
    Window& operator=(const Window&) = delete;
    ~Window();

    /// Opens a window of w x h pixels (0 x 0: as large as fits the display with the logical shape) or
    /// full screen. False with the reason (no display, no OpenGL 3.3) when it cannot.
    bool Open(int width, int height, bool fullscreen, std::string& error);
    /// Hands pending events to the input model; false once the window was asked to close.
    bool PumpEvents();
    /// Shows the frame just drawn.
    void Present();
    void SetVSync(bool on);
    void SetTitle(const std::string& title);
    bool isOpen() const { return window_ != nullptr; }

private:
    void UpdateViewport();
    Vector2 MouseToLogical(int x, int y) const;

    SDL_Window* window_ = nullptr;
    void* context_ = nullptr;
    Letterbox box_;
    int drawableWidth_ = 0, drawableHeight_ = 0;
    int windowWidth_ = 0, windowHeight_ = 0;
    std::map<long long, int> fingers_; // SDL finger id -> our finger id
};
} // namespace engine
