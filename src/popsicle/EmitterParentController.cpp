/*
 * Remembers the local position found at Awake, so that OnInit can bring the object back to it
 * after it was moved or hidden.
 */
#include "popsicle/EmitterParentController.h"

#include "engine/core/ComponentRegistry.h"
#include "engine/core/GameObject.h"

REGISTER_COMPONENT(EmitterParentController)

void EmitterParentController::Awake()
{
    origPos = transform()->localPosition();
}

void EmitterParentController::OnInit()
{
    gameObject()->SetActive(true);
    transform()->SetLocalPosition(origPos);
}
