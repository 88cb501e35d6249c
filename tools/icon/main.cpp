// Draws the game's application icon (a two-colour ice lolly on its stick) as a PNG of the size asked,
// so the desktop icons are made from source at build time, sharp at every size.
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#define STB_IMAGE_WRITE_IMPLEMENTATION
#include <stb_image_write.h>

namespace
{
struct Rgba
{
    float r, g, b, a;
};

// Signed distance to a rounded box centred at (cx, cy) with half sizes (hx, hy) and corner radius rad.
float RoundBox(float x, float y, float cx, float cy, float hx, float hy, float rad)
{
    float qx = std::fabs(x - cx) - (hx - rad), qy = std::fabs(y - cy) - (hy - rad);
    float ox = std::max(qx, 0.0f), oy = std::max(qy, 0.0f);
    return std::sqrt(ox * ox + oy * oy) + std::min(std::max(qx, qy), 0.0f) - rad;
}

// The colour of the picture at a point of the unit square (y down); transparent outside.
Rgba Shade(float x, float y)
{
    const Rgba stick{0.86f, 0.68f, 0.45f, 1}, berry{0.93f, 0.33f, 0.50f, 1}, cream{0.99f, 0.93f, 0.82f, 1};
    const Rgba outline{0.35f, 0.16f, 0.22f, 1}, shine{1, 1, 1, 0.55f};
    float body = RoundBox(x, y, 0.5f, 0.40f, 0.25f, 0.34f, 0.22f);
    float rod = RoundBox(x, y, 0.5f, 0.83f, 0.065f, 0.13f, 0.06f);
    if (body < 0)
    {
        if (body > -0.03f) return outline;
        if (RoundBox(x, y, 0.37f, 0.30f, 0.035f, 0.14f, 0.035f) < 0) return shine;
        // A wavy line between the two flavours.
        return y < 0.47f + 0.025f * std::sin(x * 30.0f) ? berry : cream;
    }
    if (rod < 0) return rod > -0.025f ? outline : stick;
    return {0, 0, 0, 0};
}
} // namespace

int main(int argc, char** argv)
{
    int size = argc == 3 ? std::atoi(argv[1]) : 0;
    if (size < 16 || size > 1024)
    {
        std::fprintf(stderr, "usage: sweeticon SIZE OUT.png (SIZE from 16 to 1024)\n");
        return 2;
    }
    constexpr int kSamples = 4; // per axis, for smooth edges
    std::vector<unsigned char> pixels(static_cast<size_t>(size) * size * 4);
    for (int py = 0; py < size; ++py)
        for (int px = 0; px < size; ++px)
        {
            Rgba sum{0, 0, 0, 0};
            for (int sy = 0; sy < kSamples; ++sy)
                for (int sx = 0; sx < kSamples; ++sx)
                {
                    Rgba c =
                        Shade((px + (sx + 0.5f) / kSamples) / size, (py + (sy + 0.5f) / kSamples) / size);
                    // Premultiplied, so edges blend towards transparent and not towards black.
                    sum = {sum.r + c.r * c.a, sum.g + c.g * c.a, sum.b + c.b * c.a, sum.a + c.a};
                }
            unsigned char* out = &pixels[(static_cast<size_t>(py) * size + px) * 4];
            float a = sum.a / (kSamples * kSamples);
            auto channel = [&](float premultiplied) {
                return static_cast<unsigned char>(
                    std::lround(std::clamp(premultiplied / sum.a, 0.0f, 1.0f) * 255));
            };
            out[0] = sum.a > 0 ? channel(sum.r) : 0;
            out[1] = sum.a > 0 ? channel(sum.g) : 0;
            out[2] = sum.a > 0 ? channel(sum.b) : 0;
            out[3] = static_cast<unsigned char>(std::lround(a * 255));
        }
    if (!stbi_write_png(argv[2], size, size, 4, pixels.data(), size * 4))
    {
        std::fprintf(stderr, "sweeticon: cannot write %s\n", argv[2]);
        return 1;
    }
    return 0;
}
