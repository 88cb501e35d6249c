#pragma once

#include "engine/core/Vector.h"
#include "engine/render/Texture2D.h"

#include <memory>
#include <string>

namespace engine
{
/// A picture for interface images: a rectangle of a texture (pixels), with an optional border in pixels
/// (left, bottom, right, top) kept unstretched by sliced images. Loaded by resource path from a PNG; a
/// file NAME.png.sprite beside it may give {"border": [l, b, r, t], "pixelsPerUnit": 100}.
class Sprite
{
public:
    std::string name;
    std::shared_ptr<Texture2D> texture;
    Vector4 rect;   // x, y, width, height in pixels
    Vector4 border; // left, bottom, right, top in pixels
    float pixelsPerUnit = 100.0f;

    static std::shared_ptr<Sprite> Create(std::shared_ptr<Texture2D> texture);
    static std::shared_ptr<Sprite> Create(std::shared_ptr<Texture2D> texture, Vector4 rect,
                                          Vector4 border = {});
    /// Loads a sprite resource; a missing one gives the placeholder and one logged error for its path.
    static std::shared_ptr<Sprite> LoadOrPlaceholder(const std::string& path);
    static std::shared_ptr<Sprite> Placeholder();

    /// Texture coordinates of the rect: (u0, v0, u1, v1).
    Vector4 uvRect() const;
    Vector2 size() const { return {rect.z, rect.w}; }
    bool isPlaceholder = false;
};
} // namespace engine
