#include "engine/drivers/SdlWindow.h"

#include "engine/drivers/GLRenderBackend.h"
#include "engine/input/Input.h"
#include "engine/input/Screen.h"
#include "engine/render/RenderSystem.h"

#include <SDL.h>
#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <optional>
#include <string_view>
#include <vector>

namespace engine
{
namespace
{
struct Placement
{
    int x = 0, y = 0, width = 0, height = 0;
};

/// The placement saved by an earlier run, if it is whole, of a sane size, and its top-left corner lies on
/// a display that is attached now (else the window would open out of sight).
std::optional<Placement> ReadPlacement(const std::string& file)
{
    std::ifstream in(file);
    Placement p;
    std::string rest;
    if (!(in >> p.x >> p.y >> p.width >> p.height) || (in >> rest)) return std::nullopt;
    if (p.width < 64 || p.height < 64 || p.width > 16384 || p.height > 16384) return std::nullopt;
    for (int d = 0; d < SDL_GetNumVideoDisplays(); ++d)
    {
        SDL_Rect b;
        if (SDL_GetDisplayBounds(d, &b) == 0 && p.x >= b.x && p.y >= b.y && p.x < b.x + b.w &&
            p.y < b.y + b.h)
            return p;
    }
    return std::nullopt;
}
} // namespace

SdlWindow::~SdlWindow()
{
    SavePlacement();
    if (context_)
    {
        GLRenderBackend::contextReady = false;
        GLRenderBackend::contextAlive = false;
        SDL_GL_DeleteContext(context_);
    }
    if (window_) SDL_DestroyWindow(window_);
    if (window_ || context_) SDL_QuitSubSystem(SDL_INIT_VIDEO);
}

bool SdlWindow::Open(int width, int height, bool fullscreen, std::string& error)
{
    // With no display named and no driver asked for, there is nothing to open (and asking SDL would only
    // add its own complaints about the missing display).
    auto unset = [](const char* name)
    {
        const char* v = std::getenv(name);
        return !v || !*v;
    };
    if (unset("SDL_VIDEODRIVER") && unset("DISPLAY") && unset("WAYLAND_DISPLAY"))
    {
        error = "no display";
        return false;
    }
    if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0)
    {
        error = "no display";
        return false;
    }
    // Without a display SDL falls back to drivers that draw into memory: the game would run unseen.
    const char* driver = SDL_GetCurrentVideoDriver();
    if (!driver || std::string_view(driver) == "offscreen" || std::string_view(driver) == "dummy")
    {
        error = "no display";
        SDL_QuitSubSystem(SDL_INIT_VIDEO);
        return false;
    }
    int lw = Screen::width, lh = Screen::height;
    // Where the player left the window last time, unless a size or full screen is asked for.
    std::optional<Placement> remembered;
    if (width <= 0 && height <= 0 && !fullscreen && !placementFile_.empty())
        remembered = ReadPlacement(placementFile_);
    if (remembered)
    {
        width = remembered->width;
        height = remembered->height;
    }
    if (width <= 0 || height <= 0)
    {
        // As large as the display allows, in the logical shape.
        SDL_Rect usable{0, 0, lw, lh};
        if (SDL_GetDisplayUsableBounds(0, &usable) != 0) usable = {0, 0, lw, lh};
        double s = std::min({1.0, usable.w * 0.95 / lw, usable.h * 0.9 / lh});
        width = std::max(1, static_cast<int>(lw * s));
        height = std::max(1, static_cast<int>(lh * s));
    }
    // SWEET_GL_ES=1 asks for an OpenGL ES 3.0 context instead (what phones have), to try the shaders there.
    const char* es = std::getenv("SWEET_GL_ES");
    bool useEs = es && *es && *es != '0';
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, useEs ? 0 : 3);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK,
                        useEs ? SDL_GL_CONTEXT_PROFILE_ES : SDL_GL_CONTEXT_PROFILE_CORE);
    SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
    SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, 24);
    Uint32 flags = SDL_WINDOW_OPENGL | SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI;
    if (fullscreen) flags |= SDL_WINDOW_FULLSCREEN_DESKTOP;
    int x = SDL_WINDOWPOS_CENTERED, y = SDL_WINDOWPOS_CENTERED;
    if (remembered)
    {
        x = remembered->x;
        y = remembered->y;
    }
    window_ = SDL_CreateWindow("Sweet Shop", x, y, width, height, flags);
    if (!window_)
    {
        error = SDL_GetError();
        SDL_QuitSubSystem(SDL_INIT_VIDEO);
        return false;
    }
    context_ = SDL_GL_CreateContext(window_);
    if (!context_)
    {
        error = std::string("cannot create an OpenGL ") + (useEs ? "ES 3.0" : "3.3 core") + " context (" +
                SDL_GetError() + ")";
        SDL_DestroyWindow(window_);
        window_ = nullptr;
        SDL_QuitSubSystem(SDL_INIT_VIDEO);
        return false;
    }
    SDL_GL_MakeCurrent(window_, context_);
    SDL_GL_SetSwapInterval(1);
    GLRenderBackend::contextReady = true;
    UpdateViewport();
    return true;
}

