/*
 * Turns one JSON mesh description into an .obj file. The shape named in it picks a builder or
 * supplies its own vertices and triangles; the result is then placed, optionally given planar
 * texture coordinates and one colour, and written through the Context. That order matters, because
 * the planar coordinates are computed from the placed positions and replace those of the builder.
 * A bad entry is reported to the Context under the mesh's path, and unusable geometry ends the
 * work before anything is written. Small readers supply defaults for absent numbers, so a
 * description can be short.
 */
#include "MeshGen.h"

#include "Outline.h"
#include "engine/core/Matrix4x4.h"
#include "engine/core/Quaternion.h"
#include "engine/render/MeshBuilder.h"
#include "engine/render/ObjMesh.h"

#include <cmath>

namespace assetgen
{
using engine::MeshBuilder;
using engine::Vector2;
using engine::Vector3;

namespace
{
// A value of the wrong type gives the fallback as silently as a missing one; no error is reported.
float Num(const nlohmann::json& o, const char* key, float fallback)
{
    auto it = o.find(key);
    return it != o.end() && it->is_number() ? it->get<float>() : fallback;
}

// Takes whole numbers as JSON types them: 32 is accepted, while 32.0 is a float and gives the
// fallback. The result is clamped without a message, so with limits 3 and 512 a value of 2 becomes
// 3 and 9999 becomes 512.
int Int(const nlohmann::json& o, const char* key, int fallback, int lo, int hi)
{
    auto it = o.find(key);
    int v = it != o.end() && it->is_number_integer() ? it->get<int>() : fallback;
    return v < lo ? lo : (v > hi ? hi : v);
}

// A single number applies to all three axes. On false, out keeps its value, and the callers rely
// on this: they set the default first and ignore the result.
bool Vec3(const nlohmann::json& o, const char* key, Vector3& out)
{
    auto it = o.find(key);
    if (it == o.end()) return false;
    if (it->is_number())
    {
        float f = it->get<float>();
        out = {f, f, f};
        return true;
    }
    if (!it->is_array() || it->size() != 3) return false;
    // All three are checked before out is touched, so a bad element cannot leave it half changed.
    for (int i = 0; i < 3; ++i)
        if (!(*it)[static_cast<size_t>(i)].is_number()) return false;
    out = {(*it)[0].get<float>(), (*it)[1].get<float>(), (*it)[2].get<float>()};
    return true;
}
} // namespace

// Problems come in two grades. Bad geometry reports and returns, so no file is written; a bad quad
// size, planar mapping or colour is reported and the mesh is still written.
void GenerateMesh(const nlohmann::json& d, Context& ctx)
{
    std::string path = d.value("path", std::string());
    std::string entry = "mesh " + (path.empty() ? std::string("(no path)") : path);
    if (!ctx.CheckPath(entry, path)) return;
    std::string shape = d.value("shape", std::string());
    std::shared_ptr<engine::Mesh> mesh;
    if (shape == "sphere")
        mesh = MeshBuilder::Sphere(Num(d, "radius", 0.5f), Int(d, "segments", 32, 3, 512),
                                   Int(d, "rings", 20, 2, 512));
    else if (shape == "capsule")
        mesh = MeshBuilder::Capsule(Num(d, "radius", 0.5f), Num(d, "height", 2.0f),
                                    Int(d, "segments", 32, 3, 512), Int(d, "capRings", 8, 1, 256));
    else if (shape == "box" || shape == "roundedBox")
    {
        Vector3 size{1, 1, 1};
        Vec3(d, "size", size);
        mesh = shape == "box"
                   ? MeshBuilder::Box(size)
                   : MeshBuilder::RoundedBox(size, Num(d, "radius", 0.1f), Int(d, "segments", 4, 1, 64));
    }
    else if (shape == "quad")
    {
        float size[2] = {1, 1};
        if (d.contains("size") && !ReadVec2(d["size"], size)) ctx.Error(entry, "size should be [w, h]");
        mesh = MeshBuilder::Quad(size[0], size[1]);
    }
    else if (shape == "lathe")
    {
        std::vector<Vector2> profile;
        if (d.contains("profile"))
            for (const auto& p : d["profile"])
            {
                float xy[2];
                // ReadVec2 also accepts one number for both values, which is handy for sizes but
                // wrong for a point: 0.5 would quietly become radius 0.5 at height 0.5. So a bare
                // number is refused here.
                if (!ReadVec2(p, xy) || p.is_number())
                {
                    ctx.Error(entry, "profile points are [radius, y]");
                    return;
                }
                profile.push_back({xy[0], xy[1]});
            }
        // Also catches a missing profile, which leaves the list empty.
        if (profile.size() < 2)
        {
            ctx.Error(entry, "a lathe needs a profile of at least two points");
            return;
        }
        mesh = MeshBuilder::Lathe(profile, Int(d, "segments", 32, 3, 512), Num(d, "sharpAngle", 40.0f));
    }
    else if (shape == "extrude")
    {
        std::vector<Vector2> outline;
        if (!d.contains("outline"))
        {
            ctx.Error(entry, "an extrusion needs an outline");
            return;
        }
        // The entry name is handed over with the Context, so this caller adds no message of its
        // own.
        if (!ReadOutline(d["outline"], ctx, entry, outline)) return;
        mesh = MeshBuilder::Extrude(outline, Num(d, "depth", 0.2f), Num(d, "bevel", 0.0f),
                                    Int(d, "bevelSegments", 3, 1, 32), Num(d, "sharpAngle", 40.0f));
    }
    else if (shape == "mesh")
    {
        // Geometry computed by a content script: positions and triangles, normals recomputed when absent.
        std::vector<Vector3> vertices, normals;
        std::vector<uint32_t> triangles;
        // An absent key counts as success and leaves the list empty. Missing vertices are then
        // caught by the size check below, while missing normals ask for computed ones.
        auto readPoints = [&](const char* key, std::vector<Vector3>& out)
        {
            auto it = d.find(key);
            if (it == d.end()) return true;
            if (!it->is_array()) return false;
            for (const auto& p : *it)
            {
                if (!p.is_array() || p.size() != 3 || !p[0].is_number() || !p[1].is_number() ||
                    !p[2].is_number())
                    return false;
                out.push_back({p[0].get<float>(), p[1].get<float>(), p[2].get<float>()});
            }
            return true;
        };
        if (!readPoints("vertices", vertices) || !readPoints("normals", normals))
        {
            ctx.Error(entry, "vertices and normals are lists of [x, y, z]");
            return;
        }
        if (auto it = d.find("triangles"); it != d.end() && it->is_array())
            for (const auto& i : *it)
            {
                // The type is tested before the value is read, as reading a string as a number
                // would throw. The range is checked in 64 bits, so -1 is seen as negative before
                // the conversion to unsigned could turn it into a huge index.
                if (!i.is_number_integer() || i.get<long long>() < 0 ||
                    i.get<long long>() >= static_cast<long long>(vertices.size()))
                {
                    ctx.Error(entry, "triangles are indices into the vertices");
                    return;
                }
                triangles.push_back(i.get<uint32_t>());
            }
        // Missing triangles end up here too, as an empty list. Four vertices with seven indices
        // are refused, since 7 is not a multiple of 3.
        if (vertices.size() < 3 || triangles.empty() || triangles.size() % 3 != 0 ||
            (!normals.empty() && normals.size() != vertices.size()))
        {
            ctx.Error(entry, "a mesh needs vertices, whole triangles and one normal per vertex if any");
            return;
        }
        mesh = std::make_shared<engine::Mesh>();
        mesh->SetVertices(vertices);
        mesh->SetTriangles(triangles, 0);
        if (normals.empty())
            mesh->RecalculateNormals();
        else
            mesh->SetNormals(normals);
        // Each vertex gets the middle of the texture, so the mesh has as many coordinates as
        // vertices and samples a single spot unless uvPlanar replaces them.
        mesh->SetUVs(std::vector<Vector2>(vertices.size(), Vector2{0.5f, 0.5f}));
        mesh->RecalculateBounds();
    }
    else
    {
        ctx.Error(entry, "unknown shape \"" + shape + "\"");
        return;
    }

    // Placement: scale, then rotate, then offset.
    Vector3 scale{1, 1, 1}, rot{0, 0, 0}, offset{0, 0, 0};
    Vec3(d, "scale", scale);
    Vec3(d, "rotation", rot);
    Vec3(d, "offset", offset);
    if (scale != Vector3(1, 1, 1) || rot != Vector3(0, 0, 0) || offset != Vector3(0, 0, 0))
    {
        engine::Matrix4x4 m = engine::Matrix4x4::TRS(offset, engine::Quaternion::Euler(rot), scale);
        // Normals need the inverse transpose to stay at right angles to the surface under uneven
        // scaling. With scale (2, 1, 1) the direction (1, 1, 0) becomes (0.5, 1, 0), leaning away
        // from the stretched axis, and is then brought back to length 1.
        engine::Matrix4x4 n = m.Inverse().Transpose();
        std::vector<Vector3> v = mesh->vertices(), nn = mesh->normals();
        for (Vector3& p : v)
            p = m.MultiplyPoint3x4(p);
        for (Vector3& q : nn)
            q = n.MultiplyVector(q).Normalized();
        // Indices and texture coordinates are copied out before the vertices are replaced, and set
        // again afterwards.
        std::vector<uint32_t> tri = mesh->GetTriangles(0);
        std::vector<Vector2> uv = mesh->uv();
        mesh->SetVertices(v);
        mesh->SetNormals(nn);
        mesh->SetUVs(uv);
        // A mirroring scale turns the faces inside out: wind them back.
        if (scale.x * scale.y * scale.z < 0)
            for (size_t i = 0; i + 2 < tri.size(); i += 3)
                std::swap(tri[i + 1], tri[i + 2]);
        // With scale (-1, 1, 1) the product is negative and triangle 0, 1, 2 is stored as 0, 2, 1.
        // Two negative axes amount to a half turn, not a mirroring: the product is positive and
        // the order stays.
        mesh->SetTriangles(tri, 0);
    }
    // Planar texture coordinates: u and v as linear functions of the placed position, [ax, ay, az, offset]
    // each, so one map can band a body along an axis across every face.
    if (d.contains("uvPlanar"))
    {
        const nlohmann::json& planar = d["uvPlanar"];
        float rows[2][4];
        // Once ok turns false the loops stop, so a row of the wrong shape is not indexed and rows
        // is used just when all eight numbers were read.
        bool ok = planar.is_array() && planar.size() == 2;
        for (size_t r = 0; ok && r < 2; ++r)
        {
            ok = planar[r].is_array() && planar[r].size() == 4;
            for (size_t c = 0; ok && c < 4; ++c)
            {
                ok = planar[r][c].is_number();
                if (ok) rows[r][c] = planar[r][c].get<float>();
            }
        }
        if (!ok)
            ctx.Error(entry, "uvPlanar should be [[ax, ay, az, offset], [ax, ay, az, offset]]");
        else
        {
            std::vector<Vector2> uv;
            // A row of [0, 0.5, 0, 0.5] takes heights from -1 to 1 to texture values from 0 to 1,
            // whatever x and z are.
            for (const Vector3& p : mesh->vertices())
                uv.push_back({rows[0][0] * p.x + rows[0][1] * p.y + rows[0][2] * p.z + rows[0][3],
                              rows[1][0] * p.x + rows[1][1] * p.y + rows[1][2] * p.z + rows[1][3]});
            mesh->SetUVs(uv);
        }
    }
    if (d.contains("color"))
    {
        float c[4];
        if (!ReadColor(d["color"], c))
            ctx.Error(entry, "color should be \"#RRGGBB\" or [r, g, b(, a)]");
        else
            mesh->SetColors(std::vector<engine::Color>(static_cast<size_t>(mesh->vertexCount()),
                                                       {c[0], c[1], c[2], c[3]}));
    }
    // The extension is added here, so the path in the description goes without one.
    ctx.Write(path + ".obj", engine::ObjMesh::Write(*mesh));
}
} // namespace assetgen
