/*
 * Turns a list of way points into a tube mesh and can write a mesh out as OBJ text.
 * CalculateCurvedPath smooths the way points into subpaths, then BuildMesh sweeps a ring of
 * profile points along as much of that path as max_length allows, tapering and colouring by
 * distance travelled. Refresh runs these two in that order; RefreshAll first makes sure of the
 * filter, renderer and material. Update repeats them on a timer when asked to. The vertex and
 * index buffers are kept between builds and only ever grow.
 */
#include "streams/TolmCurvedLine3D.h"

#include "engine/core/ComponentReader.h"
#include "engine/core/ComponentRegistry.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Maths.h"
#include "engine/core/Quaternion.h"
#include "engine/core/Time.h"
#include "engine/render/Camera.h"
#include "engine/render/Material.h"
#include "engine/render/MeshFilter.h"
#include "engine/render/MeshRenderer.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <limits>
#include <set>
#include <unistd.h>

REGISTER_COMPONENT(TolmCurvedLine3D)

using namespace engine;

namespace
{
// The shortest text that reads back to the same float, always with a point: OBJ readers do not know
// the player's locale.
void AppendNumber(std::string& out, float v)
{
    // The shortest form of a float takes at most about 15 characters, so 32 always hold it. No
    // terminator is written, hence the append up to r.ptr.
    char buf[32];
    auto r = std::to_chars(buf, buf + sizeof buf, v);
    out.append(buf, r.ptr);
}
} // namespace

TolmCurvedLine3D::TolmCurvedLine3D()
    : vertices(MAX_VERTICE_NUM), normals(MAX_VERTICE_NUM), uv(MAX_VERTICE_NUM), vertColors(MAX_VERTICE_NUM),
      triangles(MAX_TRIANFLE_NUM)
{
}

void TolmCurvedLine3D::Awake()
{
    RefreshAll();
}

void TolmCurvedLine3D::Deserialize(ComponentReader& r)
{
    r.RefList("paths", paths);
    r.Read("precision", precision);
    r.Read("shape", shape);
    r.Read("skip_extremities", skip_extremities);
    r.Read("debug", debug);
    int axis = static_cast<int>(axis_ref);
    if (r.Read("axis_ref", axis))
    {
        // Checked before the cast so that axis_ref holds only its three named values; a bad number
        // is logged and the previous axis stays.
        if (axis < 0 || axis > 2)
            Log::Error("TolmCurvedLine3D " + name() + ": axis_ref " + std::to_string(axis) +
                       " is not 0, 1 or 2");
        else
            axis_ref = static_cast<AxisType>(axis);
    }
    if (r.Has("material")) material = Material::FromField(r.fields()["material"], name());
    r.Read("frequency", frequency);
    r.Read("points", points);
    r.Read("spiralAngleDelta", spiralAngleDelta);
    r.Read("startCapLength", startCapLength);
    r.Read("endCapLength", endCapLength);
    r.Read("max_length", max_length);
    r.Read("supportVertexColor", supportVertexColor);
    r.Read("debug_mesh", debug_mesh);
    r.Read("auto_refresh_editor", auto_refresh_editor);
    r.Read("auto_refresh_playmode", auto_refresh_playmode);
    r.Read("refresh_rate", refresh_rate);
    r.Read("frustum_cull_playmode", frustum_cull_playmode);
    r.Read("frustum_cull_radius", frustum_cull_radius);
}

void TolmCurvedLine3D::Update()
{
    // The game always runs in play mode here; the editor switch is kept for content written for both.
    if (!auto_refresh_playmode || !IsInFrustum() || paths.size() < 2) return;
    // The timer stands still while the tube is out of view or has too few points, so the rate
    // counts only time in which it could be rebuilt.
    refresh_timer += Time::deltaTime;
    if (refresh_timer > refresh_rate)
    {
        refresh_timer = 0.0f;
        CalculateCurvedPath();
        BuildMesh();
    }
}

void TolmCurvedLine3D::RefreshAll()
{
    RefreshRenderer();
    CalculateCurvedPath();
    BuildMesh();
}

// The lighter rebuild for repeated use: a changed material is not picked up here, which needs
// RefreshAll.
void TolmCurvedLine3D::Refresh()
{
    CalculateCurvedPath();
    BuildMesh();
}

