/*
 * Keeps a list of living lights, which each light joins on construction and leaves on destruction,
 * picks the main directional light from it on request, and loads a light's settings from scene
 * data.
 */
#include "engine/render/Light.h"

#include "engine/core/ComponentReader.h"
#include "engine/core/ComponentRegistry.h"
#include "engine/core/Log.h"

#include <algorithm>

namespace engine
{
REGISTER_COMPONENT(Light)

namespace
{
std::vector<Light*>& Registry()
{
    static std::vector<Light*> lights;
    return lights;
}
} // namespace

Light::Light()
{
    Registry().push_back(this);
}

Light::~Light()
{
    auto& r = Registry();
    r.erase(std::remove(r.begin(), r.end(), this), r.end());
}

const std::vector<Light*>& Light::allLights()
{
    return Registry();
}

Light* Light::Sun()
{
    Light* best = nullptr;
    // The strict comparison lets the earliest created light win a tie: intensities 1, 2, 2 give
    // the second. A lone light of zero intensity is still returned.
    for (Light* l : Registry())
        if (l->type == LightType::Directional && l->isActiveAndEnabled() &&
            (!best || l->intensity > best->intensity))
            best = l;
    return best;
}

void Light::Deserialize(ComponentReader& r)
{
    std::string text;
    if (r.Read("lightType", text))
    {
        if (text == "Directional")
            type = LightType::Directional;
        else if (text == "Point")
            type = LightType::Point;
        else
            Log::Error("Light on " + r.self()->Path() + ": unknown type " + text);
    }
    r.Read("color", color);
    r.Read("intensity", intensity);
    // Unlike an unknown lightType, which is logged and keeps the current type, other text here
    // silently turns shadows off.
    if (r.Read("shadows", text))
        shadows =
            text == "Soft" ? LightShadows::Soft : (text == "Hard" ? LightShadows::Hard : LightShadows::None);
    r.Read("shadowStrength", shadowStrength);
}
} // namespace engine
