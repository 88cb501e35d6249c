#pragma once

#include <string>

namespace engine
{
/// The desktop window the game draws into. The concrete one is a driver (src/engine/drivers) that
/// EngineSetup hands out; headless runs get a null window that never opens anything.
class Window
{
public:
    Window() = default;
    Window(const Window&) = delete;
    Window& operator=(const Window&) = delete;
    virtual ~Window() = default;

    /// Opens a window of w x h pixels (0 x 0: as large as fits the display with the logical shape) or
    /// full screen. False with the reason (no display, no OpenGL 3.3) when it cannot.
    virtual bool Open(int width, int height, bool fullscreen, std::string& error) = 0;
    /// Hands pending events to the input model; false once the window was asked to close.
    virtual bool PumpEvents() = 0;
    /// Shows the frame just drawn.
    virtual void Present() = 0;
    virtual void SetVSync(bool on) = 0;
    virtual void SetTitle(const std::string& title) = 0;
    virtual bool isOpen() const = 0;
    /// Whether the window fills the screen now, and a switch between full screen and the window.
    virtual bool isFullscreen() const { return false; }
    virtual void ToggleFullscreen() {}
    /// A file where the window keeps its size and position between runs: read by Open when no size is
    /// asked for, written when the window closes. Set before Open.
    virtual void RememberPlacementIn(const std::string& file) { (void)file; }
};

/// No window: headless runs, and builds without a window driver (where opening one fails).
class NullWindow : public Window
{
public:
    bool Open(int, int, bool, std::string& error) override
    {
        error = "this build has no window driver";
        return false;
    }
    bool PumpEvents() override { return true; }
    void Present() override {}
    void SetVSync(bool) override {}
    void SetTitle(const std::string&) override {}
    bool isOpen() const override { return false; }
};
} // namespace engine