void TolmCurvedLine3D::RefreshRenderer()
{
    // A tube object always draws through a filter and a renderer; content that forgot them still shows.
    mesh = GetComponent<MeshFilter>();
    if (!mesh) mesh = gameObject()->AddComponent<MeshFilter>();
    render = GetComponent<MeshRenderer>();
    if (!render) render = gameObject()->AddComponent<MeshRenderer>();
    // A mesh already on the filter is kept, and BuildMesh overwrites its contents.
    if (!mesh->sharedMesh)
    {
        auto m = std::make_shared<Mesh>();
        m->name = "Line Mesh";
        mesh->SetMesh(std::move(m));
    }
    // With no material set here, the renderer keeps its own.
    if (material && render->sharedMaterial() != material) render->SetSharedMaterial(material);
}

void TolmCurvedLine3D::NewMesh()
{
    if (!mesh) mesh = GetComponent<MeshFilter>();
    if (mesh)
    {
        // Later builds write into this new mesh, so an earlier one still held elsewhere keeps its
        // shape.
        auto m = std::make_shared<Mesh>();
        m->name = "Line Mesh";
        mesh->SetMesh(std::move(m));
    }
    RefreshAll();
}

void TolmCurvedLine3D::CalculateCurvedPath()
{
    oripaths.clear();
    subpaths.clear();
    // Both lists are already empty at this point, which makes BuildMesh clear the mesh instead of
    // leaving an old tube on show.
    if (paths.size() < 2) return;
    for (Transform* p : paths)
        if (p) oripaths.push_back(p->position());
    subpaths.assign(oripaths.begin(), oripaths.end());
    // Every entry may have been null, and front() and back() below need at least one point.
    if (subpaths.empty()) return;

    // Corner cutting: every pass replaces each segment by its two points at shape and 1 - shape, keeping
    // the ends. The two lists swap roles, so once grown no pass allocates.
    for (int pass = 0; pass < precision; ++pass)
    {
        scratch_.clear();
        scratch_.push_back(subpaths.front());
        // Each pass doubles the number of points: n points have n - 1 segments giving two each,
        // plus the two ends. 15 way points at precision 3 become 120, so the cost climbs quickly
        // with precision.
        for (size_t i = 0; i + 1 < subpaths.size(); ++i)
        {
            Vector3 p = subpaths[i], q = subpaths[i + 1];
            // With shape 0.25, a segment from 0 to 4 is replaced by points at 1 and 3.
            scratch_.push_back(p + (q - p) * shape);
            scratch_.push_back(p + (q - p) * (1.0f - shape));
        }
        scratch_.push_back(subpaths.back());
        subpaths.swap(scratch_);
    }

    if (skip_extremities && paths.size() > 3)
    {
        // After the passes each way point accounts for 2^precision points, so this drops one way
        // point's share at either end. 5 way points at precision 2 give 20 points; 4 go from each
        // end and 12 remain.
        size_t k = static_cast<size_t>(std::lround(std::pow(2.0, precision > 0 ? precision : 0)));
        // Null way points can leave fewer points than paths.size() suggests, so both cuts are
        // limited to what is there.
        size_t fromEnd = std::min(k, subpaths.size());
        subpaths.resize(subpaths.size() - fromEnd);
        size_t fromStart = std::min(k, subpaths.size());
        subpaths.erase(subpaths.begin(), subpaths.begin() + static_cast<std::ptrdiff_t>(fromStart));
    }
}

