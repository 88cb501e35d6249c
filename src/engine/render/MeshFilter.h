#pragma once

#include "engine/core/Component.h"
#include "engine/render/Mesh.h"

#include <memory>
#include <string>

namespace engine
{
/// Holds the mesh its object's MeshRenderer draws. `mesh()` gives this object its own copy on first use
/// (to change it), `sharedMesh` is the shared one.
class MeshFilter : public Component
{
public:
    std::shared_ptr<Mesh> sharedMesh;

    Mesh* mesh();
    void SetMesh(std::shared_ptr<Mesh> m)
    {
        sharedMesh = std::move(m);
        isOwnCopy_ = false;
    }

    /// "mesh": a resource path ("Meshes/Cup") or a built-in shape ("Builtin/Cube", "Builtin/Sphere",
    /// "Builtin/Quad", "Builtin/Capsule", "Builtin/Plane").
    void Deserialize(ComponentReader& reader) override;
    static std::shared_ptr<Mesh> Builtin(const std::string& name);

private:
    bool isOwnCopy_ = false;
};
} // namespace engine
