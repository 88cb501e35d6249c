/*
 * Hands out meshes, shared between objects until one of them asks to change its own. Deserialize
 * and Builtin put a shared mesh in place, and mesh() swaps it for a private clone on first call.
 * isOwnCopy_ records which of the two is held, so it must be reset whenever a shared mesh is
 * assigned.
 */
#include "engine/render/MeshFilter.h"

#include "engine/core/ComponentReader.h"
#include "engine/core/ComponentRegistry.h"
#include "engine/core/Log.h"
#include "engine/render/MeshBuilder.h"

#include <map>

namespace engine
{
REGISTER_COMPONENT(MeshFilter)

Mesh* MeshFilter::mesh()
{
    if (!sharedMesh)
    {
        sharedMesh = std::make_shared<Mesh>();
        isOwnCopy_ = true;
    }
    // Without the clone, editing a built-in cube would change the cube of every object that uses
    // it.
    if (!isOwnCopy_)
    {
        sharedMesh = sharedMesh->Clone();
        isOwnCopy_ = true;
    }
    return sharedMesh.get();
}

std::shared_ptr<Mesh> MeshFilter::Builtin(const std::string& name)
{
    static std::map<std::string, std::shared_ptr<Mesh>> cache;
    if (auto it = cache.find(name); it != cache.end()) return it->second;
    std::shared_ptr<Mesh> m;
    if (name == "Cube")
        m = MeshBuilder::Box({1, 1, 1});
    else if (name == "Sphere")
        m = MeshBuilder::Sphere(0.5f, 32, 20);
    else if (name == "Quad")
        m = MeshBuilder::Quad(1, 1);
    else if (name == "Capsule")
        m = MeshBuilder::Capsule(0.5f, 2.0f);
    else if (name == "Plane")
    {
        // A 10 x 10 ground facing up.
        m = MeshBuilder::Box({10, 0.0001f, 10});
    }
    // Unknown names are not cached and come back null, which Deserialize turns into a placeholder.
    if (m)
    {
        m->name = "Builtin/" + name;
        cache[name] = m;
    }
    return m;
}

void MeshFilter::Deserialize(ComponentReader& r)
{
    std::string path;
    if (!r.Read("mesh", path) || path.empty()) return;
    if (path.rfind("Builtin/", 0) == 0)
    {
        sharedMesh = Builtin(path.substr(8));
        if (!sharedMesh)
        {
            Log::Error("Unknown built-in mesh \"" + path + "\", drawing a placeholder");
            sharedMesh = Mesh::Placeholder();
        }
    }
    else
        sharedMesh = Mesh::LoadOrPlaceholder(path);
    isOwnCopy_ = false;
}
} // namespace engine
