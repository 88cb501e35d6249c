/*
 * Scrolls a texture by setting its vertical offset each frame from the time since Awake, so the
 * speed does not depend on the frame rate.
 */
#include "popsicle/AnimatingGaoliang.h"

#include "engine/core/ComponentReader.h"
#include "engine/core/ComponentRegistry.h"
#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/render/Material.h"
#include "engine/render/Renderer.h"

REGISTER_COMPONENT(AnimatingGaoliang)

void AnimatingGaoliang::Deserialize(engine::ComponentReader& r)
{
    r.Read("scrollSpeed", scrollSpeed);
}

void AnimatingGaoliang::Awake()
{
    // Without a renderer mat stays null and Update does nothing.
    if (auto* renderer = GetComponent<engine::Renderer>()) mat = renderer->material();
    startTime = engine::Time::time;
}

void AnimatingGaoliang::Update()
{
    // At a speed of 0.5, three seconds give an offset of 1.5.
    if (mat) mat->SetMainTextureOffset({0.0f, (engine::Time::time - startTime) * scrollSpeed});
}
