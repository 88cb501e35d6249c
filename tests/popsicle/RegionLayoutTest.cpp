// The shipped moulds against their region maps: the band of the body that takes the k-th picked colour
// lies where the k-th region's liquid is poured, for every popsicle mould and layout.
#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>
#include <nlohmann/json.hpp>
#include <sstream>
#include <string>
#include <vector>

namespace
{
nlohmann::json Load(const std::filesystem::path& path)
{
    std::ifstream in(path);
    EXPECT_TRUE(in.good()) << path;
    return nlohmann::json::parse(in, nullptr, false);
}

std::vector<std::string> Split(const std::string& s, char sep)
{
    std::vector<std::string> out;
    std::stringstream in(s);
    for (std::string part; std::getline(in, part, sep);)
        out.push_back(part);
    return out;
}

const nlohmann::json* Child(const nlohmann::json& node, const std::string& name)
{
    if (!node.contains("children")) return nullptr;
    for (const nlohmann::json& c : node["children"])
        if (c.value("name", "") == name) return &c;
    return nullptr;
}
} // namespace

TEST(RegionLayout, EachPickedColourPaintsTheBandItsRegionWasPouredInto)
{
    const std::filesystem::path resources = std::filesystem::path(SWEET_SOURCE_DIR) / "resources";
    nlohmann::json data = Load(resources / "data" / "game_data.json");
    nlohmann::json meshes = Load(resources / "assetgen" / "popsicle_meshes.json");
    ASSERT_FALSE(data.is_discarded() || meshes.is_discarded());
    int checked = 0;
    for (const nlohmann::json& model : data["popsicleModels"])
    {
        const std::string name = model["modelName"];
        SCOPED_TRACE(name);
        nlohmann::json mould = Load(resources / "ModelPrefab" / (name + ".json"));
        ASSERT_FALSE(mould.is_discarded());
        const nlohmann::json& controller = mould["root"]["components"][0];
        bool isUpsideDown = controller.value("needUpsideDown", false);

        // The body's texture coordinate u as a function of x, from its mesh description.
        std::string bodyPath = "PopsiclePrefab/Meshes/Body" + name.substr(5);
        const nlohmann::json* body = nullptr;
        for (const nlohmann::json& m : meshes["meshes"])
            if (m["path"] == bodyPath) body = &m;
        ASSERT_NE(body, nullptr) << bodyPath;
        float ux = (*body)["uvPlanar"][0][0], u0 = (*body)["uvPlanar"][0][3];

        std::vector<std::string> fields = Split(model["param_"], ';');
        ASSERT_EQ(fields.size(), 5u);
        int layout = std::stoi(fields[0]);
        std::vector<std::string> points = Split(fields[1], ',');
        // Band edges along u: the layout's region cuts (none for layout 0).
        std::vector<float> edges{0.0f};
        if (layout > 0)
        {
            const nlohmann::json* regions = Child(mould["root"], "region" + std::to_string(layout));
            ASSERT_NE(regions, nullptr);
            for (float cut : (*regions)["components"][0]["cuts"])
                edges.push_back(cut);
        }
        edges.push_back(1.0f);
        const size_t bands = edges.size() - 1;
        ASSERT_EQ(points.size(), bands) << "one pour per band";
        for (size_t k = 0; k < points.size(); ++k)
        {
            float x = std::stof(Split(points[k], ':')[0]);
            float u = ux * x + u0;
            size_t band = 0;
            while (band + 1 < bands && u > edges[band + 1])
                ++band;
            // Band b takes picked colour b, or the reverse order on a mould filled from the other end.
            size_t colour = isUpsideDown ? bands - 1 - band : band;
            EXPECT_EQ(colour, k) << "pour " << k << " at x " << x << " lands in band " << band;
            // Well inside its band, not on a cut.
            EXPECT_GT(u, edges[band] + 0.05f);
            EXPECT_LT(u, edges[band + 1] - 0.05f);
            ++checked;
        }
    }
    EXPECT_GT(checked, 10);
}
