/*
 * Reads a parameter name from JSON and sets that bool to false on the animator whenever the state
 * is entered.
 */
#include "ui/AnimationSetBool.h"

#include "engine/anim/Animator.h"

REGISTER_STATE_BEHAVIOUR(AnimationSetBool)

std::optional<std::string> AnimationSetBool::Configure(const nlohmann::json& fields)
{
    // A refused name leaves m_boolName as it was.
    if (!fields.contains("m_boolName") || !fields["m_boolName"].is_string() ||
        fields["m_boolName"].get<std::string>().empty())
        return "m_boolName must name a bool parameter";
    m_boolName = fields["m_boolName"].get<std::string>();
    return std::nullopt;
}

void AnimationSetBool::OnStateEnter(engine::Animator& animator, int layer)
{
    (void)layer;
    animator.SetBool(m_boolName, false);
}
