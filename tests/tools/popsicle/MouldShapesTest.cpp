// Each popsicle mould is one shape wherever the player meets it: the card icon, the tray's hole and the
// fluid cavity behind it, the frozen body, its chocolate coat and every target picture of a recipe cast in
// it, and the lid's decal. The check reads the generated content and compares each silhouette's fill (area
// over its box) and aspect (length along the stick over width) with the cavity's.
#include "engine/render/Mesh.h"
#include "engine/render/ObjMesh.h"
#include "engine/render/Texture2D.h"

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>
#include <iterator>
#include <map>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

namespace fs = std::filesystem;
using engine::Vector2;
using engine::Vector3;

namespace
{
const fs::path kResources = SWEET_RESOURCE_DIR;
const fs::path kGenerated = SWEET_GENERATED_DIR;

struct Silhouette
{
    double fill = 0;   // covered area over the bounding box's
    double aspect = 0; // length along the stick over the width across it
};

nlohmann::json ReadJson(const fs::path& p)
{
    std::ifstream in(p);
    EXPECT_TRUE(in) << p;
    return in ? nlohmann::json::parse(in, nullptr, false) : nlohmann::json();
}

std::shared_ptr<engine::Mesh> ReadMesh(const std::string& path)
{
    std::ifstream in(kGenerated / (path + ".obj"), std::ios::binary);
    EXPECT_TRUE(in) << path;
    std::string text{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    return engine::ObjMesh::Parse(text, path);
}

/// A grid over a box in the mould's plane (x along the stick, z across), filled by polygons or triangles.
class Grid
{
public:
    static constexpr int kSize = 200;
    Grid(Vector2 lo, Vector2 hi) : lo(lo), hi(hi), cells(kSize * kSize, 0) {}

    void Triangle(Vector2 a, Vector2 b, Vector2 c)
    {
        for (int j = 0; j < kSize; ++j)
            for (int i = 0; i < kSize; ++i)
            {
                Vector2 p = Centre(i, j);
                double d1 = Cross(a, b, p), d2 = Cross(b, c, p), d3 = Cross(c, a, p);
                bool neg = d1 < 0 || d2 < 0 || d3<0, pos = d1> 0 || d2 > 0 || d3 > 0;
                if (!(neg && pos)) cells[static_cast<size_t>(j * kSize + i)] = 1;
            }
    }
    void Polygon(const std::vector<Vector2>& poly)
    {
        for (int j = 0; j < kSize; ++j)
            for (int i = 0; i < kSize; ++i)
            {
                Vector2 p = Centre(i, j);
                bool in = false;
                for (size_t k = 0, m = poly.size() - 1; k < poly.size(); m = k++)
                    if ((poly[k].y > p.y) != (poly[m].y > p.y) &&
                        p.x <
                            poly[k].x + (poly[m].x - poly[k].x) * (p.y - poly[k].y) / (poly[m].y - poly[k].y))
                        in = !in;
                if (in) cells[static_cast<size_t>(j * kSize + i)] = 1;
            }
    }
    void Invert()
    {
        for (char& c : cells)
            c = !c;
    }
    /// x of the grid runs along the stick, y across.
    Silhouette Measure() const
    {
        return MeasureCells(cells, kSize, kSize, (hi.x - lo.x) / kSize, (hi.y - lo.y) / kSize, true);
    }

    /// cellW, cellH: the size of a cell, so the aspect is in real units.
    static Silhouette MeasureCells(const std::vector<char>& cells, int w, int h, double cellW, double cellH,
                                   bool alongIsX)
    {
        int x0 = w, x1 = -1, y0 = h, y1 = -1;
        long count = 0;
        for (int j = 0; j < h; ++j)
            for (int i = 0; i < w; ++i)
                if (cells[static_cast<size_t>(j * w + i)])
                {
                    ++count;
                    x0 = std::min(x0, i);
                    x1 = std::max(x1, i);
                    y0 = std::min(y0, j);
                    y1 = std::max(y1, j);
                }
        if (count == 0) return {};
        double bw = x1 - x0 + 1, bh = y1 - y0 + 1;
        double aspect = (bw * cellW) / (bh * cellH);
        return {static_cast<double>(count) / (bw * bh), alongIsX ? aspect : 1.0 / aspect};
    }

private:
    Vector2 lo, hi;
    std::vector<char> cells;
    Vector2 Centre(int i, int j) const
    {
        return {lo.x + (hi.x - lo.x) * (static_cast<float>(i) + 0.5f) / kSize,
                lo.y + (hi.y - lo.y) * (static_cast<float>(j) + 0.5f) / kSize};
    }
    static double Cross(Vector2 a, Vector2 b, Vector2 p)
    {
        return static_cast<double>(b.x - a.x) * (p.y - a.y) - static_cast<double>(b.y - a.y) * (p.x - a.x);
    }
};

/// A mesh seen from above (its x-z plane); with hole, what the mesh leaves open inside its box.
Silhouette FromAbove(const engine::Mesh& mesh, bool hole = false, float aboveY = -1e9f)
{
    Vector3 lo = mesh.vertices().front(), hi = lo;
    for (const Vector3& v : mesh.vertices())
    {
        lo = {std::min(lo.x, v.x), std::min(lo.y, v.y), std::min(lo.z, v.z)};
        hi = {std::max(hi.x, v.x), std::max(hi.y, v.y), std::max(hi.z, v.z)};
    }
    Grid grid({lo.x, lo.z}, {hi.x, hi.z});
    std::vector<uint32_t> tri = mesh.triangles();
    const std::vector<Vector3>& v = mesh.vertices();
    for (size_t i = 0; i + 2 < tri.size(); i += 3)
    {
        const Vector3 &a = v[tri[i]], &b = v[tri[i + 1]], &c = v[tri[i + 2]];
        if (std::min({a.y, b.y, c.y}) < aboveY) continue;
        grid.Triangle({a.x, a.z}, {b.x, b.z}, {c.x, c.z});
    }
    if (hole) grid.Invert();
    return grid.Measure();
}

/// A picture's opaque shape above its stick (the narrow opaque column at the bottom).
Silhouette Picture(const std::string& path)
{
    auto tex = engine::Texture2D::LoadFromFile(kGenerated / (path + ".png"));
    EXPECT_TRUE(tex) << path;
    if (!tex) return {};
    int w = tex->width(), h = tex->height();
    std::vector<char> cells(static_cast<size_t>(w * h), 0);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x)
            cells[static_cast<size_t>(y * w + x)] = tex->GetPixel(x, y).a > 0.5f;
    // Rows from the bottom that show only the stick's colours belong to the stick.
    auto isStick = [](engine::Color c)
    {
        const float colours[2][3] = {{0xE9 / 255.0f, 0xC2 / 255.0f, 0x8A / 255.0f},
                                     {0xB8 / 255.0f, 0x87 / 255.0f, 0x4A / 255.0f}};
        for (const auto& s : colours)
            if (std::max({std::fabs(c.r - s[0]), std::fabs(c.g - s[1]), std::fabs(c.b - s[2])}) < 0.1f)
                return true;
        return false;
    };
    for (int y = 0; y < h; ++y)
    {
        bool onlyStick = true;
        for (int x = 0; x < w && onlyStick; ++x)
            onlyStick = !cells[static_cast<size_t>(y * w + x)] || isStick(tex->GetPixel(x, y));
        if (!onlyStick) break;
        for (int x = 0; x < w; ++x)
            cells[static_cast<size_t>(y * w + x)] = 0;
    }
    return Grid::MeasureCells(cells, w, h, 1, 1, false);
}

void ExpectSame(const Silhouette& truth, const Silhouette& s, const std::string& what)
{
    EXPECT_NEAR(s.fill / truth.fill, 1.0, 0.1) << what << ": fill " << s.fill << " against " << truth.fill;
    EXPECT_NEAR(s.aspect / truth.aspect, 1.0, 0.1)
        << what << ": aspect " << s.aspect << " against " << truth.aspect;
}

TEST(MouldShapes, EveryPictureAndModelOfAMouldHasTheCavitysOutline)
{
    nlohmann::json data = ReadJson(kResources / "data/game_data.json");
    ASSERT_TRUE(data.is_object());
    std::map<int, Silhouette> byModelId;
    std::vector<double> fills;
    for (const nlohmann::json& m : data["popsicleModels"])
    {
        const std::string name = m["modelName"];
        SCOPED_TRACE(name);
        const std::string n = name.substr(5);
        nlohmann::json mould = ReadJson(kResources / "ModelPrefab" / (name + ".json"));
        std::vector<Vector2> outline;
        Vector2 lo{1e9f, 1e9f}, hi{-1e9f, -1e9f};
        for (const nlohmann::json& c : mould["root"]["components"])
            if (c["type"] == "ModelController")
                for (const nlohmann::json& p : c["cavityOutline"])
                {
                    outline.push_back({p[0].get<float>(), p[2].get<float>()});
                    lo = {std::min(lo.x, outline.back().x), std::min(lo.y, outline.back().y)};
                    hi = {std::max(hi.x, outline.back().x), std::max(hi.y, outline.back().y)};
                }
        ASSERT_GE(outline.size(), 3u);
        Grid cavityGrid(lo, hi);
        cavityGrid.Polygon(outline);
        const Silhouette cavity = cavityGrid.Measure();
        byModelId[m["id"].get<int>()] = cavity;
        fills.push_back(cavity.fill);

        ExpectSame(cavity, Picture("SpritePrefab/Model/" + name), "card icon");
        ExpectSame(cavity, FromAbove(*ReadMesh("PopsiclePrefab/Meshes/Body" + n)), "body");
        ExpectSame(cavity, FromAbove(*ReadMesh("ScenePrefab/Meshes/CoatModel" + n)), "coat");
        // The tray's top face, seen from above, leaves open the cavity's hole.
        auto tray = ReadMesh("ModelPrefab/Meshes/Tray" + n);
        float top = -1e9f;
        for (const Vector3& v : tray->vertices())
            top = std::max(top, v.y);
        Silhouette hole = FromAbove(*tray, true, top - 1e-3f);
        EXPECT_NEAR(hole.fill / cavity.fill, 1.0, 0.1) << "tray hole";
        ExpectSame(cavity, Picture("ModelPrefab/Textures/Emblem" + n), "lid decal");
    }
    // The shapes differ from each other: not every mould is the same bar.
    std::sort(fills.begin(), fills.end());
    EXPECT_GT(fills.back() - fills.front(), 0.2);

    for (const nlohmann::json& level : data["levelDatas"])
    {
        const std::string picture = level["targetIconName"];
        SCOPED_TRACE(picture);
        ASSERT_TRUE(byModelId.count(level["modelId"].get<int>()));
        for (const char* folder : {"UISprites/Target/", "SpritePrefab/TargetPopsicle/"})
            ExpectSame(byModelId[level["modelId"].get<int>()], Picture(folder + picture),
                       std::string("target picture in ") + folder);
    }
}
} // namespace
