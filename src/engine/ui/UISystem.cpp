/*
 * Connects the interface to input and rendering through hooks that the constructor installs.
 * Layout brings rectangles up to date, and both hit testing and painting run it first and then
 * share one drawing order, walked backwards for hits and forwards for painting. Update turns mouse
 * and touch input into a press and a release, with the pressed handler remembered between them.
 * Destroyed objects are removed from that memory and from the stored canvas rectangles.
 */
#include "engine/ui/UISystem.h"

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/input/Input.h"
#include "engine/input/Screen.h"
#include "engine/render/Camera.h"
#include "engine/render/RenderFrame.h"
#include "engine/render/RenderSystem.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Dropdown.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/LayoutGroup.h"
#include "engine/ui/RectTransform.h"

#include <algorithm>
#include <map>

namespace engine
{
namespace
{
// One graphic with the state its groups leave it: raycast is true only if both the groups and the
// graphic itself accept pointer hits.
struct Entry
{
    Graphic* graphic;
    float alpha;
    bool raycast;
};

struct CanvasDraw
{
    Canvas* canvas;
    std::vector<Entry> entries;
};

// A canvas waiting for its own walk, with the opacity and hit blocking inherited at the place
// where it was found.
struct SubCanvas
{
    Canvas* canvas;
    float alpha;
    bool blocks;
};

// Collects graphics with parents before children. Alpha and blocks are passed by value, so what a
// group changes reaches its descendants but not its siblings.
void Walk(GameObject* go, float alpha, bool blocks, bool isTop, CanvasDraw& out,
          std::vector<SubCanvas>& separate)
{
    if (!go->activeSelf() || go->isDestroyed()) return;
    // The starting canvas is exempt, as it would otherwise be set aside again on each walk and its
    // graphics never collected.
    if (!isTop)
        if (auto* c = go->GetComponent<Canvas>(); c && c->enabled() && c->overrideSorting)
        {
            separate.push_back({c, alpha, blocks});
            return;
        }
    for (CanvasGroup* g : go->GetComponents<CanvasGroup>())
    {
        if (!g->enabled()) continue;
        // Replaces the inherited values instead of combining with them, so such a group can be
        // opaque and clickable under a faded, non-blocking parent.
        if (g->ignoreParentGroups)
        {
            alpha = g->alpha;
            blocks = g->blocksRaycasts;
        }
        else
        {
            alpha *= g->alpha;
            blocks = blocks && g->blocksRaycasts;
        }
    }
    for (Graphic* g : go->GetComponents<Graphic>())
        if (g->enabled()) out.entries.push_back({g, alpha, blocks && g->raycastTarget});
    for (Transform* t : go->transform()->children())
        Walk(t->gameObject(), alpha, blocks, false, out, separate);
}

/// Every canvas with its graphics, in drawing order.
std::vector<CanvasDraw> DrawOrder()
{
    std::vector<CanvasDraw> out;
    std::vector<SubCanvas> pending;
    for (Canvas* c : Canvas::allCanvases())
        if (c->isActiveAndEnabled() && c->isRootCanvas()) pending.push_back({c, 1.0f, true});
    // Parents' opacity groups reach into canvases that sort on their own.
    for (size_t i = 0; i < pending.size(); ++i)
    {
        CanvasDraw d{pending[i].canvas, {}};
        std::vector<SubCanvas> separate;
        Walk(d.canvas->gameObject(), pending[i].alpha, pending[i].blocks, true, d, separate);
        out.push_back(std::move(d));
        for (const SubCanvas& s : separate)
            if (s.canvas->isActiveAndEnabled()) pending.push_back(s);
    }
    // Canvases with the same sorting order keep the order in which they were found.
    std::stable_sort(out.begin(), out.end(),
                     [](const CanvasDraw& a, const CanvasDraw& b)
                     { return a.canvas->sortingOrder < b.canvas->sortingOrder; });
    return out;
}

// Works from the top down: whatever a parent's layout groups set on a child is in place before
// that child's own groups run.
void LayoutTree(GameObject* go)
{
    if (!go->activeSelf() || go->isDestroyed()) return;
    if (auto* rt = go->GetComponent<RectTransform>()) rt->ApplyPending();
    for (LayoutGroup* g : go->GetComponents<LayoutGroup>())
        if (g->enabled()) g->ApplyLayout();
    for (Transform* t : go->transform()->children())
        LayoutTree(t->gameObject());
}

// Root canvas rectangles as of the last layout, used to notice a change of size. Keys are
// addresses, so entries must go when the object is destroyed, or a new canvas at the same address
// could match an old rectangle.
std::map<const Canvas*, Rect>& LastCanvasRects()
{
    static std::map<const Canvas*, Rect> rects;
    return rects;
}

// Climbs from the hit object to the nearest one with an active handler, so a press on a label
// inside a button reaches the button. The owner is the object holding that handler, or null if
// there is none.
PointerHandler* HandlerFor(GameObject* go, GameObject*& owner)
{
    for (Transform* t = go ? go->transform() : nullptr; t; t = t->parent())
        for (const auto& c : t->gameObject()->components())
            if (auto* h = dynamic_cast<PointerHandler*>(c.get()); h && c->isActiveAndEnabled())
            {
                owner = t->gameObject();
                return h;
            }
    owner = nullptr;
    return nullptr;
}
} // namespace

// Can be called repeatedly; an engine that already has the system gets the same one back.
UISystem* UISystem::Install(Engine& engine)
{
    if (auto* s = engine.GetSystem<UISystem>()) return s;
    return engine.AddSystem(std::make_unique<UISystem>());
}

UISystem::UISystem()
{
    instance = this;
    Input::pointerOverUI = [](Vector2 p) { return UISystem::IsOverUI(p); };
    // The hook captures this object, so it must not outlive it; the destructor clears it.
    RenderSystem::collectInterface = [this](RenderFrame& f) { Paint(f); };
}

UISystem::~UISystem()
{
    // If a newer system has taken over, the hooks belong to it and must be left alone.
    if (instance == this)
    {
        instance = nullptr;
        Input::pointerOverUI = nullptr;
        RenderSystem::collectInterface = nullptr;
    }
    LastCanvasRects().clear();
}

void UISystem::Layout()
{
    auto& last = LastCanvasRects();
    for (Canvas* c : Canvas::allCanvases())
    {
        if (!c->isActiveAndEnabled() || !c->isRootCanvas()) continue;
        // Placement comes before the rectangle is read, so the comparison below sees the current
        // size.
        c->PlaceOnScreen();
        if (auto* rt = c->GetComponent<RectTransform>())
        {
            Rect now = rt->rect();
            auto it = last.find(c);
            // Runs only when a remembered rectangle differs; on the first layout there is nothing
            // to compare with.
            if (it != last.end() && it->second != now) rt->KeepChildrenAnchored(it->second, now);
            last[c] = now;
        }
        LayoutTree(c->gameObject());
    }
}

// Lays out first so that hits match current positions, then goes through the drawing order in
// reverse. World-space canvases are skipped, because the point is in screen pixels.
std::vector<Graphic*> UISystem::RaycastAll(Vector2 p)
{
    Layout();
    std::vector<Graphic*> hits;
    std::vector<CanvasDraw> order = DrawOrder();
    for (auto c = order.rbegin(); c != order.rend(); ++c)
    {
        if (c->canvas->renderMode == CanvasRenderMode::WorldSpace) continue;
        for (auto e = c->entries.rbegin(); e != c->entries.rend(); ++e)
            if (e->raycast && e->graphic->isActiveAndEnabled() && e->graphic->HitTest(p))
                hits.push_back(e->graphic);
    }
    return hits;
}

Graphic* UISystem::RaycastAt(Vector2 p)
{
    std::vector<Graphic*> hits = RaycastAll(p);
    return hits.empty() ? nullptr : hits.front();
}

void UISystem::SetDismissHandler(Dropdown* d)
{
    if (instance) instance->dismiss_ = d;
}

void UISystem::ClearDismissHandler(Dropdown* d)
{
    // Clears the handler only if it is still this one, so a closing list cannot unregister another
    // that opened since.
    if (instance && instance->dismiss_ == d) instance->dismiss_ = nullptr;
}

void UISystem::PointerDown(Vector2 p)
{
    Graphic* hit = RaycastAt(p);
    if (dismiss_)
    {
        Transform* dt = dismiss_->transform();
        // The drop-down's own object and everything below it count as inside. A press elsewhere
        // hides the list and is still delivered to what it hit.
        bool inside = hit && (hit->transform() == dt || hit->transform()->IsChildOf(dt));
        if (!inside) dismiss_->Hide();
    }
    pressedHandler_ = HandlerFor(hit ? hit->gameObject() : nullptr, pressed_);
    if (pressedHandler_) pressedHandler_->OnPointerDown({p, 0});
}

void UISystem::PointerUp(Vector2 p)
{
    if (!pressedHandler_ || !pressed_) return;
    // The press is forgotten before the handler is called, so a callback that feeds another press
    // or release does not meet the old one.
    PointerHandler* h = pressedHandler_;
    GameObject* owner = pressed_;
    pressedHandler_ = nullptr;
    pressed_ = nullptr;
    h->OnPointerUp({p, 0});
    // Hit testing happens after OnPointerUp, so it sees changes made there. A click needs the
    // release to land on the owner or a descendant; pressing a button's label and releasing on its
    // background still counts.
    Graphic* hit = RaycastAt(p);
    if (owner->isDestroyed() || !hit) return;
    if (hit->transform() == owner->transform() || hit->transform()->IsChildOf(owner->transform()))
        h->OnPointerClick({p, 0});
}

void UISystem::EarlyUpdate()
{
    Layout();
}

// The mouse takes precedence, then the first touch in a matching phase. The press is handled
// before the release, so a tap that begins and ends within one frame still clicks.
void UISystem::Update(float)
{
    bool down = Input::GetMouseButtonDown(0), up = Input::GetMouseButtonUp(0);
    Vector2 downAt{Input::mousePosition().x, Input::mousePosition().y}, upAt = downAt;
    for (int i = 0; i < Input::touchCount(); ++i)
    {
        Touch t = Input::GetTouch(i);
        if (!down && t.phase == TouchPhase::Began)
        {
            down = true;
            downAt = t.position;
        }
        if (!up && (t.phase == TouchPhase::Ended || t.phase == TouchPhase::Canceled))
        {
            up = true;
            upAt = t.position;
        }
    }
    if (down) PointerDown(downAt);
    if (up) PointerUp(upAt);
}

// Drops the bare pointers to the object, so a later release does not call a handler that is gone.
void UISystem::OnObjectDestroyed(GameObject* object)
{
    if (object == pressed_)
    {
        pressed_ = nullptr;
        pressedHandler_ = nullptr;
    }
    for (auto it = LastCanvasRects().begin(); it != LastCanvasRects().end();)
    {
        if (it->first->gameObject() == object)
            it = LastCanvasRects().erase(it);
        else
            ++it;
    }
}

// Fills one draw list per canvas, reusing lists from earlier frames. The frame receives bare
// pointers to lists owned here, so it has to be consumed before the next Paint clears them.
void UISystem::Paint(RenderFrame& frame)
{
    Layout();
    std::vector<CanvasDraw> order = DrawOrder();
    // Converts screen units to viewport pixels: a viewport 1440 high for a screen of 720 gives 2.
    // A zero height on either side falls back to 1.
    float viewportScale =
        RenderSystem::viewport.height > 0 && Screen::height > 0
            ? static_cast<float>(RenderSystem::viewport.height) / static_cast<float>(Screen::height)
            : 1.0f;
    size_t usedOverlay = 0, usedWorld = 0;
    for (const CanvasDraw& d : order)
    {
        bool world = d.canvas->renderMode == CanvasRenderMode::WorldSpace;
        auto& pool = world ? worldLists_ : overlays_;
        size_t& used = world ? usedWorld : usedOverlay;
        if (used == pool.size()) pool.push_back(std::make_unique<DrawList2D>());
        DrawList2D* list = pool[used++].get();
        list->Clear();
        list->sortingOrder = d.canvas->sortingOrder;
        for (const Entry& e : d.entries)
        {
            // The absolute value handles mirrored objects, and a scale of zero is treated as 1
            // below so that the pixel scale stays positive.
            float scale = std::fabs(e.graphic->transform()->lossyScale().y);
            e.graphic->Paint({list, e.alpha, (world ? 100.0f : viewportScale) * (scale > 0 ? scale : 1.0f)});
        }
        if (!world)
            frame.overlays.push_back(list);
        else
            for (CameraPass& pass : frame.passes)
                if (pass.camera->SeesLayer(d.canvas->gameObject()->layer)) pass.worldCanvases.push_back(list);
    }
    // Frees lists beyond those used this frame. The ones handed to the frame lie before the cut
    // and keep their addresses.
    overlays_.resize(usedOverlay);
    worldLists_.resize(usedWorld);
}
} // namespace engine
