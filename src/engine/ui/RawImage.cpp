/*
 * Draws a texture, or a chosen part of it, tinted over the element's rectangle, with the texture
 * and the part read from scene data.
 */
#include "engine/ui/RawImage.h"

#include "engine/core/ComponentReader.h"
#include "engine/core/ComponentRegistry.h"
#include "engine/render/RenderTexture.h"
#include "engine/render/Texture2D.h"
#include "engine/resources/Resources.h"
#include "engine/ui/RectTransform.h"

#include <vector>

namespace engine
{
REGISTER_COMPONENT(RawImage)

void RawImage::SetTexture(const std::string& path)
{
    if (path.empty())
    {
        texture = nullptr;
        return;
    }
    // Render textures are looked up first, so an image is tried only when none exists at the path.
    if (Resources::Exists<RenderTexture>(path))
        texture = Resources::Load<RenderTexture>(path);
    else
        texture = Texture2D::LoadOrPlaceholder(path);
}

void RawImage::Paint(const PaintContext& ctx)
{
    Color32 c = DrawColor(ctx.alpha);
    if (c.a == 0) return;
    // Without a texture, white leaves the plain tint colour.
    std::shared_ptr<Texture> tex = texture ? texture : std::static_pointer_cast<Texture>(Texture2D::White());
    // Turns origin and size into two corners: (0.25, 0, 0.5, 1) becomes (0.25, 0, 0.75, 1).
    PaintQuad(ctx, tex, rectTransform()->rect(),
              {uvRect.x, uvRect.y, uvRect.x + uvRect.z, uvRect.y + uvRect.w}, c);
}

void RawImage::Deserialize(ComponentReader& r)
{
    Graphic::Deserialize(r);
    std::string path;
    if (r.Read("texture", path)) SetTexture(path);
    std::vector<float> uv;
    if (r.Read("uvRect", uv) && uv.size() == 4) uvRect = {uv[0], uv[1], uv[2], uv[3]};
}
} // namespace engine
