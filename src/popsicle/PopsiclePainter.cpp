/*
 * Colours a popsicle's surface from a region map and tints a decal to match. MapPath names the map
 * for a mould and layout, Paint replaces the region numbers held in the map's red channel with the
 * picked colours, and PaintDecal multiplies a decal by such a painted texture. Both painting
 * methods return a new texture and leave their inputs unchanged.
 */
#include "popsicle/PopsiclePainter.h"

#include "engine/render/Texture2D.h"

#include <algorithm>
#include <cmath>

std::string PopsiclePainter::MapPath(const std::string& modelName, int layout, size_t colorCount)
{
    // With fewer than two colours the mould and layout do not matter, and one shared map serves.
    // Otherwise "Model3" with layout 1 gives "3_1".
    if (colorCount < 2) return "PopsiclePrefab/Textures/0_0";
    std::string number = modelName;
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
            int k = static_cast<int>(std::lround(map.GetPixel(x, y).r * 255.0f));
            // Tens select the region, counted from 1: red 20 to 29 takes colors[1]. Values below
            // 10, or regions beyond the colours given, turn white.
            int region = k / 10;
            if (k < 10 || region > static_cast<int>(colors.size()))
                out->SetPixel(x, y, engine::Color(1, 1, 1, 1));
            else
                out->SetPixel(x, y, colors[static_cast<size_t>(region - 1)]);
        }
    out->Apply();
    return out;
}

std::shared_ptr<engine::Texture2D> PopsiclePainter::PaintDecal(const engine::Texture2D& decal,
                                                               const engine::Texture2D& painted)
{
    auto out = std::make_shared<engine::Texture2D>(decal.width(), decal.height(),
                                                   engine::TextureFormat::RGBA32, false);
    out->SetPixels32(decal.GetPixels32());
    int x0 = decal.width(), x1 = -1, y0 = decal.height(), y1 = -1;
    for (int y = 0; y < decal.height(); ++y)
        for (int x = 0; x < decal.width(); ++x)
            if (decal.GetPixel(x, y).a > 0.5f)
            {
                x0 = std::min(x0, x);
                x1 = std::max(x1, x);
                y0 = std::min(y0, y);
                y1 = std::max(y1, y);
            }
    // With no pixel above half alpha, or bounds only one pixel wide or high, there is no span to
    // divide by, so the decal keeps its own colours.
    if (x1 <= x0 || y1 <= y0) return out;
    for (int y = 0; y < decal.height(); ++y)
        for (int x = 0; x < decal.width(); ++x)
        {
            engine::Color c = decal.GetPixel(x, y);
            if (c.a <= 0) continue;
            // The axes are swapped: the decal's y runs along the painted texture's x. For bounds
            // 10 to 50, y = 30 gives u = 0.5, which is column 32 of 64. Faint pixels outside the
            // bounds clamp to the ends.
            float u = std::clamp(static_cast<float>(y - y0) / static_cast<float>(y1 - y0), 0.0f, 1.0f);
            float v = std::clamp(static_cast<float>(x - x0) / static_cast<float>(x1 - x0), 0.0f, 1.0f);
            // Nearest texel: the bands keep their edges and nothing wraps round from the far end.
            int px = std::min(painted.width() - 1, static_cast<int>(u * static_cast<float>(painted.width())));
            // At v = 1 the product equals the height, one past the last row, hence the min.
            int py =
                std::min(painted.height() - 1, static_cast<int>(v * static_cast<float>(painted.height())));
            engine::Color p = painted.GetPixel(px, py);
            out->SetPixel(x, y, engine::Color(c.r * p.r, c.g * p.g, c.b * p.b, c.a));
        }
    out->Apply();
    return out;
}
