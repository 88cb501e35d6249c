/*
 * Generates a capsule body with a curved face patch and hands it to the object's MeshFilter.
 * BuildMesh first corrects its inputs, then looks for a mesh already built from the same corrected
 * values, and only otherwise computes vertices and triangles. Body and face share one set of
 * vertex arrays but use separate sub-meshes, so each can have its own material. Guests with equal
 * values share one mesh, so changing it for one changes it for all.
 */
#include "guests/GuestBody.h"

#include "engine/core/ComponentReader.h"
#include "engine/core/ComponentRegistry.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Maths.h"
#include "engine/render/Mesh.h"
#include "engine/render/MeshBuilder.h"
#include "engine/render/MeshFilter.h"

#include <algorithm>
#include <cmath>
#include <map>
#include <string>
#include <tuple>
#include <vector>

using namespace engine;

REGISTER_COMPONENT(GuestBody)

void GuestBody::Deserialize(ComponentReader& reader)
{
    reader.Read("radius", radius);
    reader.Read("height", height);
    reader.Read("faceCenterY", faceCenterY);
    reader.Read("faceHeight", faceHeight);
    reader.Read("faceAngle", faceAngle);
}

void GuestBody::Awake()
{
    MeshFilter* filter = GetComponent<MeshFilter>();
    if (!filter) filter = gameObject()->AddComponent<MeshFilter>();
    filter->SetMesh(BuildMesh(radius, height, faceCenterY, faceHeight, faceAngle));
}

std::shared_ptr<Mesh> GuestBody::BuildMesh(float radius, float height, float faceCenterY, float faceHeight,
                                           float faceAngle)
{
    // Non-finite values are replaced first, because std::clamp would let a NaN through.
    auto finite = [](float v, float fallback) { return std::isfinite(v) ? v : fallback; };
    float r = std::clamp(finite(radius, 0.12f), 0.01f, 10.0f);
    // The order matters: the height's lower limit depends on the radius, and the face's limits
    // depend on the height. With radius 0.12, a height of 0.1 becomes 0.24, the shortest possible
    // capsule. This also keeps each lower limit at or below its upper one, which std::clamp
    // requires.
    float h = std::clamp(finite(height, 0.34f), 2 * r, 40.0f);
    float fh = std::clamp(finite(faceHeight, 0.12f), 0.01f, h);
    float fy = std::clamp(finite(faceCenterY, h * 0.6f), fh / 2, h - fh / 2);
    float fa = std::clamp(finite(faceAngle, 42), 5.0f, 85.0f);
    // A NaN is unequal to everything, so it is reported too. The check sits before the cache, so
    // bad values are logged on each call.
    if (r != radius || h != height || fh != faceHeight || fy != faceCenterY || fa != faceAngle)
        Log::Error("Guest body values out of shape (radius " + std::to_string(radius) + ", height " +
                   std::to_string(height) + ", face at " + std::to_string(faceCenterY) + " size " +
                   std::to_string(faceHeight) + ", angle " + std::to_string(faceAngle) +
                   "); drawn corrected");

    // Keyed by the corrected values, which hold no NaN that would upset the map's ordering. The
    // cache keeps its meshes alive until the program ends.
    static std::map<std::tuple<float, float, float, float, float>, std::shared_ptr<Mesh>> cache;
    auto key = std::make_tuple(r, h, fy, fh, fa);
    if (auto it = cache.find(key); it != cache.end()) return it->second;

    std::shared_ptr<Mesh> bean = MeshBuilder::Capsule(r, h, 32, 8);
    std::vector<Vector3> v = bean->vertices();
    std::vector<Vector3> n = bean->normals();
    std::vector<Vector2> uv = bean->uv();
    for (Vector3& p : v)
        p.y += h / 2; // stands on the origin
    std::vector<uint32_t> body = bean->GetTriangles(0);

    // The face follows the surface, a hair in front of it so it never fights the body for depth.
    const int cols = 12, rows = 8;
    const float lift = r * 0.03f;
    // The face gets its own vertices after the body's, and its triangles count from here.
    uint32_t first = static_cast<uint32_t>(v.size());
    // Both loops include their upper end: 8 rows and 12 columns of quads need 9 by 13 = 117
    // vertices.
    for (int j = 0; j <= rows; ++j)
    {
        float y = fy - fh / 2 + fh * static_cast<float>(j) / rows;
        // The nearest point on the capsule's inner axis. On the straight part dy is 0 and rho is
        // the full radius; on a rounded end the ring narrows. With the default sizes the top of
        // the face is at 0.27 and the axis stops at 0.22, so dy is 0.05 and rho about 0.109. The
        // max guards the root against a slightly negative value from rounding.
        Vector3 axis{0, std::clamp(y, r, h - r), 0};
        float dy = y - axis.y;
        float rho = std::sqrt(std::max(r * r - dy * dy, 0.0f));
        for (int i = 0; i <= cols; ++i)
        {
            float t = static_cast<float>(i) / cols;
            float a = Maths::Deg2Rad * Maths::LerpUnclamped(fa, -fa, t); // left to right seen from in front
            Vector3 p{rho * std::sin(a), y, rho * std::cos(a)};
            Vector3 normal = (p - axis).Normalized();
            v.push_back(p + normal * lift);
            n.push_back(normal);
            uv.push_back({t, static_cast<float>(j) / rows});
        }
    }
    std::vector<uint32_t> face;
    // Reads v and n by reference, so it must run after they are filled and before they are moved
    // into the mesh. A triangle whose cross product points against its summed normals has two
    // corners swapped, which makes the winding agree with the outward side.
    auto tri = [&](uint32_t a, uint32_t b, uint32_t c)
    {
        Vector3 outward = n[a] + n[b] + n[c];
        if (Vector3::Dot(Vector3::Cross(v[b] - v[a], v[c] - v[a]), outward) < 0) std::swap(b, c);
        face.insert(face.end(), {a, b, c});
    };
    for (int j = 0; j < rows; ++j)
        for (int i = 0; i < cols; ++i)
        {
            // A row holds 13 vertices, so the first quad uses offsets 0, 1, 14 and 13 from first
            // and is split along the diagonal from a to c.
            uint32_t a = first + static_cast<uint32_t>(j * (cols + 1) + i);
            uint32_t b = a + 1, c = a + cols + 2, d = a + cols + 1;
            tri(a, b, c);
            tri(a, c, d);
        }

    auto mesh = std::make_shared<Mesh>();
    mesh->name = "GuestBody";
    mesh->SetVertices(std::move(v));
    mesh->SetNormals(std::move(n));
    mesh->SetUVs(std::move(uv));
    mesh->SetSubMeshCount(2);
    // Body first, face second: Guest::SetExpression shifts the texture of material 1 and relies on
    // this order.
    mesh->SetTriangles(std::move(body), 0);
    mesh->SetTriangles(std::move(face), 1);
    mesh->RecalculateBounds();
    cache[key] = mesh;
    return mesh;
}
