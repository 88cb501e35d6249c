/*
 * Converts between OBJ text and Mesh, and registers a loader so that .obj resources go through
 * Parse. Parse walks the text once, line by line, collecting positions, normals and uvs in
 * separate lists. Face corners then pick from those lists, and each distinct combination becomes
 * one output vertex, because a Mesh uses a single index for all its attributes. Data must
 * therefore come before the faces that refer to it. Write goes the other way and repeats one index
 * for every attribute of a corner.
 */
#include "engine/render/ObjMesh.h"

#include "engine/core/Log.h"
#include "engine/resources/Resources.h"

#include <charconv>
#include <cstdio>
#include <fstream>
#include <iterator>
#include <map>
#include <tuple>
#include <vector>

namespace engine
{
namespace
{
// Cuts the next blank-separated token off the front of line and leaves the rest there, so repeated
// calls walk along it. An empty result means the line is used up. The token is a view into the
// caller's text, not a copy. Carriage returns count as blanks, which lets files with Windows line
// ends parse the same way.
std::string_view NextToken(std::string_view& line)
{
    size_t s = line.find_first_not_of(" \t\r");
    if (s == std::string_view::npos)
    {
        line = {};
        return {};
    }
    size_t e = line.find_first_of(" \t\r", s);
    std::string_view tok = line.substr(s, e == std::string_view::npos ? std::string_view::npos : e - s);
    line = e == std::string_view::npos ? std::string_view{} : line.substr(e);
    return tok;
}

// The whole token has to be a number: "1.5x" fails because parsing stops before its end.
// from_chars ignores the locale, so the decimal separator is always a point.
bool ToFloat(std::string_view t, float& out)
{
    auto [p, ec] = std::from_chars(t.data(), t.data() + t.size(), out);
    return ec == std::errc() && p == t.data() + t.size();
}

bool ToInt(std::string_view t, long& out)
{
    auto [p, ec] = std::from_chars(t.data(), t.data() + t.size(), out);
    return ec == std::errc() && p == t.data() + t.size();
}

// The value itself carries nothing; initialising it runs the lambda, which registers the loader
// during static initialisation.
const bool registered = []
{
    Resources::RegisterLoader<Mesh>(
        {".obj"},
        [](const std::filesystem::path& file, std::string_view path) -> std::shared_ptr<Mesh>
        {
            std::ifstream in(file, std::ios::binary);
            if (!in) return nullptr;
            std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
            auto m = ObjMesh::Parse(text, path);
            if (m) m->name = std::string(path);
            return m;
        });
    return true;
}();
} // namespace

std::shared_ptr<Mesh> ObjMesh::Parse(std::string_view text, std::string_view source)
{
    std::vector<Vector3> pos, nor;
    std::vector<Vector2> tex;
    std::vector<Color> col;
    bool hasColors = false;
    std::vector<Vector3> outV, outN;
    std::vector<Vector2> outT;
    std::vector<Color> outC;
    // Starts with one sub-mesh so that faces ahead of any usemtl have somewhere to go.
    std::vector<std::vector<uint32_t>> subs(1);
    bool anyNormals = false, anyUvs = false;
    // Maps a corner's resolved position, uv and normal indices to its output vertex. It lives for
    // the whole parse, so sub-meshes share vertices too.
    std::map<std::tuple<long, long, long>, uint32_t> cache;
    bool subUsed = false;
    int lineNo = 0;
    auto fail = [&](const std::string& why)
    {
        Log::Error("Mesh " + std::string(source) + " line " + std::to_string(lineNo) + ": " + why);
        return nullptr;
    };
    size_t start = 0;
    while (start <= text.size())
    {
        size_t end = text.find('\n', start);
        std::string_view line =
            text.substr(start, end == std::string_view::npos ? std::string_view::npos : end - start);
        // Stepping past the end after the last line is what ends the loop, since start ==
        // text.size() still counts as an (empty) line.
        start = end == std::string_view::npos ? text.size() + 1 : end + 1;
        ++lineNo;
        std::string_view tok = NextToken(line);
        if (tok.empty() || tok[0] == '#') continue;
        if (tok == "v" || tok == "vn" || tok == "vt")
        {
            // Slots 3 to 6 hold the colour of a "v" line and default to opaque white. Values
            // beyond the seventh are not read.
            float f[7] = {0, 0, 0, 1, 1, 1, 1};
            int count = 0;
            for (std::string_view t = NextToken(line); !t.empty() && count < 7; t = NextToken(line))
            {
                if (!ToFloat(t, f[count])) return fail("bad number \"" + std::string(t) + "\"");
                ++count;
            }
            if (tok == "v")
            {
                if (count < 3) return fail("a vertex needs three coordinates");
                pos.push_back({f[0], f[1], f[2]});
                // One coloured vertex is enough to give the whole mesh colours; vertices without
                // their own are white. Four or five values count as a plain position.
                if (count >= 6) hasColors = true;
                col.push_back(count >= 6 ? Color(f[3], f[4], f[5], count >= 7 ? f[6] : 1.0f)
                                         : Color::white());
            }
            else if (tok == "vn")
            {
                if (count < 3) return fail("a normal needs three coordinates");
                nor.push_back({f[0], f[1], f[2]});
            }
            else
            {
                if (count < 2) return fail("a texture coordinate needs two values");
                tex.push_back({f[0], f[1]});
            }
        }
        else if (tok == "usemtl")
        {
            // A new sub-mesh starts only if the current one has faces, so a usemtl before the
            // first face or two in a row leave no empty entry. The material name is ignored: order
            // alone decides the sub-mesh index.
            if (subUsed) subs.emplace_back();
            subUsed = false;
        }
        else if (tok == "f")
        {
            std::vector<uint32_t> face;
            for (std::string_view t = NextToken(line); !t.empty(); t = NextToken(line))
            {
                long idx[3] = {0, 0, 0};
                size_t part = 0, p0 = 0;
                // Splits "position/uv/normal", treating the end of the token as a final slash. An
                // empty piece keeps index 0, meaning absent: "1//3" gives 1, 0, 3.
                for (size_t i = 0; i <= t.size() && part < 3; ++i)
                {
                    if (i == t.size() || t[i] == '/')
                    {
                        std::string_view piece = t.substr(p0, i - p0);
                        if (!piece.empty() && !ToInt(piece, idx[part]))
                            return fail("bad face index \"" + std::string(t) + "\"");
                        ++part;
                        p0 = i + 1;
                    }
                }
                // OBJ indices start at 1, and negative ones count back from the latest entry read
                // so far. With 10 positions, 1 becomes 0, -1 becomes 9, and both 0 and -11 become
                // -1, which the range check rejects.
                auto resolve = [](long i, size_t count) -> long
                { return i > 0 ? i - 1 : (i < 0 ? static_cast<long>(count) + i : -1); };
                long vi = resolve(idx[0], pos.size()), ti = resolve(idx[1], tex.size()),
                     ni = resolve(idx[2], nor.size());
                if (vi < 0 || vi >= static_cast<long>(pos.size())) return fail("vertex index out of range");
                if (idx[1] != 0 && (ti < 0 || ti >= static_cast<long>(tex.size())))
                    return fail("texture coordinate index out of range");
                if (idx[2] != 0 && (ni < 0 || ni >= static_cast<long>(nor.size())))
                    return fail("normal index out of range");
                // Built from resolved indices, so "10" and "-1" find the same vertex when 10
                // positions have been read. -1 marks an absent uv or normal.
                auto key = std::make_tuple(vi, idx[1] ? ti : -1L, idx[2] ? ni : -1L);
                auto it = cache.find(key);
                if (it == cache.end())
                {
                    uint32_t ix = static_cast<uint32_t>(outV.size());
                    // The four lists grow together, with default values for absent attributes, so
                    // that one index fits them all.
                    outV.push_back(pos[static_cast<size_t>(vi)]);
                    outC.push_back(col[static_cast<size_t>(vi)]);
                    outT.push_back(idx[1] ? tex[static_cast<size_t>(ti)] : Vector2());
                    outN.push_back(idx[2] ? nor[static_cast<size_t>(ni)] : Vector3());
                    anyUvs |= idx[1] != 0;
                    anyNormals |= idx[2] != 0;
                    it = cache.emplace(key, ix).first;
                }
                face.push_back(it->second);
            }
            if (face.size() < 3) return fail("a face needs three corners");
            // Fans around the first corner and keeps the winding: five corners give (0,1,2),
            // (0,2,3), (0,3,4). This suits convex polygons.
            for (size_t i = 1; i + 1 < face.size(); ++i)
                subs.back().insert(subs.back().end(), {face[0], face[i], face[i + 1]});
            subUsed = true;
        }
        // o, g, s, mtllib: not needed by the engine.
    }
    auto mesh = std::make_shared<Mesh>();
    mesh->SetVertices(std::move(outV));
    if (anyUvs) mesh->SetUVs(std::move(outT));
    if (hasColors) mesh->SetColors(std::move(outC));
    if (!subUsed && subs.size() > 1) subs.pop_back(); // a trailing usemtl without faces
    mesh->SetSubMeshCount(static_cast<int>(subs.size()));
    for (size_t s = 0; s < subs.size(); ++s)
        mesh->SetTriangles(std::move(subs[s]), static_cast<int>(s));
    // Comes after the triangles are set, because computed normals depend on them.
    if (anyNormals)
        mesh->SetNormals(std::move(outN));
    else
        mesh->RecalculateNormals();
    return mesh;
}

// Writes uvs and normals only if the mesh has them, and the face format below follows the same two
// flags.
std::string ObjMesh::Write(const Mesh& mesh)
{
    std::string out = "# generated\n";
    char buf[160];
    bool colors = !mesh.colors().empty();
    for (int i = 0; i < mesh.vertexCount(); ++i)
    {
        const Vector3& v = mesh.vertices()[static_cast<size_t>(i)];
        if (colors)
        {
            const Color& c = mesh.colors()[static_cast<size_t>(i)];
            std::snprintf(buf, sizeof buf, "v %.6g %.6g %.6g %.4g %.4g %.4g %.4g\n", v.x, v.y, v.z, c.r, c.g,
                          c.b, c.a);
        }
        else
            std::snprintf(buf, sizeof buf, "v %.6g %.6g %.6g\n", v.x, v.y, v.z);
        out += buf;
    }
    bool uvs = !mesh.uv().empty(), normals = !mesh.normals().empty();
    for (const Vector2& t : mesh.uv())
    {
        std::snprintf(buf, sizeof buf, "vt %.6g %.6g\n", t.x, t.y);
        out += buf;
    }
    for (const Vector3& n : mesh.normals())
    {
        std::snprintf(buf, sizeof buf, "vn %.5g %.5g %.5g\n", n.x, n.y, n.z);
        out += buf;
    }
    for (int s = 0; s < mesh.subMeshCount(); ++s)
    {
        out += "usemtl sub" + std::to_string(s) + "\n";
        const auto& tri = mesh.GetTriangles(s);
        for (size_t t = 0; t + 2 < tri.size(); t += 3)
        {
            out += "f";
            for (int k = 0; k < 3; ++k)
            {
                // OBJ counts from 1, so triangle 0, 1, 2 with uvs and normals becomes "f 1/1/1
                // 2/2/2 3/3/3".
                uint32_t i = tri[t + static_cast<size_t>(k)] + 1;
                if (uvs && normals)
                    std::snprintf(buf, sizeof buf, " %u/%u/%u", i, i, i);
                else if (normals)
                    std::snprintf(buf, sizeof buf, " %u//%u", i, i);
                else if (uvs)
                    std::snprintf(buf, sizeof buf, " %u/%u", i, i);
                else
                    std::snprintf(buf, sizeof buf, " %u", i);
                out += buf;
            }
            out += "\n";
        }
    }
    return out;
}
} // namespace engine
