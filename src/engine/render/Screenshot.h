#pragma once

#include <string>

namespace engine
{
/// Writes the frame last drawn to the screen as a PNG (window builds; headless there is no picture).
class Screenshot
{
public:
    /// False, with a logged error saying why, when there is no drawn frame or the file cannot be written.
    static bool Save(const std::string& pngPath);
};
} // namespace engine
