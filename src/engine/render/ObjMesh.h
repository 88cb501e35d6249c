#pragma once

#include "engine/render/Mesh.h"

#include <memory>
#include <string>
#include <string_view>

namespace engine
{
/// Meshes as Wavefront OBJ text in the engine's own frame (left-handed, clockwise front faces): "v x y z
/// [r g b [a]]", "vt", "vn", polygon "f" lines (fanned into triangles) and "usemtl" starting a new sub-mesh.
class ObjMesh
{
public:
    /// Parses OBJ text; nullptr and a logged error naming source and line when it is malformed.
    static std::shared_ptr<Mesh> Parse(std::string_view text, std::string_view source);
    static std::string Write(const Mesh& mesh);
};
} // namespace engine
