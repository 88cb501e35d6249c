/*
 * Fits interface trees to the screen and keeps a list of the live canvases. A canvas enters the
 * list in its constructor and leaves it in its destructor. ScaleFactor is the base of the rest:
 * canvasSize divides the screen by it and PlaceOnScreen writes it into the root's transform, so
 * the two agree as long as both take it from there.
 */
#include "engine/ui/Canvas.h"

#include "engine/core/ComponentReader.h"
#include "engine/core/ComponentRegistry.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/input/Screen.h"
#include "engine/ui/RectTransform.h"

#include <algorithm>
#include <cmath>

namespace engine
{
REGISTER_COMPONENT(Canvas)
REGISTER_COMPONENT(CanvasGroup)

namespace
{
// Function-local, so the list exists before the first canvas constructor uses it. It holds plain
// pointers in construction order and owns none of them.
std::vector<Canvas*>& Registry()
{
    static std::vector<Canvas*> all;
    return all;
}
} // namespace

Canvas::Canvas()
{
    Registry().push_back(this);
}
Canvas::~Canvas()
{
    auto& r = Registry();
    r.erase(std::remove(r.begin(), r.end(), this), r.end());
}
const std::vector<Canvas*>& Canvas::allCanvases()
{
    return Registry();
}

bool Canvas::isRootCanvas() const
{
    // The search starts at the parent, so the canvas does not find itself.
    for (Transform* t = transform()->parent(); t; t = t->parent())
        if (t->gameObject()->GetComponent<Canvas>()) return false;
    return true;
}

Canvas* Canvas::rootCanvas() const
{
    // Keeps overwriting the result while climbing, so the topmost canvas wins over nearer ones.
    Canvas* found = const_cast<Canvas*>(this);
    for (Transform* t = transform()->parent(); t; t = t->parent())
        if (auto* c = t->gameObject()->GetComponent<Canvas>()) found = c;
    return found;
}

// The result is positive on every path, which canvasSize relies on when it divides. Sizes of zero
// or less give 1 instead of reaching the logarithm.
float Canvas::ScaleFactor() const
{
    if (uiScaleMode == CanvasScaleMode::ConstantPixelSize) return scaleFactor > 0 ? scaleFactor : 1.0f;
    float w = static_cast<float>(Screen::width), h = static_cast<float>(Screen::height);
    if (referenceResolution.x <= 0 || referenceResolution.y <= 0 || w <= 0 || h <= 0) return 1.0f;
    // Blending logarithms makes opposite ratios cancel evenly. A 1500 x 1334 screen against 750 x
    // 1334 is twice the width and the same height: match 0 gives 2, match 1 gives 1, and 0.5 gives
    // about 1.41.
    float lw = std::log2(w / referenceResolution.x), lh = std::log2(h / referenceResolution.y);
    float m = std::clamp(matchWidthOrHeight, 0.0f, 1.0f);
    return std::exp2(lw + (lh - lw) * m);
}

Vector2 Canvas::canvasSize() const
{
    // A 1500 x 2668 screen at scale 2 gives 750 x 1334 units.
    float s = ScaleFactor();
    return {static_cast<float>(Screen::width) / s, static_cast<float>(Screen::height) / s};
}

void Canvas::PlaceOnScreen()
{
    if (renderMode == CanvasRenderMode::WorldSpace || !isRootCanvas()) return;
    float s = ScaleFactor();
    Transform* t = transform();
    Vector3 pos{static_cast<float>(Screen::width) * 0.5f, static_cast<float>(Screen::height) * 0.5f, 0};
    // Each setter is called only on a difference, so a frame with an unchanged screen writes
    // nothing to the transform.
    if (t->position() != pos) t->SetPosition(pos);
    if (t->rotation() != Quaternion::identity()) t->SetRotation(Quaternion::identity());
    Vector3 scale{s, s, 1};
    if (t->localScale() != scale) t->SetLocalScale(scale);
}

void Canvas::Awake()
{
    // The rectangle must exist before the canvas is placed.
    RectTransform::Ensure(gameObject());
    PlaceOnScreen();
}

void Canvas::Deserialize(ComponentReader& r)
{
    std::string text;
    // An unknown mode is logged and the current one stays.
    if (r.Read("renderMode", text))
    {
        if (text == "ScreenSpaceOverlay")
            renderMode = CanvasRenderMode::ScreenSpaceOverlay;
        else if (text == "ScreenSpaceCamera")
            renderMode = CanvasRenderMode::ScreenSpaceCamera;
        else if (text == "WorldSpace")
            renderMode = CanvasRenderMode::WorldSpace;
        else
            Log::Error("Canvas on " + r.self()->Path() + ": unknown renderMode " + text);
    }
    r.Read("sortingOrder", sortingOrder);
    r.Read("overrideSorting", overrideSorting);
    // Any text other than ConstantPixelSize selects scaling with the screen, without an error.
    if (r.Read("uiScaleMode", text))
        uiScaleMode = text == "ConstantPixelSize" ? CanvasScaleMode::ConstantPixelSize
                                                  : CanvasScaleMode::ScaleWithScreenSize;
    r.Read("referenceResolution", referenceResolution);
    r.Read("matchWidthOrHeight", matchWidthOrHeight);
    r.Read("scaleFactor", scaleFactor);
}

void CanvasGroup::Deserialize(ComponentReader& r)
{
    r.Read("alpha", alpha);
    r.Read("interactable", interactable);
    r.Read("blocksRaycasts", blocksRaycasts);
    r.Read("ignoreParentGroups", ignoreParentGroups);
}
} // namespace engine
