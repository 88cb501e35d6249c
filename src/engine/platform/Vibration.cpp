/*
 * Maps feedback names to numbers and records each performed feedback as a count, a last constant
 * and a log line. A static initializer registers the count as a Dump section, read when that
 * section is called.
 */
#include "engine/platform/Vibration.h"

#include "engine/core/Log.h"
#include "engine/platform/Dump.h"

namespace engine
{
int Vibration::Constant(const std::string& name)
{
    // The values the phone platform gives these names.
    if (name == "LONG_PRESS") return 0;
    if (name == "VIRTUAL_KEY") return 1;
    if (name == "KEYBOARD_TAP") return 3;
    // An unknown name is not fatal: it gives -1.
    Log::Warning("Vibration: no feedback constant " + name);
    return -1;
}

void Vibration::Perform(int feedbackConstant)
{
    ++calls_;
    last_ = feedbackConstant;
    Log::Info("Vibration: performHapticFeedback(" + std::to_string(feedbackConstant) + ")");
}

namespace
{
[[maybe_unused]] const bool dumped = Dump::Register("haptics", [] { return Vibration::CallCount(); });
}
} // namespace engine
