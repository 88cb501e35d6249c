/*
 * Turns a cross-section map into a painted picture: Paint copies the map's pixels into a new
 * texture, then overwrites each in place with the colour Region picks from its red byte.
 */
#include "taiyaki/CutFacePainter.h"

#include "engine/render/Texture2D.h"

#include <cmath>

using engine::Color32;
using engine::Texture2D;

int CutFacePainter::Region(int red)
{
    // Integer division groups reds by tens: 10 to 19 give 0 and 39 gives 2, while 9 and 40 give
    // -1.
    if (red < 10 || red / 10 > 3) return -1;
    return red / 10 - 1;
}

std::shared_ptr<Texture2D> CutFacePainter::Paint(const Texture2D& regionMap, const Palette& palette)
{
    auto out = std::make_shared<Texture2D>(regionMap.width(), regionMap.height(),
                                           engine::TextureFormat::RGB24, false);
    out->SetPixels32(regionMap.GetPixels32());
    std::array<Color32, 3> paint{};
    for (size_t i = 0; i < paint.size(); ++i)
    {
        paint[i] = Color32::From(palette[i]);
        paint[i].a = 255;
    }
    const Color32 white{255, 255, 255, 255};
    Color32* px = out->data();
    size_t count = static_cast<size_t>(out->width()) * static_cast<size_t>(out->height());
    for (size_t i = 0; i < count; ++i)
    {
        // The map stores bytes: the red byte is the value the map was drawn with.
        int region = Region(px[i].r);
        px[i] = region < 0 ? white : paint[static_cast<size_t>(region)];
    }
    out->Apply();
    return out;
}
