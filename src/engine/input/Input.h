#pragma once

#include "engine/core/Vector.h"

#include <functional>
#include <map>
#include <string>
#include <vector>

namespace engine
{
enum class TouchPhase
{
    Began,
    Moved,
    Stationary,
    Ended,
    Canceled
};

struct Touch
{
    int fingerId = 0;
    Vector2 position;      // pixels, origin bottom-left
    Vector2 deltaPosition; // since the previous frame
    TouchPhase phase = TouchPhase::Began;
};

/// Hears everything fed to the input, in the order it is fed (the runner's recorder listens).
class InputListener
{
public:
    virtual ~InputListener() = default;
    virtual void OnPointer(Vector2 pixelsBottomLeft) = 0;
    virtual void OnButton(int button, bool down) = 0;
    virtual void OnTouches(const std::vector<Touch>& touches) = 0;
    virtual void OnKey(const std::string& name, bool down) = 0;
};

/// One touch, mouse and keyboard model for the whole game. The platform (window events, the headless script)
/// feeds it between frames; at the start of each frame the fed state becomes what the frame reads, so a
/// press and release inside one frame are both seen.
class Input
{
public:
    // Reading (game code).
    static Vector3 mousePosition() { return {pointer_.x, pointer_.y, 0.0f}; }
    static bool GetMouseButton(int button);
    static bool GetMouseButtonDown(int button);
    static bool GetMouseButtonUp(int button);
    static int touchCount() { return static_cast<int>(touches_.size()); }
    static Touch GetTouch(int index);
    /// Whether the pointer (or the given finger) is over an interface element; answered by the UI layer.
    static bool IsPointerOverUI();
    static bool IsPointerOverUI(int fingerId);
    /// Whether any press (mouse or finger) began this frame.
    static bool AnyPressThisFrame();
    /// Keys by their SDL names ("Escape", "F11", "Return"...): held, pressed this frame, let go this frame.
    static bool GetKey(const std::string& name);
    static bool GetKeyDown(const std::string& name);
    static bool GetKeyUp(const std::string& name);
    /// A key name as the window reports it ("escape" -> "Escape"); empty when there is no such key.
    static std::string KeyName(const std::string& name);

    /// Set by the UI layer: does an interface element take the pointer at this screen position?
    static inline std::function<bool(Vector2)> pointerOverUI;

    // Feeding (platform and scripts).
    static void SetPointer(Vector2 pixelsBottomLeft)
    {
        fedPointer_ = pixelsBottomLeft;
        if (listener) listener->OnPointer(pixelsBottomLeft);
    }
    static void SetButton(int button, bool down);
    /// Replaces the fingers on the screen (with their phases as the platform reports them).
    static void FeedTouches(std::vector<Touch> touches)
    {
        if (listener) listener->OnTouches(touches);
        fedTouches_ = std::move(touches);
    }
    /// A key by its SDL name goes down or up.
    static void SetKey(const std::string& name, bool down);
    /// Told of each feeding call while set.
    static inline InputListener* listener = nullptr;

    /// Makes the fed state current; called by the engine at the start of every frame.
    static void BeginFrame();
    static void Reset();

private:
    static constexpr int kButtons = 3;
    static inline Vector2 pointer_{};
    static inline Vector2 fedPointer_{};
    static inline bool held_[kButtons] = {};
    static inline bool down_[kButtons] = {};
    static inline bool up_[kButtons] = {};
    static inline bool fedHeld_[kButtons] = {};
    static inline bool fedDown_[kButtons] = {};
    static inline bool fedUp_[kButtons] = {};
    struct KeyState
    {
        bool held = false, down = false, up = false;
    };
    static inline std::map<std::string, KeyState> keys_;
    static inline std::map<std::string, KeyState> fedKeys_;
    static inline std::vector<Touch> touches_;
    static inline std::vector<Touch> fedTouches_;
};
} // namespace engine
