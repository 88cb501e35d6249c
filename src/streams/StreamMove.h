#pragma once

#include "engine/core/Component.h"
#include "engine/core/Vector.h"

class Stream;

/// Swings a stream round a centre, one radian per second, keeping its height.
class StreamMove : public engine::Component
{
public:
    Stream* stream = nullptr;
    bool moving = false;
    engine::Vector3 centerPoint;
    float radius = 2.0f;
    float angle = 0.0f;

    void Start() override;
    void Update() override;
    void Deserialize(engine::ComponentReader& reader) override;

    void StartMoving() { moving = true; }
    void StopMoving() { moving = false; }
};
