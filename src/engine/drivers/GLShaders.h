#pragma once

namespace engine::GLShaders
{
/// Meshes: toon shading (a smoothed two-tone ramp between shadow and lit colours), textures with scale
/// and offset, a normal map, vertex colours. uLit = 0 draws unlit.
extern const char* const kMeshVertex;
extern const char* const kMeshFragment;
/// Textured, vertex-coloured triangles: interface, lines, effect billboards.
extern const char* const kFlatVertex;
extern const char* const kFlatFragment;
/// Fluid particles: camera-facing quads shaded as spheres, writing sphere depth.
extern const char* const kSphereVertex;
extern const char* const kSphereFragment;
} // namespace engine::GLShaders
