#pragma once

#include "engine/render/Texture.h"
#include "engine/ui/Graphic.h"

#include <memory>
#include <string>

namespace engine
{
/// A texture (a render texture, typically) over its rectangle, with a chosen part of it.
class RawImage : public Graphic
{
public:
    std::shared_ptr<Texture> texture;
    /// Part of the texture shown: x, y, width, height in 0..1.
    Vector4 uvRect{0, 0, 1, 1};

    /// Sets the texture by resource path: a render texture (.rt) or an image.
    void SetTexture(const std::string& path);
    void Paint(const PaintContext& ctx) override;
    void Deserialize(ComponentReader& reader) override;
};
} // namespace engine
