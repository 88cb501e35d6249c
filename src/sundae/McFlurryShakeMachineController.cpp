/*
 * Switches the stirring machine's animator on and off, looking it up among the children in Start
 * or at the first call that needs it.
 */
#include "sundae/McFlurryShakeMachineController.h"

#include "engine/anim/Animator.h"
#include "engine/core/ComponentReader.h"
#include "engine/core/ComponentRegistry.h"
#include "engine/core/GameObject.h"

REGISTER_COMPONENT(McFlurryShakeMachineController)

void McFlurryShakeMachineController::Deserialize(engine::ComponentReader& r)
{
    r.Ref("switchOnTran", switchOnTran);
}

void McFlurryShakeMachineController::Start()
{
    ani = GetComponentInChildren<engine::Animator>(true);
}

void McFlurryShakeMachineController::SetDongdouAni(bool enable)
{
    // A call may come before Start has found the animator, so the search is repeated here.
    if (!ani) ani = GetComponentInChildren<engine::Animator>(true);
    if (!ani) return;
    ani->SetEnabled(enable);
    ani->SetBool("isDouDong", true);
}
