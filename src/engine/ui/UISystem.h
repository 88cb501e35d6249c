#pragma once

#include "engine/core/EngineSystem.h"
#include "engine/core/Vector.h"
#include "engine/render/DrawList2D.h"
#include "engine/ui/PointerHandler.h"

#include <memory>
#include <vector>

namespace engine
{
class Engine;
class Graphic;
class Canvas;
class Dropdown;
struct RenderFrame;

/// Runs the interface: places screen canvases, runs layout groups, turns presses and releases on the
/// primary pointer into widget events (a press and release on a button clicks it), answers "is the
/// pointer over an interface element" for the input model, and paints the canvases for the renderer.
/// Layout, hit tests and clicks work headless.
class UISystem : public EngineSystem
{
public:
    static inline UISystem* instance = nullptr;
    static UISystem* Install(Engine& engine);
    UISystem();
    ~UISystem() override;

    /// Places canvases and runs layout groups now.
    static void Layout();
    /// The top-most graphic that takes pointer hits at a screen point (pixels, origin bottom-left).
    static Graphic* RaycastAt(Vector2 screenPoint);
    /// Every graphic hit, top-most first.
    static std::vector<Graphic*> RaycastAll(Vector2 screenPoint);
    /// Whether an interface element takes the pointer at a screen point.
    static bool IsOverUI(Vector2 screenPoint) { return RaycastAt(screenPoint) != nullptr; }

    /// Feeds one press or release of the primary pointer (the system does this from the input model).
    void PointerDown(Vector2 screenPoint);
    void PointerUp(Vector2 screenPoint);

    /// An open drop-down list closes when a press lands outside it.
    static void SetDismissHandler(Dropdown* d);
    static void ClearDismissHandler(Dropdown* d);

    /// Paints every canvas into draw lists (overlays in drawing order, world-space canvases apart).
    void Paint(RenderFrame& frame);
    const std::vector<std::unique_ptr<DrawList2D>>& overlayLists() const { return overlays_; }

    void EarlyUpdate() override;
    void Update(float deltaTime) override;
    void OnObjectDestroyed(GameObject* object) override;

private:
    std::vector<std::unique_ptr<DrawList2D>> overlays_;
    std::vector<std::unique_ptr<DrawList2D>> worldLists_;
    GameObject* pressed_ = nullptr;
    PointerHandler* pressedHandler_ = nullptr;
    Dropdown* dismiss_ = nullptr;
};
} // namespace engine
