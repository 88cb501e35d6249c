/*
 * Supplies what drawn elements share: a guaranteed rectangle, the default hit test, the final
 * colour and a quad placed in world space. Derived Paint methods combine DrawColor and PaintQuad.
 */
#include "engine/ui/Graphic.h"

#include "engine/core/ComponentReader.h"
#include "engine/core/GameObject.h"
#include "engine/ui/RectTransform.h"

namespace engine
{
RectTransform* Graphic::rectTransform()
{
    return RectTransform::Ensure(gameObject());
}

void Graphic::Awake()
{
    rectTransform();
}

bool Graphic::HitTest(Vector2 p)
{
    return rectTransform()->ContainsWorldPoint(p);
}

Color32 Graphic::DrawColor(float alpha) const
{
    // The alphas multiply: 0.8 in the colour, 0.5 in the tint and 0.5 from the groups give 0.2.
    Color c = color * stateTint;
    c.a *= alpha;
    return Color32::From(c);
}

void Graphic::PaintQuad(const PaintContext& ctx, const std::shared_ptr<Texture>& texture, const Rect& r,
                        Vector4 uv, Color32 c)
{
    const Matrix4x4& m = transform()->localToWorldMatrix();
    // Corners run bottom-left, bottom-right, top-right, top-left, and the texture coordinates
    // below must keep that order.
    Vector3 p[4] = {m.MultiplyPoint3x4({r.xMin(), r.yMin(), 0}), m.MultiplyPoint3x4({r.xMax(), r.yMin(), 0}),
                    m.MultiplyPoint3x4({r.xMax(), r.yMax(), 0}), m.MultiplyPoint3x4({r.xMin(), r.yMax(), 0})};
    Vector2 t[4] = {{uv.x, uv.y}, {uv.z, uv.y}, {uv.z, uv.w}, {uv.x, uv.w}};
    ctx.list->Quad(texture, p, t, c);
}

void Graphic::Deserialize(ComponentReader& r)
{
    r.Read("color", color);
    r.Read("raycastTarget", raycastTarget);
}
} // namespace engine
