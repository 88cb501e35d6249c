#pragma once

#include <string>

namespace engine
{
/// The device's haptic feedback. On the desktop there is no motor: the stand-in logs each call and
/// counts it (the headless dump shows the count).
class Vibration
{
public:
    /// The platform's feedback constants by name ("LONG_PRESS", "VIRTUAL_KEY", "KEYBOARD_TAP").
    static int Constant(const std::string& name);
    /// Performs the feedback with one of the constants.
    static void Perform(int feedbackConstant);
    static int CallCount() { return calls_; }
    static int LastConstant() { return last_; }
    static void Reset()
    {
        calls_ = 0;
        last_ = -1;
    }

private:
    static inline int calls_ = 0;
    static inline int last_ = -1;
};
} // namespace engine