void TolmCurvedLine3D::BuildMesh()
{
    // Lets a build run before Awake, as when a spiral is laid on an object that has not yet been
    // shown.
    if (!mesh || !render) RefreshRenderer();
    Mesh* m = mesh->sharedMesh.get();
    // The profile is repeated frequency times round the ring: 4 profile points at frequency 2 make
    // a ring of 8.
    numberOfPoints = frequency * static_cast<int>(points.size());
    const int count = static_cast<int>(subpaths.size());
    if (count < 2)
    {
        ringCount_ = 0;
        m->Clear();
        return;
    }

    // How much of the path is drawn.
    const float lim = max_length > 0.01f ? max_length : std::numeric_limits<float>::max();
    distances_.resize(static_cast<size_t>(count));
    distances_[0] = 0.0f;
    float sum = 0.0f;
    int o = 0;
    for (int i = 1; i < count; ++i)
    {
        sum += Vector3::Distance(subpaths[static_cast<size_t>(i - 1)], subpaths[static_cast<size_t>(i)]);
        distances_[static_cast<size_t>(i)] = sum;
        // Ends as the last point within the limit. With points 1 apart and a limit of 3.5, o is 3:
        // rings are built at points 0, 1 and 2, and e, the last ring, is 2.
        if (sum <= lim) o = i;
    }
    // The length of the whole path, not just of the drawn part, so that callers can work out a
    // fraction of it.
    totalDistance = sum;
    // Where the drawn part ends; the end taper is measured back from here.
    const float L = std::min(sum, lim);
    const int e = o >= 1 ? o - 1 : 0;
    endPosition = subpaths[static_cast<size_t>(e)];

    const int np = numberOfPoints;
    if (np < 1)
    {
        // A ring with no vertices has no angle step; nothing sensible can be drawn.
        if (!isProfileErrorLogged_)
            Log::Error("TolmCurvedLine3D " + name() + ": the ring has no points (frequency " +
                       std::to_string(frequency) + ", " + std::to_string(points.size()) + " profile points)");
        // Logged once until the profile is valid again, since a tube rebuilt on a timer would
        // otherwise repeat it at every build.
        isProfileErrorLogged_ = true;
        ringCount_ = 0;
        m->Clear();
        return;
    }
    isProfileErrorLogged_ = false;
    // A tube needs two rings. The end normal below also reads the point before e, which exists
    // only from o = 2 on.
    if (o <= 1)
    {
        ringCount_ = 0;
        m->Clear();
        return;
    }

    // One more than the ring's points: the last vertex lies on the first but carries a texture
    // coordinate one full turn further, so the texture does not run backwards across the seam.
    const int R = np + 1;
    const int V = R * o;
    // Ring vertices plus the two fan centres. With 4 ring points and 3 rings, R is 5 and V is 15,
    // which needs 17 vertices and 24 + 90 = 114 indices.
    const size_t needVertices = static_cast<size_t>(V) + 2;
    const size_t needIndices = 6 * static_cast<size_t>(np) + 6 * static_cast<size_t>(V);
    // The four vertex arrays are always sized together, so testing one is enough.
    if (vertices.size() < needVertices)
    {
        vertices.assign(needVertices, {});
        normals.assign(needVertices, {});
        uv.assign(needVertices, {});
        vertColors.assign(needVertices, {});
    }
    if (triangles.size() < needIndices) triangles.assign(needIndices, 0);

    Transform* tr = transform();
    const Matrix4x4 toLocal = tr->worldToLocalMatrix();
    const Quaternion toLocalRot = Quaternion::Inverse(tr->rotation());
    const Vector3 scale = tr->lossyScale();
    Vector3 reference = axis_ref == AxisType::AxisX   ? tr->right()
                        : axis_ref == AxisType::AxisZ ? tr->forward()
                                                      : tr->up();
    reference = reference.Normalized();
    // The matrix divides by the object's scale and the multiplication puts it back, so vertices
    // come out at world size: at scale 2, a point 4 away becomes 2 and then 4 again. At scale 1 it
    // changes nothing.
    auto local = [&](Vector3 world) { return Vector3::Scale(toLocal.MultiplyPoint3x4(world), scale); };

    const int pointCount = static_cast<int>(points.size());
    // The ring's angles repeat from ring to ring (only the twist moves them), so their sines and cosines
    // are worked out once per build; each ring then needs one sine and cosine for its twist.
    ringCos_.resize(static_cast<size_t>(np) + 1);
    ringSin_.resize(static_cast<size_t>(np) + 1);
    profileRadius_.resize(static_cast<size_t>(np) + 1);
    for (int l = 0; l <= np; ++l)
    {
        const float a = static_cast<float>(l) * 360.0f / static_cast<float>(np) * Maths::Deg2Rad;
        ringCos_[static_cast<size_t>(l)] = std::cos(a);
        ringSin_[static_cast<size_t>(l)] = std::sin(a);
        // Only a profile point's distance from the centre counts; the angles are evenly spaced.
        // The wrap also gives the seam vertex the radius of the first, so the ring closes.
        profileRadius_[static_cast<size_t>(l)] = points[static_cast<size_t>(l % pointCount)].Magnitude();
    }
    // Six equal indices make two triangles without area. The end centre is used because it is a
    // valid vertex in every build.
    const uint32_t seamFill = static_cast<uint32_t>(V + 1);
    // o is at most count - 1, so the look ahead to j + 1 stays inside subpaths.
    for (int j = 0; j < o; ++j)
    {
        const Vector3 p = subpaths[static_cast<size_t>(j)];
        const float dist = distances_[static_cast<size_t>(j)];
        const float turn = static_cast<float>(j) * spiralAngleDelta;
        // A zero-length step gives a zero direction and so a collapsed ring, never a NaN.
        const Vector3 t = (subpaths[static_cast<size_t>(j + 1)] - p).Normalized();
        // Its length is the sine of the angle between path and reference, so the ring narrows as
        // the path turns towards that axis. Choose an axis_ref that the path does not run along.
        const Vector3 side = Vector3::Cross(t, reference);
        // side is square to t, so turning it about t by an angle is side cos + (t x side) sin, the same
        // turn the rotations of the game make.
        const Vector3 across = Vector3::Cross(t, side);
        const float twistCos = std::cos(turn * Maths::Deg2Rad), twistSin = std::sin(turn * Maths::Deg2Rad);
        // Full radius between the caps, falling to 0 at the ends; where the caps overlap, the end
        // cap wins. With L 3.5 and an end cap of 2, a ring at distance 2 gets (3.5 - 2) / 2 =
        // 0.75.
        float taper = 1.0f;
        if (endCapLength > 0.0f && dist > L - endCapLength)
            taper = (L - dist) / endCapLength;
        else if (startCapLength > 0.0f && dist < startCapLength)
            taper = dist / startCapLength;
        const Color c = supportVertexColor ? FindDyeColor(dist) : Color::white();
        const int ring = j * R;
        for (int l = 0; l <= np; ++l)
        {
            // Needed only for the texture coordinate, where the twist must keep adding up: a turn
            // of 90 puts the seam vertex at 450 / 360 = 1.25.
            const float angle = turn + static_cast<float>(l) * 360.0f / static_cast<float>(np);
            const size_t li = static_cast<size_t>(l);
            const float c0 = ringCos_[li], s0 = ringSin_[li];
            // The sum formulas for cosine and sine, giving the twist plus the ring angle without
            // another trigonometric call per vertex.
            const float ca = twistCos * c0 - twistSin * s0, sa = twistSin * c0 + twistCos * s0;
            const Vector3 d = side * ca + across * sa;
            const float radius = profileRadius_[li] * taper;
            const size_t v = static_cast<size_t>(ring + l);
            vertices[v] = local(p + d * radius);
            // Taken from the direction and not from the offset, so a ring tapered to nothing still
            // has normals.
            normals[v] = toLocalRot * d;
            uv[v] = {1.0f, angle / 360.0f};
            if (supportVertexColor) vertColors[v] = c;
            // Every ring vertex owns six indices, even those that start no quad, so a slot follows
            // from the vertex number alone.
            const size_t slot = 6 * v;
            if (j < o - 1 && l < np)
            {
                // a lies on this ring and b straight across on the next. With R = 5, ring 1 and l
                // = 2, a is 7 and b is 12, giving triangles 7 8 12 and 8 13 12.
                const uint32_t a = static_cast<uint32_t>(ring + l);
                const uint32_t b = static_cast<uint32_t>(ring + R + l);
                triangles[slot + 0] = a;
                triangles[slot + 1] = a + 1;
                triangles[slot + 2] = b;
                triangles[slot + 3] = a + 1;
                triangles[slot + 4] = b + 1;
                triangles[slot + 5] = b;
            }
            else
            {
                // The seam slot and the last ring's slots draw nothing.
                std::fill_n(triangles.begin() + static_cast<std::ptrdiff_t>(slot), 6, seamFill);
            }
        }
    }

    // Centre vertices of the two end fans.
    const Vector3 p0 = subpaths[0], pe = subpaths[static_cast<size_t>(e)];
    vertices[static_cast<size_t>(V)] = local(p0);
    vertices[static_cast<size_t>(V + 1)] = local(pe);
    // Points outwards, away from the next path point; the end centre likewise points away from the
    // one before it. Neither is brought to unit length.
    normals[static_cast<size_t>(V)] = toLocalRot * (p0 - subpaths[1]);
    normals[static_cast<size_t>(V + 1)] = toLocalRot * (pe - subpaths[static_cast<size_t>(e - 1)]);
    uv[static_cast<size_t>(V)] = {0.0f, 0.5f};
    uv[static_cast<size_t>(V + 1)] = {1.0f, 0.5f};
    if (supportVertexColor)
    {
        vertColors[static_cast<size_t>(V)] = FindDyeColor(0.0f);
        vertColors[static_cast<size_t>(V + 1)] = FindDyeColor(distances_[static_cast<size_t>(e)]);
    }

    const size_t last = static_cast<size_t>((o - 1) * R);
    for (int k = 0; k < np; ++k)
    {
        const size_t slot = 6 * static_cast<size_t>(V) + 6 * static_cast<size_t>(k);
        // The end fan walks its ring backwards, so that it faces the opposite way from the start
        // fan. With 4 ring points and 3 rings, k = 0 gives 15 1 0 at the start and 16 13 14 at the
        // end.
        const uint32_t mk = static_cast<uint32_t>(last + static_cast<size_t>(np - 1 - k));
        triangles[slot + 0] = static_cast<uint32_t>(V);
        triangles[slot + 1] = static_cast<uint32_t>(k + 1);
        triangles[slot + 2] = static_cast<uint32_t>(k);
        triangles[slot + 3] = static_cast<uint32_t>(V + 1);
        triangles[slot + 4] = mk;
        triangles[slot + 5] = mk + 1;
    }

    // The rest of the fixed buffers repeats the last vertex and the last triangle pair: degenerate, so
    // it draws nothing, and the buffers keep their size from build to build.
    const size_t afterCaps = 6 * static_cast<size_t>(V) + 6 * static_cast<size_t>(np);
    const size_t lastPair = afterCaps - 6;
    for (size_t i = afterCaps; i < triangles.size(); ++i)
        triangles[i] = triangles[lastPair + (i - afterCaps) % 6];
    for (size_t v = static_cast<size_t>(V) + 2; v < vertices.size(); ++v)
    {
        // Vertices of an earlier, longer tube would otherwise remain in the arrays handed to
        // Assign.
        vertices[v] = vertices[static_cast<size_t>(V + 1)];
        normals[v] = normals[static_cast<size_t>(V + 1)];
        uv[v] = uv[static_cast<size_t>(V + 1)];
        vertColors[v] = vertColors[static_cast<size_t>(V + 1)];
    }

    ringCount_ = o;
    m->Assign(vertices, normals, uv, supportVertexColor ? &vertColors : nullptr, triangles);
}

