#pragma once

#include "engine/core/Component.h"

namespace engine
{
class Animator;
class GameObject;
} // namespace engine

/// The lid of a mould (the popsicle mould and the bake pan): puts it back closed at level start and, on the
/// pan, settles the shaking part when baking ends.
class MouldController : public engine::Component
{
public:
    engine::GameObject* lid = nullptr;
    engine::GameObject* bottom = nullptr;
    engine::GameObject* libModel = nullptr;
    engine::GameObject* SnapperFinishFx = nullptr;
    engine::Animator* shakeAni = nullptr;

    void Deserialize(engine::ComponentReader& reader) override;

    void OnInit();
    void SnapperBakeFinish();
};
