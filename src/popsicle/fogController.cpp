/*
 * On waking, keeps the particle system found on its own object and starts that object at zero
 * scale.
 */
#include "popsicle/fogController.h"

#include "engine/core/ComponentRegistry.h"
#include "engine/core/GameObject.h"
#include "engine/render/ParticleSystem.h"

REGISTER_COMPONENT(fogController)

void fogController::Awake()
{
    fogFx = GetComponent<engine::ParticleSystem>();
    transform()->SetLocalScale(engine::Vector3::zero());
}