bool SdlWindow::isFullscreen() const
{
    return window_ && (SDL_GetWindowFlags(window_) & SDL_WINDOW_FULLSCREEN) != 0;
}

void SdlWindow::ToggleFullscreen()
{
    if (!window_) return;
    bool toFull = !isFullscreen();
    if (toFull)
    {
        SDL_GetWindowPosition(window_, &windowed_[0], &windowed_[1]);
        SDL_GetWindowSize(window_, &windowed_[2], &windowed_[3]);
    }
    SDL_SetWindowFullscreen(window_, toFull ? SDL_WINDOW_FULLSCREEN_DESKTOP : 0);
    UpdateViewport();
}

void SdlWindow::SavePlacement() const
{
    if (!window_ || placementFile_.empty()) return;
    int x = 0, y = 0, w = 0, h = 0;
    SDL_GetWindowPosition(window_, &x, &y);
    SDL_GetWindowSize(window_, &w, &h);
    // Full screen: the placement the window had before it (none when it started full screen).
    if (isFullscreen())
    {
        if (windowed_[2] <= 0) return;
        x = windowed_[0], y = windowed_[1], w = windowed_[2], h = windowed_[3];
    }
    // Written beside and renamed over, so a crash mid-write never leaves half a file.
    std::string temp = placementFile_ + ".new";
    {
        std::ofstream out(temp, std::ios::trunc);
        out << x << " " << y << " " << w << " " << h << "\n";
        if (!out) return;
    }
    std::error_code ec;
    std::filesystem::rename(temp, placementFile_, ec);
}

void SdlWindow::SetVSync(bool on)
{
    if (context_) SDL_GL_SetSwapInterval(on ? 1 : 0);
}

void SdlWindow::SetTitle(const std::string& title)
{
    if (window_) SDL_SetWindowTitle(window_, title.c_str());
}

void SdlWindow::UpdateViewport()
{
    SDL_GL_GetDrawableSize(window_, &drawableWidth_, &drawableHeight_);
    SDL_GetWindowSize(window_, &windowWidth_, &windowHeight_);
    box_ = Letterbox::Fit(drawableWidth_, drawableHeight_, Screen::width, Screen::height);
    RenderSystem::viewport = {box_.x, box_.y, box_.width, box_.height, drawableWidth_, drawableHeight_};
}

Vector2 SdlWindow::MouseToLogical(int x, int y) const
{
    // Window points to drawable pixels (they differ on high-density displays).
    float sx =
        windowWidth_ > 0 ? static_cast<float>(drawableWidth_) / static_cast<float>(windowWidth_) : 1.0f;
    float sy =
        windowHeight_ > 0 ? static_cast<float>(drawableHeight_) / static_cast<float>(windowHeight_) : 1.0f;
    return box_.ToLogical(static_cast<float>(x) * sx, static_cast<float>(y) * sy, drawableHeight_,
                          Screen::width, Screen::height);
}

