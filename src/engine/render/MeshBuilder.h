#pragma once

#include "engine/core/Vector.h"
#include "engine/render/Mesh.h"

#include <memory>
#include <vector>

namespace engine
{
/// Procedural meshes: used by the asset generator, by placeholders and by run-time geometry. Every shape
/// is centred on the origin, faces outwards (clockwise seen from outside) and has normals and uvs.
class MeshBuilder
{
public:
    static std::shared_ptr<Mesh> Box(Vector3 size);
    /// A rectangle in the XY plane facing -Z (towards a camera that looks along +Z).
    static std::shared_ptr<Mesh> Quad(float width, float height);
    static std::shared_ptr<Mesh> Sphere(float radius, int segments = 24, int rings = 16);
    /// Upright along Y; height includes the two caps.
    static std::shared_ptr<Mesh> Capsule(float radius, float height, int segments = 24, int capRings = 8);
    static std::shared_ptr<Mesh> RoundedBox(Vector3 size, float radius, int segments = 4);
    /// Revolves a profile of (radius, height) points about Y. Corners sharper than sharpAngle degrees keep
    /// a crease.
    static std::shared_ptr<Mesh> Lathe(const std::vector<Vector2>& profile, int segments = 32,
                                       float sharpAngle = 40.0f);
    /// Extrudes a closed outline in the XY plane along Z by depth, with a rounded bevel of the given size
    /// on both rims.
    static std::shared_ptr<Mesh> Extrude(const std::vector<Vector2>& outline, float depth, float bevel = 0.0f,
                                         int bevelSegments = 3, float sharpAngle = 40.0f);

    /// Ear-clipping triangulation of a simple polygon (either orientation); indices into the polygon.
    static std::vector<uint32_t> Triangulate(const std::vector<Vector2>& polygon);
    static float SignedArea(const std::vector<Vector2>& polygon);
};
} // namespace engine
