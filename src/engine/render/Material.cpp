/*
 * Keeps a surface's properties in four maps keyed by name (floats, colours, vectors, texture
 * slots) and builds materials from JSON. A .mat file goes through the loader registered here, and
 * an inline description through FromField; both end in ReadDescription, which sorts the values by
 * name and type and hands them to the setters. The setters raise version_, so a holder of an older
 * number can tell that the material changed. Paths that fail to load end in one shared
 * placeholder.
 */
#include "engine/render/Material.h"

#include "engine/core/Log.h"
#include "engine/json/Json.h"
#include "engine/render/Texture2D.h"
#include "engine/resources/Resources.h"

#include <fstream>
#include <iterator>
#include <set>

namespace engine
{
namespace
{
// The constant exists for its initialiser, which registers the .mat loader during static
// initialisation without an explicit call. Its value is not read.
const bool registered = []
{
    Resources::RegisterLoader<Material>(
        {".mat"},
        [](const std::filesystem::path& file, std::string_view path) -> std::shared_ptr<Material>
        {
            std::ifstream in(file, std::ios::binary);
            if (!in) return nullptr;
            std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
            auto doc = ParseJson(text, path);
            if (!doc) return nullptr;
            // Starts as a default "Toon" material, so a file without a "shader" field keeps the
            // Toon defaults and overrides just what it lists.
            auto m = std::make_shared<Material>();
            m->name = std::string(path);
            m->ReadDescription(*doc, path);
            return m;
        });
    return true;
}();

// The maps compare with std::less<>, so a string_view key is looked up without building a
// std::string. The result is a copy, which makes a temporary fallback fine to pass.
template <class Map, class T> T Find(const Map& map, std::string_view key, T fallback)
{
    auto it = map.find(key);
    return it == map.end() ? fallback : it->second;
}
} // namespace

// Defaults go straight into the maps, so version_ stays at its initial 1. A shader other than
// "Toon" gets just a white _Color; its _RampThreshold, for example, reads 0 until set.
Material::Material(std::string shaderName) : shader(std::move(shaderName))
{
    colors_["_Color"] = Color::white();
    if (shader == "Toon")
    {
        colors_["_SColor"] = Color(0.62f, 0.62f, 0.72f, 1.0f);
        colors_["_HColor"] = Color::white();
        floats_["_RampThreshold"] = 0.5f;
        floats_["_RampSmooth"] = 0.1f;
        floats_["_TextureScale"] = 1.0f;
        floats_["_ZScale"] = 1.0f;
    }
}

// The copy has its own property maps but points to the same texture objects. version_ is left out
// of the list, so the copy counts from 1 again.
Material::Material(const Material& other)
    : name(other.name), shader(other.shader), renderQueue(other.renderQueue), floats_(other.floats_),
      colors_(other.colors_), vectors_(other.vectors_), textures_(other.textures_)
{
}

void Material::SetColor(std::string_view p, Color c)
{
    colors_[std::string(p)] = c;
    ++version_;
}
Color Material::GetColor(std::string_view p) const
{
    return Find(colors_, p, Color::white());
}
void Material::SetFloat(std::string_view p, float v)
{
    floats_[std::string(p)] = v;
    ++version_;
}
float Material::GetFloat(std::string_view p) const
{
    return Find(floats_, p, 0.0f);
}
void Material::SetVector(std::string_view p, Vector4 v)
{
    vectors_[std::string(p)] = v;
    ++version_;
}
Vector4 Material::GetVector(std::string_view p) const
{
    return Find(vectors_, p, Vector4());
}

void Material::SetTexture(std::string_view p, std::shared_ptr<Texture> t)
{
    // Writes one member of the slot, so a scale or offset set earlier survives a change of
    // texture. A new slot starts with scale (1, 1) and offset (0, 0).
    textures_[std::string(p)].texture = std::move(t);
    ++version_;
}

void Material::SetTexture(std::string_view p, const std::string& path)
{
    SetTexture(p, std::static_pointer_cast<Texture>(Texture2D::LoadOrPlaceholder(path)));
}

std::shared_ptr<Texture> Material::GetTexture(std::string_view p) const
{
    // Null means either no slot or a slot that so far holds only a scale or offset.
    auto it = textures_.find(p);
    return it == textures_.end() ? nullptr : it->second.texture;
}

void Material::SetTextureOffset(std::string_view p, Vector2 v)
{
    textures_[std::string(p)].offset = v;
    ++version_;
}
void Material::SetTextureScale(std::string_view p, Vector2 v)
{
    textures_[std::string(p)].scale = v;
    ++version_;
}
Vector2 Material::GetTextureOffset(std::string_view p) const
{
    auto it = textures_.find(p);
    return it == textures_.end() ? Vector2(0, 0) : it->second.offset;
}
Vector2 Material::GetTextureScale(std::string_view p) const
{
    auto it = textures_.find(p);
    return it == textures_.end() ? Vector2(1, 1) : it->second.scale;
}

bool Material::UsesTexture(const Texture* t) const
{
    // Compares by address, so two textures with equal content count as different. A null t matches
    // a slot that has no texture.
    for (const auto& [property, slot] : textures_)
        if (slot.texture.get() == t) return true;
    return false;
}

bool Material::HasProperty(std::string_view p) const
{
    // A texture property counts as present once its scale or offset is set, even with no texture
    // in it.
    return floats_.count(p) || colors_.count(p) || vectors_.count(p) || textures_.count(p);
}

// Applies the description on top of what the material already holds. A bad property is logged and
// skipped, and the remaining ones still apply.
void Material::ReadDescription(const nlohmann::json& desc, std::string_view source)
{
    if (!desc.is_object())
    {
        Log::Error("Material " + std::string(source) + " should be an object");
        return;
    }
    const JsonPlace place{source, "material"};
    // Must run before the property loop, or the new shader's defaults would overwrite values just
    // read. Floats and colours are replaced, while vectors and textures stay. Going from "Toon" to
    // "Unlit" leaves a white _Color and no floats.
    if (std::string wanted = shader; ReadField(desc, "shader", wanted, place) && wanted != shader)
    {
        // A different shader starts from that shader's defaults.
        Material fresh(wanted);
        floats_ = fresh.floats_;
        colors_ = fresh.colors_;
        shader = fresh.shader;
    }
    ReadField(desc, "renderQueue", renderQueue, place);
    for (auto it = desc.begin(); it != desc.end(); ++it)
    {
        const std::string& key = it.key();
        // Passes over "shader" and "renderQueue", handled above, and silently ignores other names
        // without a leading underscore.
        if (key.empty() || key[0] != '_') continue;
        const nlohmann::json& v = it.value();
        bool isColorName = key.find("Color") != std::string::npos;
        // Tested before the value types, since an _ST array would otherwise be stored as a vector.
        // "_MainTex_ST": [2, 2, 0.5, 0] gives _MainTex scale (2, 2) and offset (0.5, 0), whether
        // or not its texture has been read yet.
        if (key.size() > 3 && key.compare(key.size() - 3, 3, "_ST") == 0)
        {
            std::vector<float> st;
            std::string error;
            if (!ReadValue(v, st, error) || st.size() != 4)
            {
                Log::Error("Material " + std::string(source) + ": " + key + " should be [sx, sy, ox, oy]");
                continue;
            }
            std::string tex = key.substr(0, key.size() - 3);
            SetTextureScale(tex, {st[0], st[1]});
            SetTextureOffset(tex, {st[2], st[3]});
        }
        else if (v.is_number())
        {
            float f = 0;
            std::string error;
            if (ReadValue(v, f, error))
                SetFloat(key, f);
            else
                LogFieldError(place, key, error);
        }
        else if (v.is_string() &&
                 (isColorName || (!v.get<std::string>().empty() && v.get<std::string>()[0] == '#')))
        {
            // A name containing "Color" gets here with any string, so a texture path under such a
            // name is reported as a bad colour. Other names need a leading '#'.
            Color c;
            if (Color::TryParseHtml(v.get<std::string>().c_str(), c))
                SetColor(key, c);
            else
                Log::Error("Material " + std::string(source) + ": " + key + " is not a colour: " + v.dump());
        }
        else if (v.is_string())
        {
            // An empty string leaves the property as it was instead of asking for a texture.
            if (!v.get<std::string>().empty()) SetTexture(key, v.get<std::string>());
        }
        else if (v.is_array())
        {
            std::vector<float> f;
            std::string error;
            if (!ReadValue(v, f, error) || f.size() < 2 || f.size() > 4)
            {
                Log::Error("Material " + std::string(source) + ": " + key + " should be 2 to 4 numbers");
                continue;
            }
            // Missing components become 1 for colours, so [1, 0.5, 0] is opaque, and 0 for
            // vectors, so [1, 2] becomes (1, 2, 0, 0).
            f.resize(4, isColorName ? 1.0f : 0.0f);
            if (isColorName)
                SetColor(key, {f[0], f[1], f[2], f[3]});
            else
                SetVector(key, {f[0], f[1], f[2], f[3]});
        }
        else
            Log::Error("Material " + std::string(source) + ": " + key + " has an unusable value " + v.dump());
    }
}

std::shared_ptr<Material> Material::FromField(const nlohmann::json& value, std::string_view source)
{
    if (value.is_string()) return LoadOrPlaceholder(value.get<std::string>());
    if (value.is_object())
    {
        // The description's own "shader" (type-checked there) replaces the default.
        auto m = std::make_shared<Material>("Toon");
        m->name = std::string(source);
        m->ReadDescription(value, source);
        return m;
    }
    Log::Error("Material in " + std::string(source) + " should be a resource path or a description");
    return Placeholder();
}

std::shared_ptr<Material> Material::LoadOrPlaceholder(const std::string& path)
{
    if (auto m = Resources::TryLoad<Material>(path)) return m;
    static std::set<std::string> reported;
    // insert().second is true only for a path not seen before, so a material requested repeatedly
    // logs one error.
    if (reported.insert(path).second) Log::Error("Missing material \"" + path + "\", drawing a placeholder");
    return Placeholder();
}

std::shared_ptr<Material> Material::Placeholder()
{
    // Built on the first call and then shared: a change to the returned material shows wherever
    // the placeholder is used.
    static std::shared_ptr<Material> m = []
    {
        auto p = std::make_shared<Material>("Unlit");
        p->name = "Placeholder";
        p->SetColor(Color(1, 0, 1, 1));
        p->SetMainTexture(Texture2D::Placeholder());
        return p;
    }();
    return m;
}

std::shared_ptr<Material> Material::Default()
{
    // One shared instance, as with the placeholder; copy it before changing properties for a
    // single object.
    static std::shared_ptr<Material> m = []
    {
        auto p = std::make_shared<Material>("Toon");
        p->name = "Default";
        return p;
    }();
    return m;
}
} // namespace engine
