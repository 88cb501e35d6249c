/*
 * Builds a popsicle's surface texture in two steps: MapPath picks the region map for the mould and
 * layout, and Paint replaces each texel's region code with a picked colour. Paint leaves the map
 * itself unchanged.
 */
#include "popsicle/PopsiclePainter.h"

#include "engine/render/Texture2D.h"

#include <cmath>

std::string PopsiclePainter::MapPath(const std::string& modelName, int layout, size_t colorCount)
{
    if (colorCount < 2) return "PopsiclePrefab/Textures/0_0";
    std::string number = modelName;
    // "Model5" with layout 2 gives "5_2"; a name without "Model" is used whole.
    if (size_t at = number.find("Model"); at != std::string::npos) number.erase(at, 5);
    return "PopsiclePrefab/Textures/" + number + "_" + std::to_string(layout);
}

std::shared_ptr<engine::Texture2D> PopsiclePainter::Paint(const engine::Texture2D& map,
                                                          const std::vector<engine::Color>& colors)
{
    auto out =
        std::make_shared<engine::Texture2D>(map.width(), map.height(), engine::TextureFormat::RGB24, false);
    out->SetPixels32(map.GetPixels32());
    for (int y = 0; y < out->height(); ++y)
        for (int x = 0; x < out->width(); ++x)
        {
            // Rounded, since a channel stored as k/255 may come back slightly below k and
            // truncation would then lose one.
            int k = static_cast<int>(std::lround(map.GetPixel(x, y).r * 255.0f));
            int region = k / 10;
            // Red 23 is region 2 and takes colors[1]. Below 10 the region is 0, which would index
            // before the first colour.
            if (k < 10 || region > static_cast<int>(colors.size()))
                out->SetPixel(x, y, engine::Color(1, 1, 1, 1));
            else
                out->SetPixel(x, y, colors[static_cast<size_t>(region - 1)]);
        }
    out->Apply();
    return out;
}
