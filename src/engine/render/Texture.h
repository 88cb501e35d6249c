#pragma once

#include "engine/render/GpuResource.h"

#include <memory>
#include <string>

namespace engine
{
enum class TextureWrapMode
{
    Repeat,
    Clamp
};

enum class FilterMode
{
    Point,
    Bilinear,
    Trilinear
};

/// Base of everything a material or an interface image can sample: run-time textures and render textures.
class Texture
{
public:
    Texture() = default;
    Texture(const Texture&) = delete;
    Texture& operator=(const Texture&) = delete;
    virtual ~Texture() = default;

    std::string name;
    TextureWrapMode wrapMode = TextureWrapMode::Repeat;
    FilterMode filterMode = FilterMode::Bilinear;

    int width() const { return width_; }
    int height() const { return height_; }
    /// Changes whenever the contents change, so a backend knows when to upload again.
    unsigned version() const { return version_; }

    /// Backend data (owned here so it goes with the texture).
    mutable std::unique_ptr<GpuResource> gpu;

protected:
    int width_ = 0;
    int height_ = 0;
    unsigned version_ = 1;
};
} // namespace engine
