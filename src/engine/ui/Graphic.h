#pragma once

#include "engine/core/Color.h"
#include "engine/core/Component.h"
#include "engine/core/Matrix4x4.h"
#include "engine/render/DrawList2D.h"
#include "engine/ui/Rect.h"

namespace engine
{
class Canvas;
class RectTransform;

/// What a graphic is drawn with this frame.
struct PaintContext
{
    DrawList2D* list = nullptr;
    float alpha = 1.0f;      // opacity groups above it
    float pixelScale = 1.0f; // drawable pixels per local unit (text rasterises at this size)
};

/// Base of every drawn interface element: a colour (with alpha), whether it takes pointer hits, and the
/// geometry it paints into its rectangle.
class Graphic : public Component
{
public:
    Color color = Color::white();
    bool raycastTarget = true;
    /// Multiplied into the colour by selectables (pressed, disabled looks).
    Color stateTint = Color::white();

    RectTransform* rectTransform();
    void Awake() override;

    /// Appends this graphic's triangles (in world space: screen pixels for screen-space canvases).
    virtual void Paint(const PaintContext& ctx) = 0;
    /// Whether a screen point hits it (inside its rectangle by default).
    virtual bool HitTest(Vector2 screenPoint);

    void Deserialize(ComponentReader& reader) override;

protected:
    Color32 DrawColor(float alpha) const;
    /// A textured quad over the local rectangle r with texture coordinates uv (u0, v0, u1, v1).
    void PaintQuad(const PaintContext& ctx, const std::shared_ptr<Texture>& texture, const Rect& r,
                   Vector4 uv, Color32 color);
};
} // namespace engine
