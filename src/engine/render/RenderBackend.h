#pragma once

#include "engine/render/RenderFrame.h"
#include "engine/render/RenderStats.h"

#include <cstdint>
#include <vector>

namespace engine
{
class RenderTexture;
class Texture2D;

/// Draws frames. The window build uses OpenGL; headless a backend that draws nothing.
class RenderBackend
{
public:
    virtual ~RenderBackend() = default;
    virtual const char* name() const = 0;
    virtual bool isGpu() const { return false; }
    virtual void Draw(const RenderFrame& frame) = 0;
    /// The last frame drawn to the screen, RGBA rows from the top. False when there is none.
    virtual bool ReadScreen(int& width, int& height, std::vector<uint8_t>& rgba)
    {
        (void)width, (void)height, (void)rgba;
        return false;
    }
    virtual bool ReadRenderTexture(const RenderTexture& source, Texture2D& into)
    {
        (void)source, (void)into;
        return false;
    }
    /// What the last Draw cost (all zero for a backend that draws nothing).
    const FrameStats& lastFrameStats() const { return stats_; }

protected:
    FrameStats stats_;
};

/// Headless: counts frames and draws nothing.
class NullRenderBackend : public RenderBackend
{
public:
    const char* name() const override { return "null"; }
    void Draw(const RenderFrame&) override { ++framesDrawn; }
    int framesDrawn = 0;
};
} // namespace engine