void TolmCurvedLine3D::SetDyeColor(Color c, float distance)
{
    // Colours must be added in order of rising distance, because FindDyeColor compares neighbours
    // in the list and does not sort.
    dyeColors.push_back({distance, c});
}

Color TolmCurvedLine3D::FindDyeColor(float dist) const
{
    if (dyeColors.empty()) return Color::white();
    // A colour holds from its own distance up to the next entry's, and the last one runs on to the
    // end. With red at 0 and green at 2, distance 1 is red and distance 3 is green.
    for (size_t i = 0; i + 1 < dyeColors.size(); ++i)
        if (dyeColors[i].distance < dist && dist < dyeColors[i + 1].distance) return dyeColors[i].color;
    return dyeColors.back().color;
}

bool TolmCurvedLine3D::IsInFrustum() const
{
    if (!frustum_cull_playmode) return true;
    Camera* cam = Camera::main();
    if (!cam) return true;
    // Tests the way points from the last path calculation, and one in view is enough. An empty
    // list counts as out of view, so Update relies on an earlier refresh, such as the one in
    // Awake.
    for (const Vector3& p : oripaths)
    {
        Vector3 vp = cam->WorldToViewportPoint(p);
        Vector3 raised = cam->WorldToViewportPoint(p + Vector3::up() * frustum_cull_radius);
        // The size on screen of frustum_cull_radius at this point, used as a margin round the
        // view. A margin of 0.1 accepts x and y from -0.1 to 1.1.
        float m = Vector2::Distance(Vector2(vp), Vector2(raised));
        if (vp.x > -m && vp.y > -m && vp.x < 1 + m && vp.y < 1 + m && vp.z > -m) return true;
    }
    return false;
}