bool SdlWindow::PumpEvents()
{
    if (!window_) return false;
    bool keepOpen = true;
    bool touchesChanged = false;
    std::vector<Touch> touches;
    SDL_Event e;
    while (SDL_PollEvent(&e))
    {
        switch (e.type)
        {
        case SDL_QUIT:
            keepOpen = false;
            break;
        case SDL_WINDOWEVENT:
            if (e.window.event == SDL_WINDOWEVENT_SIZE_CHANGED || e.window.event == SDL_WINDOWEVENT_RESIZED)
                UpdateViewport();
            if (e.window.event == SDL_WINDOWEVENT_CLOSE) keepOpen = false;
            break;
        case SDL_KEYDOWN:
        case SDL_KEYUP:
            // A held key's repeats are not new presses.
            if (!e.key.repeat) Input::SetKey(SDL_GetKeyName(e.key.keysym.sym), e.type == SDL_KEYDOWN);
            break;
        case SDL_MOUSEMOTION:
            if (e.motion.which != SDL_TOUCH_MOUSEID)
                Input::SetPointer(MouseToLogical(e.motion.x, e.motion.y));
            break;
        case SDL_MOUSEBUTTONDOWN:
        case SDL_MOUSEBUTTONUP:
        {
            // Touches arrive as touches; the copies SDL makes of them as mouse presses are dropped.
            if (e.button.which == SDL_TOUCH_MOUSEID) break;
            int b = e.button.button == SDL_BUTTON_LEFT ? 0 : e.button.button == SDL_BUTTON_RIGHT ? 1 : 2;
            Input::SetPointer(MouseToLogical(e.button.x, e.button.y));
            Input::SetButton(b, e.type == SDL_MOUSEBUTTONDOWN);
            break;
        }
        case SDL_FINGERDOWN:
        case SDL_FINGERMOTION:
        case SDL_FINGERUP:
        {
            float px = e.tfinger.x * static_cast<float>(drawableWidth_);
            float py = e.tfinger.y * static_cast<float>(drawableHeight_);
            Vector2 p = box_.ToLogical(px, py, drawableHeight_, Screen::width, Screen::height);
            long long key = static_cast<long long>(e.tfinger.fingerId);
            if (e.type == SDL_FINGERDOWN)
            {
                // The lowest finger number not in use, as touch screens number them.
                int id = 0;
                auto inUse = [&](int n)
                {
                    for (auto& entry : fingers_)
                        if (entry.second == n) return true;
                    return false;
                };
                while (inUse(id))
                    ++id;
                fingers_[key] = id;
            }
            auto it = fingers_.find(key);
            if (it == fingers_.end()) break;
            Touch t;
            t.fingerId = it->second;
            t.position = p;
            t.phase = e.type == SDL_FINGERDOWN ? TouchPhase::Began
                      : e.type == SDL_FINGERUP ? TouchPhase::Ended
                                               : TouchPhase::Moved;
            // One report per finger per pump: a later event of the same finger replaces the earlier,
            // except that a begin or an end is never lost.
            bool merged = false;
            for (Touch& old : touches)
                if (old.fingerId == t.fingerId)
                {
                    if (old.phase == TouchPhase::Began && t.phase == TouchPhase::Moved)
                        t.phase = TouchPhase::Began;
                    old = t;
                    merged = true;
                }
            if (!merged) touches.push_back(t);
            if (e.type == SDL_FINGERUP) fingers_.erase(it);
            touchesChanged = true;
            // The first finger also moves the pointer, as a mouse would.
            if (t.fingerId == 0) Input::SetPointer(p);
            break;
        }
        default:
            break;
        }
    }
    if (touchesChanged)
    {
        // Fingers that sent nothing this pump stay where they are.
        for (int i = 0; i < Input::touchCount(); ++i)
        {
            Touch held = Input::GetTouch(i);
            bool reported = false;
            for (const Touch& t : touches)
                reported |= t.fingerId == held.fingerId;
            if (!reported && held.phase != TouchPhase::Ended && held.phase != TouchPhase::Canceled)
            {
                held.phase = TouchPhase::Stationary;
                touches.push_back(held);
            }
        }
        Input::FeedTouches(std::move(touches));
    }
    return keepOpen;
}

void SdlWindow::Present()
{
    if (window_) SDL_GL_SwapWindow(window_);
}
} // namespace engine
