#pragma once

#include "engine/render/Texture.h"

#include <memory>
#include <string>

namespace engine
{
class Texture2D;

/// A texture a camera draws into; interface raw images and materials can show it. Shared by resource
/// path ("RenderTextures/Preview", a .rt file {"width": 512, "height": 512}) or created in code.
class RenderTexture : public Texture
{
public:
    RenderTexture(int width, int height, int depthBits = 24);

    int depth() const { return depth_; }
    /// Changes the size (the backend makes new storage on its next use).
    void Resize(int width, int height);
    /// Copies what was last drawn into it (window builds only); false headless.
    bool ReadPixels(Texture2D& into) const;

    static std::shared_ptr<RenderTexture> Load(const std::string& path);

private:
    int depth_;
};
} // namespace engine