std::string TolmCurvedLine3D::MeshToString(const MeshFilter* mf, float scale)
{
    std::string out = "mtllib design.mtl\ng ";
    if (!mf || !mf->sharedMesh) return out + "\n";
    out += mf->gameObject()->name;
    out += '\n';
    const Mesh& m = *mf->sharedMesh;
    for (const Vector3& v : m.vertices())
    {
        out += "v ";
        AppendNumber(out, v.x * scale);
        out += ' ';
        // y and z change places in the output: (1, 2, 3) at scale 2 is written as 2 6 4.
        AppendNumber(out, v.z * scale);
        out += ' ';
        AppendNumber(out, v.y * scale);
        out += '\n';
    }
    out += '\n';

    // The logo sub-mesh keeps its own uvs; the design takes the material's tiling.
    std::set<uint32_t> logo;
    if (m.subMeshCount() > 1)
        for (uint32_t i : m.GetTriangles(1))
            logo.insert(i);
    // The neutral tiling, used when there is no renderer or material. With scale 2 and offset 0.1,
    // a coordinate of 0.5 becomes 1.1.
    Vector2 texScale{1, 1}, texOffset{0, 0};
    if (const auto* r = mf->GetComponent<MeshRenderer>(); r && r->sharedMaterial())
    {
        texScale = r->sharedMaterial()->mainTextureScale();
        texOffset = r->sharedMaterial()->mainTextureOffset();
    }
    const auto& uvs = m.uv();
    for (size_t i = 0; i < uvs.size(); ++i)
    {
        Vector2 t = uvs[i];
        if (!logo.count(static_cast<uint32_t>(i)))
            t = {t.x * texScale.x + texOffset.x, t.y * texScale.y + texOffset.y};
        out += "vt ";
        AppendNumber(out, t.x);
        out += ' ';
        AppendNumber(out, t.y);
        out += '\n';
    }

    for (int s = 0; s < m.subMeshCount(); ++s)
    {
        out += '\n';
        if (s == 0) out += "usemtl Material_design\n";
        if (s == 1) out += "usemtl Material_logo\n";
        const auto& idx = m.GetTriangles(s);
        // Adding to t, not subtracting from size(), keeps an empty list from wrapping round; one
        // or two leftover indices are ignored.
        for (size_t t = 0; t + 2 < idx.size(); t += 3)
        {
            out += "f ";
            for (int k = 0; k < 3; ++k)
            {
                // OBJ counts from 1, and one number serves for both position and texture
                // coordinate, so the mesh needs a uv for every vertex. Triangle 0 1 2 becomes f
                // 1/1 2/2 3/3.
                std::string n = std::to_string(idx[t + static_cast<size_t>(k)] + 1);
                out += n;
                out += '/';
                out += n;
                out += k < 2 ? ' ' : '\n';
            }
        }
    }
    return out;
}

