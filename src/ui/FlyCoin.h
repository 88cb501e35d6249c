#pragma once

#include "engine/core/Component.h"
#include "engine/core/Vector.h"

/// One coin of the result's coin shower: it appears after a short random wait and flies on a bent path
/// from startPos to targetPos (world positions) in duration seconds, shrinking, then hides.
class FlyCoin : public engine::Component
{
public:
    engine::Vector3 startPos;
    engine::Vector3 targetPos;
    float range = 10;
    float duration = 1;
    float timer = 0;
    bool isStart = false;

    void Deserialize(engine::ComponentReader& reader) override;
    void Start() override;
    void Update() override;

    /// Interpolates as directions (spherically) with the lengths interpolated linearly.
    static engine::Vector3 Slerp(engine::Vector3 a, engine::Vector3 b, float t);

private:
    void SetVisible(bool isVisible);
};
