#pragma once

#include "engine/core/Vector.h"
#include "engine/render/Texture.h"
#include "engine/render/Texture2D.h"

#include <cstdint>
#include <memory>
#include <vector>

namespace engine
{
struct Vertex2D
{
    Vector3 position; // screen pixels (origin bottom-left), or world units for world-space canvases
    Vector2 uv;
    Color32 color;
};

/// A run of triangles drawn with one texture.
struct Batch2D
{
    std::shared_ptr<Texture> texture;
    uint32_t firstIndex = 0;
    uint32_t indexCount = 0;
};

/// Interface geometry in drawing order: textured, vertex-coloured triangles batched by texture.
struct DrawList2D
{
    std::vector<Vertex2D> vertices;
    std::vector<uint32_t> indices;
    std::vector<Batch2D> batches;
    int sortingOrder = 0;

    void Clear()
    {
        vertices.clear();
        indices.clear();
        batches.clear();
    }
    /// Starts (or continues) the batch of this texture and returns the index of the next vertex.
    uint32_t Begin(const std::shared_ptr<Texture>& texture)
    {
        if (batches.empty() || batches.back().texture != texture)
            batches.push_back({texture, static_cast<uint32_t>(indices.size()), 0});
        return static_cast<uint32_t>(vertices.size());
    }
    void Triangle(uint32_t a, uint32_t b, uint32_t c)
    {
        indices.insert(indices.end(), {a, b, c});
        batches.back().indexCount += 3;
    }
    /// A quad from four corners given counter-clockwise from bottom-left.
    void Quad(const std::shared_ptr<Texture>& texture, const Vector3 p[4], const Vector2 uv[4], Color32 color)
    {
        uint32_t base = Begin(texture);
        for (int i = 0; i < 4; ++i)
            vertices.push_back({p[i], uv[i], color});
        Triangle(base, base + 1, base + 2);
        Triangle(base, base + 2, base + 3);
    }
};
} // namespace engine
