/*
 * Registers a loader that turns .rt JSON descriptions into render textures, and keeps their size
 * and version. No GPU object is made here: the constructor and Resize record numbers, and the GL
 * backend builds the storage when it next uses the texture. Load goes through the resource system,
 * to which the loader is added during static initialisation.
 */
#include "engine/render/RenderTexture.h"

#include "engine/core/Log.h"
#include "engine/json/Json.h"
#include "engine/render/RenderSystem.h"
#include "engine/resources/Resources.h"

#include <algorithm>
#include <fstream>
#include <iterator>

namespace engine
{
namespace
{
const bool registered = []
{
    Resources::RegisterLoader<RenderTexture>(
        {".rt"},
        [](const std::filesystem::path& file, std::string_view path) -> std::shared_ptr<RenderTexture>
        {
            std::ifstream in(file, std::ios::binary);
            if (!in) return nullptr;
            std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
            auto doc = ParseJson(text, path);
            if (!doc || !doc->is_object()) return nullptr;
            int w = 256, h = 256, d = 24;
            ReadField(*doc, "width", w);
            ReadField(*doc, "height", h);
            ReadField(*doc, "depth", d);
            // An unusable size is logged and clamped rather than refused, so a file asking for 0
            // by 9000 still loads, as 1 by 8192.
            if (w < 1 || h < 1 || w > 8192 || h > 8192)
            {
                Log::Error("Render texture " + std::string(path) + " has an unusable size");
                w = std::clamp(w, 1, 8192);
                h = std::clamp(h, 1, 8192);
            }
            auto rt = std::make_shared<RenderTexture>(w, h, d);
            rt->name = std::string(path);
            return rt;
        });
    return true;
}();
} // namespace

RenderTexture::RenderTexture(int width, int height, int depthBits) : depth_(depthBits)
{
    width_ = std::max(1, width);
    height_ = std::max(1, height);
    wrapMode = TextureWrapMode::Clamp;
}

void RenderTexture::Resize(int width, int height)
{
    width_ = std::max(1, width);
    height_ = std::max(1, height);
    // The GL backend compares this number with the one it stored, so raising it makes the next use
    // reallocate colour and depth; what was drawn before is lost.
    ++version_;
}

bool RenderTexture::ReadPixels(Texture2D& into) const
{
    RenderSystem* rs = RenderSystem::instance;
    return rs && rs->backend().ReadRenderTexture(*this, into);
}

std::shared_ptr<RenderTexture> RenderTexture::Load(const std::string& path)
{
    return Resources::Load<RenderTexture>(path);
}
} // namespace engine