bool TolmCurvedLine3D::MeshToFile(const MeshFilter* mf, const std::string& filename, float scale)
{
    namespace fs = std::filesystem;
    // Without a mesh this is only the header lines, which are still written and count as success.
    const std::string text = MeshToString(mf, scale);
    const fs::path target(filename);
    fs::path temp = target;
    // Written beside the target and renamed over it at the end, so a failed write leaves the old
    // file whole. The process id keeps two running programs off the same temporary file.
    temp += ".tmp" + std::to_string(::getpid());
    {
        std::ofstream f(temp, std::ios::binary | std::ios::trunc);
        if (f) f.write(text.data(), static_cast<std::streamsize>(text.size()));
        // Pushes the buffered text out before the test below, so that a full disk shows up as a
        // failure. A file that never opened is caught by the same test.
        f.flush();
        if (!f)
        {
            std::error_code ec;
            fs::remove(temp, ec);
            Log::Error("MeshToFile: cannot write " + temp.string());
            return false;
        }
    }
    std::error_code ec;
    // The stream has been closed by the end of its block, so the file is complete before it takes
    // the target's name.
    fs::rename(temp, target, ec);
    if (ec)
    {
        fs::remove(temp, ec);
        Log::Error("MeshToFile: cannot replace " + filename);
        return false;
    }
    return true;
}
