#pragma once

#include "engine/core/Color.h"
#include "engine/render/Texture.h"

#include <cstdint>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

namespace engine
{
struct Color32
{
    uint8_t r = 0, g = 0, b = 0, a = 255;
    constexpr bool operator==(const Color32&) const = default;
    static Color32 From(Color c) { return {c.R8(), c.G8(), c.B8(), c.A8()}; }
    Color ToColor() const { return Color::FromBytes(r, g, b, a); }
};

enum class TextureFormat
{
    RGBA32,
    RGB24,
    Alpha8
};

/// A texture whose pixels live in memory: created, read and painted at run time, uploaded by the backend
/// after Apply. Pixel (0, 0) is the bottom-left corner; rows run upwards.
class Texture2D : public Texture
{
public:
    Texture2D() = default;
    Texture2D(int width, int height, TextureFormat format = TextureFormat::RGBA32, bool mipChain = true);

    TextureFormat format() const { return format_; }
    bool mipChain() const { return mipChain_; }

    /// Reads a pixel; coordinates outside the texture wrap or clamp as wrapMode says.
    Color GetPixel(int x, int y) const;
    Color GetPixelBilinear(float u, float v) const;
    /// Writes a pixel; outside the texture nothing happens. Changes show after Apply.
    void SetPixel(int x, int y, Color c);
    /// All pixels, row by row from the bottom.
    std::vector<Color> GetPixels() const;
    /// Replaces all pixels; a list of the wrong length is refused with a logged error.
    bool SetPixels(const std::vector<Color>& colors);
    const std::vector<Color32>& GetPixels32() const
    {
        Ready();
        return pixels_;
    }
    bool SetPixels32(const std::vector<Color32>& colors);
    Color32* data()
    {
        Ready();
        return pixels_.data();
    }
    const Color32* data() const
    {
        Ready();
        return pixels_.data();
    }
    /// Makes the pixel changes visible to the backend.
    void Apply() { ++version_; }
    /// New size; the contents become transparent black.
    void Reinitialize(int width, int height);
    void Fill(Color c);

    /// Decodes a PNG or JPEG image; false (texture unchanged) when the bytes are not an image.
    bool LoadImage(const std::vector<uint8_t>& bytes);
    /// Reads an image file's size and kind now and its pixels when they are first wanted (drawing, a read,
    /// a write): most textures of a headless run are never looked at. Nothing when the file cannot be read
    /// or its header is not an image's; a body that then fails to decode leaves the pixels transparent,
    /// with one logged error.
    std::vector<uint8_t> EncodeToPNG() const;
    bool SavePng(const std::filesystem::path& file) const;
    static std::shared_ptr<Texture2D> LoadFromFile(const std::filesystem::path& file);

    /// The magenta and black checkerboard drawn in place of a missing texture.
    static std::shared_ptr<Texture2D> Placeholder();
    static std::shared_ptr<Texture2D> White();
    /// Loads a texture resource; a missing one gives the placeholder and one logged error for its path.
    static std::shared_ptr<Texture2D> LoadOrPlaceholder(const std::string& path);

    /// Whether the pixels of a file are still waiting to be decoded.
    bool isDecodePending() const { return encoded_ != nullptr; }

private:
    void Ready() const
    {
        if (encoded_) Decode();
    }
    void Decode() const;

    TextureFormat format_ = TextureFormat::RGBA32;
    bool mipChain_ = true;
    mutable std::vector<Color32> pixels_;
    mutable std::unique_ptr<const std::vector<uint8_t>> encoded_; // the file's bytes until decoded
};
} // namespace engine
