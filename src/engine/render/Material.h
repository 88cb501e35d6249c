#pragma once

#include "engine/core/Color.h"
#include "engine/core/Vector.h"
#include "engine/render/Texture.h"

#include <map>
#include <memory>
#include <nlohmann/json.hpp>
#include <string>
#include <string_view>

namespace engine
{
/// The look of a surface: a shader name and named properties. The toon shader reads
///   _Color (albedo), _SColor (shadow colour), _HColor (lit colour), _MainTex (+ scale and offset),
///   _BumpMap (normal map), _RampThreshold, _RampSmooth, _TextureScale (main-texture tiling about the
///   centre), _ZScale (depth of the normal map: below 1 deepens the bumps).
/// "Unlit" draws _Color times _MainTex without light. Render queue 3000 and above blends by alpha.
class Material
{
public:
    explicit Material(std::string shaderName = "Toon");
    Material(const Material& other);
    Material& operator=(const Material&) = delete;

    std::string name;
    std::string shader;
    int renderQueue = 2000;
    bool isTransparent() const { return renderQueue >= 3000; }

    Color color() const { return GetColor("_Color"); }
    void SetColor(Color c) { SetColor("_Color", c); }
    std::shared_ptr<Texture> mainTexture() const { return GetTexture("_MainTex"); }
    void SetMainTexture(std::shared_ptr<Texture> t) { SetTexture("_MainTex", std::move(t)); }
    Vector2 mainTextureOffset() const { return GetTextureOffset("_MainTex"); }
    Vector2 mainTextureScale() const { return GetTextureScale("_MainTex"); }
    void SetMainTextureOffset(Vector2 v) { SetTextureOffset("_MainTex", v); }
    void SetMainTextureScale(Vector2 v) { SetTextureScale("_MainTex", v); }

    void SetColor(std::string_view property, Color c);
    /// Unset colours read white.
    Color GetColor(std::string_view property) const;
    void SetFloat(std::string_view property, float v);
    /// Unset floats read 0.
    float GetFloat(std::string_view property) const;
    void SetInt(std::string_view property, int v) { SetFloat(property, static_cast<float>(v)); }
    int GetInt(std::string_view property) const { return static_cast<int>(GetFloat(property)); }
    void SetVector(std::string_view property, Vector4 v);
    Vector4 GetVector(std::string_view property) const;
    void SetTexture(std::string_view property, std::shared_ptr<Texture> t);
    /// Sets a texture by resource path (a missing one draws the placeholder, logged once).
    void SetTexture(std::string_view property, const std::string& resourcePath);
    std::shared_ptr<Texture> GetTexture(std::string_view property) const;
    void SetTextureOffset(std::string_view property, Vector2 v);
    void SetTextureScale(std::string_view property, Vector2 v);
    Vector2 GetTextureOffset(std::string_view property) const;
    Vector2 GetTextureScale(std::string_view property) const;
    bool HasProperty(std::string_view property) const;
    /// Whether any texture property samples t.
    bool UsesTexture(const Texture* t) const;

    /// Reads the description form used by .mat files and inline in scenes:
    ///   {"shader": "Toon", "renderQueue": 2000, "_Color": "#FFAA00", "_MainTex": "Textures/Wood",
    ///    "_MainTex_ST": [sx, sy, ox, oy], "_RampThreshold": 0.5, "_SomeVector": [x, y, z, w]}
    /// Strings starting with '#' and arrays on names containing "Color" are colours, other strings textures.
    void ReadDescription(const nlohmann::json& desc, std::string_view source);
    /// A material from a resource path or an inline description; the placeholder (logged) when missing.
    static std::shared_ptr<Material> FromField(const nlohmann::json& value, std::string_view source);
    static std::shared_ptr<Material> LoadOrPlaceholder(const std::string& path);
    /// Magenta, drawn where a material is missing.
    static std::shared_ptr<Material> Placeholder();
    static std::shared_ptr<Material> Default();

    unsigned version() const { return version_; }

private:
    struct TextureSlot
    {
        std::shared_ptr<Texture> texture;
        Vector2 scale{1, 1};
        Vector2 offset{0, 0};
    };
    std::map<std::string, float, std::less<>> floats_;
    std::map<std::string, Color, std::less<>> colors_;
    std::map<std::string, Vector4, std::less<>> vectors_;
    std::map<std::string, TextureSlot, std::less<>> textures_;
    unsigned version_ = 1;
};
} // namespace engine
