#pragma once

#include "engine/ui/Graphic.h"
#include "engine/ui/Sprite.h"

#include <memory>
#include <string>

namespace engine
{
enum class ImageType
{
    Simple,
    Sliced,
    Tiled, // drawn as sliced
    Filled
};

enum class FillMethod
{
    Horizontal,
    Vertical,
    Radial90,
    Radial180,
    Radial360
};

/// An interface picture (scene field "imageType" for its type): a sprite (white when none) tinted by its
/// colour, drawn whole, nine-sliced by the sprite's border, or filled part way. Fill origins: Horizontal 0
/// left, 1 right; Vertical 0 bottom, 1 top; Radial90 0 bottom-left, 1 top-left, 2 top-right, 3 bottom-right;
/// Radial180 0 bottom, 1 left, 2 top, 3 right; Radial360 0 bottom, 1 right, 2 top, 3 left.
class Image : public Graphic
{
public:
    std::shared_ptr<Sprite> sprite;
    ImageType type = ImageType::Simple;
    FillMethod fillMethod = FillMethod::Radial360;
    int fillOrigin = 0;
    bool fillClockwise = true;
    bool preserveAspect = false;

    float fillAmount() const { return fillAmount_; }
    void SetFillAmount(float v);
    /// Sets the sprite by resource path (a missing one shows the placeholder, logged once).
    void SetSprite(const std::string& path);
    /// Sizes the rectangle to the sprite's pixels.
    void SetNativeSize();

    void Paint(const PaintContext& ctx) override;
    void Deserialize(ComponentReader& reader) override;

    /// The filled part of the unit square as a triangle fan-free list of points (three per triangle),
    /// for the current fill settings.
    std::vector<Vector2> FillTriangles() const;

private:
    float fillAmount_ = 1.0f;
};
} // namespace engine
