/*
 * Keeps an image in memory as rows of four-byte pixels and converts it to and from image files
 * with the stb libraries. A texture loaded from a file starts with only its size and the still
 * compressed bytes; the first method that calls Ready makes Decode turn them into pixels, so even
 * const reads can change the mutable members. Painting methods touch the pixel array alone, and
 * Apply, Reinitialize and LoadImage raise the version that announces new contents. During static
 * initialisation a loader is registered with Resources.
 */
#include "engine/render/Texture2D.h"

#include "engine/core/Log.h"
#include "engine/resources/Resources.h"

#include <algorithm>
#include <cmath>
#include <fstream>
#include <iterator>
#include <set>
#include <stb_image.h>
#include <stb_image_write.h>

namespace engine
{
namespace
{
// Maps any index into 0..size-1. With size 4, Repeat turns 5 into 1 and -1 into 3, since the
// remainder of a negative number is negative and needs size added; Clamp turns them into 3 and 0.
int WrapIndex(int i, int size, TextureWrapMode mode)
{
    // Guards the remainder below from a division by zero and the clamp from an upper bound below
    // its lower one.
    if (size <= 0) return 0;
    if (mode == TextureWrapMode::Clamp) return std::clamp(i, 0, size - 1);
    int r = i % size;
    return r < 0 ? r + size : r;
}

// Output callback for the PNG writer: context is the vector EncodeToPNG passes in, and each call
// appends its chunk to it.
void AppendBytes(void* context, void* data, int size)
{
    auto* out = static_cast<std::vector<uint8_t>*>(context);
    auto* bytes = static_cast<uint8_t*>(data);
    out->insert(out->end(), bytes, bytes + size);
}

// The variable exists only so that its initialiser runs at start-up and registers the loader.
const bool registered = []
{
    Resources::RegisterLoader<Texture2D>({".png", ".jpg"},
                                         [](const std::filesystem::path& file, std::string_view path)
                                         {
                                             auto t = Texture2D::LoadFromFile(file);
                                             // Replaces the file stem set by LoadFromFile, so a
                                             // later decoding error names the full resource path.
                                             if (t) t->name = std::string(path);
                                             return t;
                                         });
    return true;
}();
} // namespace

Texture2D::Texture2D(int width, int height, TextureFormat format, bool mipChain)
    : format_(format), mipChain_(mipChain)
{
    Reinitialize(width, height);
}

void Texture2D::Reinitialize(int width, int height)
{
    // File bytes not yet decoded are dropped, or the next Ready would run Decode over the new
    // pixels.
    encoded_.reset();
    width_ = std::max(0, width);
    height_ = std::max(0, height);
    pixels_.assign(static_cast<size_t>(width_) * static_cast<size_t>(height_), Color32{0, 0, 0, 0});
    ++version_;
}

Color Texture2D::GetPixel(int x, int y) const
{
    Ready();
    if (pixels_.empty()) return Color::clear();
    int px = WrapIndex(x, width_, wrapMode);
    int py = WrapIndex(y, height_, wrapMode);
    return pixels_[static_cast<size_t>(py) * static_cast<size_t>(width_) + static_cast<size_t>(px)].ToColor();
}

Color Texture2D::GetPixelBilinear(float u, float v) const
{
    Ready();
    if (pixels_.empty()) return Color::clear();
    float fx = u * static_cast<float>(width_) - 0.5f;
    float fy = v * static_cast<float>(height_) - 0.5f;
    // A plain cast would round -0.5 up to 0 and make the blend weight negative; floor gives -1 and
    // a weight of 0.5.
    int x0 = static_cast<int>(std::floor(fx));
    int y0 = static_cast<int>(std::floor(fy));
    float tx = fx - static_cast<float>(x0);
    float ty = fy - static_cast<float>(y0);
    Color a = Color::LerpUnclamped(GetPixel(x0, y0), GetPixel(x0 + 1, y0), tx);
    Color b = Color::LerpUnclamped(GetPixel(x0, y0 + 1), GetPixel(x0 + 1, y0 + 1), tx);
    return Color::LerpUnclamped(a, b, ty);
}

void Texture2D::SetPixel(int x, int y, Color c)
{
    // Decoding has to come before the write, as it would otherwise replace the painted pixel
    // later.
    Ready();
    if (x < 0 || y < 0 || x >= width_ || y >= height_) return;
    pixels_[static_cast<size_t>(y) * static_cast<size_t>(width_) + static_cast<size_t>(x)] = Color32::From(c);
}

std::vector<Color> Texture2D::GetPixels() const
{
    Ready();
    std::vector<Color> out;
    out.reserve(pixels_.size());
    for (const Color32& p : pixels_)
        out.push_back(p.ToColor());
    return out;
}

bool Texture2D::SetPixels(const std::vector<Color>& colors)
{
    // Until a pending file is decoded the pixel array is empty, so the length check needs Ready
    // first.
    Ready();
    if (colors.size() != pixels_.size())
    {
        Log::Error("Texture " + name + ": SetPixels was given " + std::to_string(colors.size()) +
                   " colours for " + std::to_string(pixels_.size()) + " pixels");
        return false;
    }
    for (size_t i = 0; i < colors.size(); ++i)
        pixels_[i] = Color32::From(colors[i]);
    return true;
}

bool Texture2D::SetPixels32(const std::vector<Color32>& colors)
{
    Ready();
    if (colors.size() != pixels_.size())
    {
        Log::Error("Texture " + name + ": SetPixels32 was given " + std::to_string(colors.size()) +
                   " colours for " + std::to_string(pixels_.size()) + " pixels");
        return false;
    }
    pixels_ = colors;
    return true;
}

void Texture2D::Fill(Color c)
{
    Ready();
    std::fill(pixels_.begin(), pixels_.end(), Color32::From(c));
}

bool Texture2D::LoadImage(const std::vector<uint8_t>& bytes)
{
    // The decoder takes its length as an int, hence the upper limit.
    if (bytes.empty() || bytes.size() > static_cast<size_t>(INT32_MAX)) return false;
    int w = 0, h = 0, n = 0;
    stbi_set_flip_vertically_on_load_thread(1); // files store the top row first
    // Four channels are requested whatever the file holds, matching the layout of Color32; n still
    // reports the file's own count.
    unsigned char* data =
        stbi_load_from_memory(bytes.data(), static_cast<int>(bytes.size()), &w, &h, &n, STBI_rgb_alpha);
    // The flip setting belongs to the thread, so it is put back for other image loads made on it.
    stbi_set_flip_vertically_on_load_thread(0);
    // No member has changed up to here, which is what leaves the texture intact on failure.
    if (!data) return false;
    encoded_.reset();
    width_ = w;
    height_ = h;
    format_ = n == 4 ? TextureFormat::RGBA32 : TextureFormat::RGB24;
    pixels_.resize(static_cast<size_t>(w) * static_cast<size_t>(h));
    std::copy_n(data, pixels_.size() * 4, reinterpret_cast<uint8_t*>(pixels_.data()));
    stbi_image_free(data);
    ++version_;
    return true;
}

std::vector<uint8_t> Texture2D::EncodeToPNG() const
{
    Ready();
    std::vector<uint8_t> out;
    if (pixels_.empty()) return out;
    // Files want the top row first.
    std::vector<Color32> flipped(pixels_.size());
    // Mirrors the rows: with height 3, row 0 goes to row 2 and row 1 stays.
    for (int y = 0; y < height_; ++y)
        std::copy_n(pixels_.begin() + static_cast<ptrdiff_t>(y) * width_, width_,
                    flipped.begin() + static_cast<ptrdiff_t>(height_ - 1 - y) * width_);
    stbi_write_png_to_func(AppendBytes, &out, width_, height_, 4, flipped.data(), width_ * 4);
    return out;
}

bool Texture2D::SavePng(const std::filesystem::path& file) const
{
    std::vector<uint8_t> png = EncodeToPNG();
    // Tested before the file is opened, so a texture without pixels neither creates nor truncates
    // one.
    if (png.empty()) return false;
    std::ofstream out(file, std::ios::binary);
    out.write(reinterpret_cast<const char*>(png.data()), static_cast<std::streamsize>(png.size()));
    return static_cast<bool>(out);
}

std::shared_ptr<Texture2D> Texture2D::LoadFromFile(const std::filesystem::path& file)
{
    std::ifstream in(file, std::ios::binary);
    if (!in) return nullptr;
    auto bytes = std::make_unique<std::vector<uint8_t>>((std::istreambuf_iterator<char>(in)),
                                                        std::istreambuf_iterator<char>());
    if (in.bad() || bytes->empty() || bytes->size() > static_cast<size_t>(INT32_MAX)) return nullptr;
    int w = 0, h = 0, n = 0;
    // Parses only the header, which is enough to report width, height and channels without
    // decoding.
    if (!stbi_info_from_memory(bytes->data(), static_cast<int>(bytes->size()), &w, &h, &n) || w <= 0 ||
        h <= 0)
        return nullptr;
    auto t = std::make_shared<Texture2D>();
    t->width_ = w;
    t->height_ = h;
    t->format_ = n == 4 ? TextureFormat::RGBA32 : TextureFormat::RGB24;
    t->encoded_ = std::move(bytes);
    t->name = file.stem().string();
    return t;
}

void Texture2D::Decode() const
{
    // Taking the bytes out first makes Ready see nothing pending: decoding is tried once, a
    // failure is not repeated, and the compressed data is freed on return.
    std::unique_ptr<const std::vector<uint8_t>> bytes = std::move(encoded_);
    int w = 0, h = 0, n = 0;
    stbi_set_flip_vertically_on_load_thread(1); // files store the top row first
    unsigned char* decoded =
        stbi_load_from_memory(bytes->data(), static_cast<int>(bytes->size()), &w, &h, &n, STBI_rgb_alpha);
    stbi_set_flip_vertically_on_load_thread(0);
    // Sized from the header's dimensions, so a failed decode still leaves a full array for the
    // accessors to index.
    pixels_.assign(static_cast<size_t>(width_) * static_cast<size_t>(height_), Color32{0, 0, 0, 0});
    // The copy length comes from width_ and height_, so a decoded image of another size must not
    // be copied.
    if (decoded && w == width_ && h == height_)
        std::copy_n(decoded, pixels_.size() * 4, reinterpret_cast<uint8_t*>(pixels_.data()));
    else
        Log::Error("Texture " + name + " could not be decoded; it stays transparent");
    stbi_image_free(decoded);
}

std::shared_ptr<Texture2D> Texture2D::Placeholder()
{
    // Built on the first call and shared by all callers, so a change made through one pointer
    // shows everywhere.
    static std::shared_ptr<Texture2D> placeholder = []
    {
        auto t = std::make_shared<Texture2D>(8, 8, TextureFormat::RGBA32, false);
        t->name = "Placeholder";
        t->filterMode = FilterMode::Point;
        // An even x + y is black and an odd one magenta: (0, 0) is black, (1, 0) magenta. Point
        // filtering keeps the squares sharp.
        for (int y = 0; y < 8; ++y)
            for (int x = 0; x < 8; ++x)
                t->SetPixel(x, y, ((x + y) & 1) ? Color(1, 0, 1, 1) : Color(0, 0, 0, 1));
        t->Apply();
        return t;
    }();
    return placeholder;
}

std::shared_ptr<Texture2D> Texture2D::White()
{
    static std::shared_ptr<Texture2D> white = []
    {
        auto t = std::make_shared<Texture2D>(1, 1, TextureFormat::RGBA32, false);
        t->name = "White";
        t->Fill(Color::white());
        t->Apply();
        return t;
    }();
    return white;
}

std::shared_ptr<Texture2D> Texture2D::LoadOrPlaceholder(const std::string& path)
{
    if (auto t = Resources::TryLoad<Texture2D>(path)) return t;
    static std::set<std::string> reported;
    // insert reports true only the first time a path is added, so a texture requested every frame
    // logs once.
    if (reported.insert(path).second) Log::Error("Missing texture \"" + path + "\", drawing a placeholder");
    return Placeholder();
}
} // namespace engine
