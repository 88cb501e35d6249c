// The run's dump lists what the interface shows: every active text and image widget, in drawing order.
#include "engine/core/GameObject.h"
#include "engine/platform/Dump.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"

#include <algorithm>
#include <nlohmann/json.hpp>

namespace engine
{
namespace
{
struct Drawn
{
    Graphic* graphic;
    float alpha; // opacity groups above it
};

struct CanvasWidgets
{
    Canvas* canvas;
    // Opacity inherited from above the canvas's object; groups on the object itself are left for
    // Walk to apply.
    float alpha;
    std::vector<Drawn> widgets;
};

// Mirrors the interface system's drawing walk: opacity groups multiply down, and a nested canvas that
// sorts on its own is drawn as a canvas of its own.
void Walk(GameObject* go, float alpha, bool isTop, CanvasWidgets& out, std::vector<CanvasWidgets>& separate)
{
    // An inactive object drops its whole subtree, while a disabled graphic further down leaves out
    // only itself.
    if (!go->activeSelf() || go->isDestroyed()) return;
    // The canvas a walk starts from must not be split off again: one that overrides sorting would
    // queue itself forever and its widgets would never be listed.
    if (!isTop)
        if (auto* c = go->GetComponent<Canvas>(); c && c->enabled() && c->overrideSorting)
        {
            // Passes on alpha before this object's own groups are applied, because the later walk
            // starting here applies them. Doing it in both places would turn a group of 0.5 into
            // 0.25.
            separate.push_back({c, alpha, {}});
            return;
        }
    // Under an inherited 0.5, a group of 0.4 gives 0.2, or 0.4 when it ignores its parents. The
    // parameter is a copy, so siblings of this object are unaffected.
    for (CanvasGroup* g : go->GetComponents<CanvasGroup>())
        if (g->enabled()) alpha = g->ignoreParentGroups ? g->alpha : alpha * g->alpha;
    // An object's own graphics go in before its children's, so a parent comes earlier in the list
    // than what lies on top of it.
    for (Graphic* g : go->GetComponents<Graphic>())
        if (g->enabled()) out.widgets.push_back({g, alpha});
    for (Transform* t : go->transform()->children())
        Walk(t->gameObject(), alpha, false, out, separate);
}

std::vector<Drawn> DrawnWidgets()
{
    std::vector<CanvasWidgets> canvases;
    std::vector<CanvasWidgets> pending;
    for (Canvas* c : Canvas::allCanvases())
        if (c->isActiveAndEnabled() && c->isRootCanvas()) pending.push_back({c, 1.0f, {}});
    // Goes by index because the body appends to pending, which may reallocate. Split-off canvases
    // are walked in turn, so those nested inside them are found as well.
    for (size_t i = 0; i < pending.size(); ++i)
    {
        CanvasWidgets d{pending[i].canvas, pending[i].alpha, {}};
        std::vector<CanvasWidgets> separate;
        Walk(d.canvas->gameObject(), d.alpha, true, d, separate);
        canvases.push_back(std::move(d));
        for (CanvasWidgets& s : separate)
            if (s.canvas->isActiveAndEnabled()) pending.push_back(std::move(s));
    }
    // Stable, so canvases with equal sorting order keep the order they were walked in, roots
    // before split-off ones: orders 0, 5, 0 come out as first, third, second.
    std::stable_sort(canvases.begin(), canvases.end(),
                     [](const CanvasWidgets& a, const CanvasWidgets& b)
                     { return a.canvas->sortingOrder < b.canvas->sortingOrder; });
    std::vector<Drawn> out;
    for (const CanvasWidgets& c : canvases)
        out.insert(out.end(), c.widgets.begin(), c.widgets.end());
    return out;
}

// Exists for its initialiser, which registers both sections during static initialisation. The
// widgets are gathered anew whenever a section's callback runs, not at registration.
const bool registered = []
{
    Dump::Register("texts",
                   []
                   {
                       nlohmann::json list = nlohmann::json::array();
                       for (const Drawn& d : DrawnWidgets())
                           if (auto* t = dynamic_cast<Text*>(d.graphic))
                               list.push_back({{"path", t->gameObject()->Path()}, {"text", t->text}});
                       return list;
                   });
    Dump::Register("images",
                   []
                   {
                       nlohmann::json list = nlohmann::json::array();
                       for (const Drawn& d : DrawnWidgets())
                           if (auto* image = dynamic_cast<Image*>(d.graphic))
                           {
                               // The size is reported in the rectangle's local units, the rect in
                               // world space, so the two differ when the canvas is scaled.
                               Rect r = image->rectTransform()->rect();
                               Rect w = image->rectTransform()->WorldRect();
                               nlohmann::json entry = {
                                   {"path", image->gameObject()->Path()},
                                   {"sprite", image->sprite ? image->sprite->name : std::string()},
                                   {"size", {r.width, r.height}},
                                   {"rect", {w.x, w.y, w.width, w.height}},
                                   {"alpha", image->color.a * d.alpha},
                                   {"fill", image->fillAmount()}};
                               // Where a filled picture shows its fill, so a check can read which part of a
                               // bar a zone covers without looking at pixels.
                               if (image->type == ImageType::Filled)
                               {
                                   std::vector<Vector2> tri = image->FillTriangles();
                                   // An empty fill is written as an empty array, which also keeps
                                   // tri[0] below from reading an empty list.
                                   if (tri.empty())
                                       entry["drawn"] = nlohmann::json::array();
                                   else
                                   {
                                       Vector2 lo = tri[0], hi = tri[0];
                                       for (const Vector2& p : tri)
                                       {
                                           lo = {std::min(lo.x, p.x), std::min(lo.y, p.y)};
                                           hi = {std::max(hi.x, p.x), std::max(hi.y, p.y)};
                                       }
                                       // Maps the bounding box of the unit-square triangles onto
                                       // the world rectangle as x, y, width, height. With w.x 100
                                       // and w.width 200, a fill spanning 0 to 0.25 across gives x
                                       // 100 and width 50. A radial fill may cover only part of
                                       // its box.
                                       entry["drawn"] = {w.x + lo.x * w.width, w.y + lo.y * w.height,
                                                         (hi.x - lo.x) * w.width, (hi.y - lo.y) * w.height};
                                   }
                               }
                               list.push_back(std::move(entry));
                           }
                       return list;
                   });
    return true;
}();
} // namespace
} // namespace engine
