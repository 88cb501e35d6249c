#pragma once

#include "engine/core/Component.h"
#include "engine/core/Vector.h"

#include <vector>

namespace engine
{
enum class CanvasRenderMode
{
    ScreenSpaceOverlay,
    ScreenSpaceCamera, // drawn like an overlay
    WorldSpace
};

enum class CanvasScaleMode
{
    ConstantPixelSize,
    ScaleWithScreenSize
};

/// The root of an interface tree. A screen-space root canvas covers the screen: its rectangle is the
/// screen divided by its scale factor, which follows the reference resolution (750 x 1334 by default),
/// and its transform maps its rectangle onto screen pixels. Canvases are drawn after every camera, in
/// sorting order; nested canvases draw with their parent unless they override sorting.
class Canvas : public Component
{
public:
    CanvasRenderMode renderMode = CanvasRenderMode::ScreenSpaceOverlay;
    int sortingOrder = 0;
    bool overrideSorting = false;
    CanvasScaleMode uiScaleMode = CanvasScaleMode::ScaleWithScreenSize;
    Vector2 referenceResolution{750.0f, 1334.0f};
    /// 0 matches the width, 1 the height, between blends logarithmically.
    float matchWidthOrHeight = 0.0f;
    float scaleFactor = 1.0f; // for ConstantPixelSize

    Canvas();
    ~Canvas() override;
    static const std::vector<Canvas*>& allCanvases();

    bool isRootCanvas() const;
    /// The canvas that draws this one: itself when root or overriding sorting.
    Canvas* rootCanvas() const;
    /// Screen pixels per canvas unit.
    float ScaleFactor() const;
    /// Its rectangle's size in canvas units (screen-space canvases).
    Vector2 canvasSize() const;
    /// Puts a screen-space root canvas over the screen (done every frame by the interface system).
    void PlaceOnScreen();

    void Awake() override;
    void Deserialize(ComponentReader& reader) override;
};

/// Opacity and input for a subtree: alpha multiplies down, interactable and blocksRaycasts are anded.
class CanvasGroup : public Component
{
public:
    float alpha = 1.0f;
    bool interactable = true;
    bool blocksRaycasts = true;
    bool ignoreParentGroups = false;

    void Deserialize(ComponentReader& reader) override;
};
} // namespace engine
