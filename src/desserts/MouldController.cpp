/*
 * Resets a mould's lid and facing to the resting pose for a level, and ends baking by easing the
 * shaken part back to zero local position and rotation.
 */
#include "desserts/MouldController.h"

#include "engine/anim/Animator.h"
#include "engine/core/ComponentReader.h"
#include "engine/core/ComponentRegistry.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Quaternion.h"
#include "engine/tween/Tween.h"

using engine::Quaternion;
using engine::Tween;
using engine::Vector3;

REGISTER_COMPONENT(MouldController)

void MouldController::Deserialize(engine::ComponentReader& r)
{
    r.Ref("lid", lid);
    r.Ref("bottom", bottom);
    r.Ref("libModel", libModel);
    r.Ref("SnapperFinishFx", SnapperFinishFx);
    r.Ref("shakeAni", shakeAni);
}

void MouldController::OnInit()
{
    if (lid) lid->transform()->SetLocalRotation(Quaternion::identity());
    // Turned away at rest; the opening at level start turns it back to face the camera.
    transform()->SetLocalEulerAngles({0, 50, 0});
}

// The effect is switched on in the same call, without waiting for the half-second tweens. It also
// shows when the shaking part is unset and only an error is logged.
void MouldController::SnapperBakeFinish()
{
    if (shakeAni)
    {
        engine::Transform* part = shakeAni->transform();
        Tween::LocalMove(part, Vector3::zero(), 0.5f);
        Tween::LocalRotate(part, Vector3::zero(), 0.5f);
    }
    else
        engine::Log::Error("MouldController on " + gameObject()->Path() + " has no shaking part to settle");
    if (SnapperFinishFx) SnapperFinishFx->SetActive(true);
}
