#pragma once

#include "engine/core/EngineSystem.h"
#include "engine/render/RenderBackend.h"
#include "engine/render/RenderFrame.h"

#include <functional>
#include <memory>

namespace engine
{
class Engine;

/// Pixel rectangle of the drawable the logical screen is shown in (letterboxed by the window).
struct ScreenViewport
{
    int x = 0, y = 0, width = 0, height = 0;
    int drawableWidth = 0, drawableHeight = 0;
};

/// Draws every camera once per frame (after LateUpdate), then the interface canvases on top.
class RenderSystem : public EngineSystem
{
public:
    static inline RenderSystem* instance = nullptr;

    /// Installs the renderer (and the interface and audio systems when missing). Headless it draws
    /// nothing; otherwise it needs the window's GL context and falls back to drawing nothing, with a
    /// logged error, when the GL backend cannot start.
    static RenderSystem* Install(Engine& engine, bool headless);

    explicit RenderSystem(std::unique_ptr<RenderBackend> backend);
    ~RenderSystem() override;

    RenderBackend& backend() { return *backend_; }
    bool isHeadless() const { return !backend_->isGpu(); }
    void Render() override;

    /// Collects what each camera draws from the loaded scenes (public so tests can look at it).
    RenderFrame BuildFrame() const;

    /// Fills the interface part of a frame (set by the interface system).
    static inline std::function<void(RenderFrame&)> collectInterface;
    /// Where the logical screen lands in the window (set by the window; the whole drawable otherwise).
    static inline ScreenViewport viewport;

    int framesRendered() const { return framesRendered_; }
    /// The cost of every frame drawn so far (draw calls, triangles, state changes, pixels when counted).
    const RenderStats& stats() const { return stats_; }

private:
    std::unique_ptr<RenderBackend> backend_;
    RenderStats stats_;
    int framesRendered_ = 0;
};
} // namespace engine
