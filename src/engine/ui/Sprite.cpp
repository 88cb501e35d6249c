/*
 * Turns textures into sprites and teaches the resource system to load them from .png and .jpg
 * files. The loader wraps the whole texture through Create, then overrides the border and scale
 * from an optional JSON file beside the picture. Code asking for a sprite by path goes through
 * LoadOrPlaceholder, which falls back to one shared sprite when loading gives nothing.
 */
#include "engine/ui/Sprite.h"

#include "engine/core/Log.h"
#include "engine/json/Json.h"
#include "engine/resources/Resources.h"

#include <fstream>
#include <iterator>
#include <set>

namespace engine
{
namespace
{
// The flag exists so that its initializer runs the registration during static initialization; no
// call is needed elsewhere.
const bool registered = []
{
    Resources::RegisterLoader<Sprite>(
        {".png", ".jpg"},
        [](const std::filesystem::path& file, std::string_view path) -> std::shared_ptr<Sprite>
        {
            auto tex = Texture2D::LoadFromFile(file);
            if (!tex) return nullptr;
            tex->name = std::string(path);
            // Clamping keeps filtered samples at the border from picking up the opposite edge of
            // the picture.
            tex->wrapMode = TextureWrapMode::Clamp;
            auto s = Sprite::Create(tex);
            s->name = std::string(path);
            std::filesystem::path side = file;
            // Appends to the full file name, so a.png looks for a.png.sprite and a.jpg has a file
            // of its own.
            side += ".sprite";
            std::error_code ec;
            // The error code overload turns a failed lookup into false instead of an exception, as
            // the side file is optional.
            if (std::filesystem::is_regular_file(side, ec))
            {
                std::ifstream in(side, std::ios::binary);
                std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
                if (auto doc = ParseJson(text, side.string()); doc && doc->is_object())
                {
                    std::vector<float> b;
                    if (ReadField(*doc, "border", b))
                    {
                        if (b.size() == 4)
                            s->border = {b[0], b[1], b[2], b[3]};
                        else
                            Log::Error("Sprite " + std::string(path) +
                                       ": border should be [left, bottom, right, top]");
                    }
                    ReadField(*doc, "pixelsPerUnit", s->pixelsPerUnit);
                }
            }
            return s;
        });
    return true;
}();
} // namespace

std::shared_ptr<Sprite> Sprite::Create(std::shared_ptr<Texture2D> texture)
{
    // The size must be read before the texture is moved into the other overload.
    Vector4 r{0, 0, texture ? static_cast<float>(texture->width()) : 0.0f,
              texture ? static_cast<float>(texture->height()) : 0.0f};
    return Create(std::move(texture), r);
}

std::shared_ptr<Sprite> Sprite::Create(std::shared_ptr<Texture2D> texture, Vector4 rect, Vector4 border)
{
    auto s = std::make_shared<Sprite>();
    s->name = texture ? texture->name : std::string();
    s->texture = std::move(texture);
    s->rect = rect;
    s->border = border;
    return s;
}

Vector4 Sprite::uvRect() const
{
    // Without a usable size the whole texture range is returned, which also avoids dividing by
    // zero.
    if (!texture || texture->width() == 0 || texture->height() == 0) return {0, 0, 1, 1};
    float w = static_cast<float>(texture->width()), h = static_cast<float>(texture->height());
    // A rect of (32, 0, 32, 64) in a 128 by 64 texture gives (0.25, 0, 0.5, 1).
    return {rect.x / w, rect.y / h, (rect.x + rect.z) / w, (rect.y + rect.w) / h};
}

std::shared_ptr<Sprite> Sprite::Placeholder()
{
    static std::shared_ptr<Sprite> s = []
    {
        auto p = Create(Texture2D::Placeholder());
        p->name = "Placeholder";
        p->isPlaceholder = true;
        return p;
    }();
    return s;
}

std::shared_ptr<Sprite> Sprite::LoadOrPlaceholder(const std::string& path)
{
    if (auto s = Resources::TryLoad<Sprite>(path)) return s;
    static std::set<std::string> reported;
    // insert reports true for a new path alone, so a sprite requested every frame logs once.
    if (reported.insert(path).second) Log::Error("Missing sprite \"" + path + "\", drawing a placeholder");
    return Placeholder();
}
} // namespace engine
