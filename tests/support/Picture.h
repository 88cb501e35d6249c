#pragma once

#include <algorithm>
#include <cstddef>
#include <filesystem>
#include <memory>
#include <stb_image.h>

namespace sweet::test
{
/// A screenshot read back as RGB bytes; `px` is null when the file could not be read.
struct Picture
{
    int w = 0, h = 0;
    std::unique_ptr<unsigned char, void (*)(void*)> px{nullptr, stbi_image_free};
    explicit Picture(const std::filesystem::path& file)
    {
        int n = 0;
        px.reset(stbi_load(file.string().c_str(), &w, &h, &n, 3));
    }
    size_t Bytes() const { return px ? static_cast<size_t>(w) * h * 3 : 0; }
    bool SameAs(const Picture& o) const
    {
        return w == o.w && h == o.h && std::equal(px.get(), px.get() + Bytes(), o.px.get());
    }
    /// The mean of every channel of every pixel, 0 to 255.
    double Mean() const
    {
        double sum = 0;
        for (size_t i = 0; i < Bytes(); ++i)
            sum += px.get()[i];
        return Bytes() ? sum / static_cast<double>(Bytes()) : 0;
    }
};
} // namespace sweet::test
