/*
 * Reads the last drawn frame back through the render backend and writes it as a PNG, stopping with
 * a logged error at whichever step fails.
 */
#include "engine/render/Screenshot.h"

#include "engine/core/Log.h"
#include "engine/render/RenderSystem.h"

#include <stb_image_write.h>
#include <vector>

namespace engine
{
bool Screenshot::Save(const std::string& path)
{
    RenderSystem* rs = RenderSystem::instance;
    int w = 0, h = 0;
    std::vector<uint8_t> rgba;
    if (!rs || !rs->backend().ReadScreen(w, h, rgba))
    {
        Log::Error("Screenshot " + path + ": no frame has been drawn (the headless build draws nothing)");
        return false;
    }
    // The rows are four bytes a pixel without padding, hence the stride of w * 4.
    if (!stbi_write_png(path.c_str(), w, h, 4, rgba.data(), w * 4))
    {
        Log::Error("Screenshot " + path + ": the file cannot be written");
        return false;
    }
    return true;
}
} // namespace engine
