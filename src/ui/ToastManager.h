#pragma once

#include <string>
#include <vector>

namespace engine
{
class GameObject;
}
class Toast;

/// Shows the one-line notice of the current scene: the "Toast" child of the object named "Canvas".
class ToastManager
{
public:
    ToastManager() = delete;

    static inline engine::GameObject* canvas = nullptr;
    static inline engine::GameObject* theToast = nullptr;
    static inline Toast* curToast = nullptr;

    /// Draws the notice above every other interface element and runs its fades for duration seconds.
    static void Show(const std::string& text, float duration);

    /// Every notice asked for since the start (or the last Clear), in order, for the run's dump.
    struct Shown
    {
        std::string text;
        float seconds = 0;
    };
    static const std::vector<Shown>& History();
    static void ClearHistory();

private:
    static bool FindNotice();
};
