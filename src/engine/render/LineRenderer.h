#pragma once

#include "engine/core/Color.h"
#include "engine/core/Vector.h"
#include "engine/render/Renderer.h"

#include <cstdint>
#include <vector>

namespace engine
{
enum class LineTextureMode
{
    Stretch, // the texture spans the whole line once
    Tile     // the texture repeats once per world unit of length (times the material's scale)
};

/// A line through its points (usually two), drawn as a band facing the camera, with a material whose
/// main texture may scroll.
class LineRenderer : public Renderer
{
public:
    bool useWorldSpace = true;
    float startWidth = 0.1f;
    float endWidth = 0.1f;
    float widthMultiplier = 1.0f;
    Color startColor = Color::white();
    Color endColor = Color::white();
    LineTextureMode textureMode = LineTextureMode::Stretch;
    /// Texture offset change per second of scaled time on the main texture (zero: none).
    Vector2 scrollSpeed{0, 0};

    int positionCount() const { return static_cast<int>(positions_.size()); }
    void SetPositionCount(int count);
    void SetPosition(int index, Vector3 p);
    Vector3 GetPosition(int index) const;
    void SetPositions(std::vector<Vector3> points) { positions_ = std::move(points); }
    /// Points in world space.
    std::vector<Vector3> WorldPositions() const;

    /// The band as seen from viewPosition: vertices, uvs, colours and triangle indices.
    void BuildGeometry(Vector3 viewPosition, std::vector<Vector3>& pos, std::vector<Vector2>& uv,
                       std::vector<Color>& col, std::vector<uint32_t>& idx) const;

    Bounds bounds() const override;
    void Update() override;
    void Deserialize(ComponentReader& reader) override;

private:
    std::vector<Vector3> positions_{{0, 0, 0}, {0, 0, 1}};
};
} // namespace engine
