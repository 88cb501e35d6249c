#pragma once

#include "engine/core/Component.h"
#include "engine/core/Routine.h"

#include <string>
#include <vector>

class TolmCurvedLine3D;

/// An authoring aid: traces a trail by swinging a point about a pivot, step by step from a data string
/// "seconds,radius,degreesPerFrame;..." while growing a tube behind it.
class TrailMaker : public engine::Component
{
public:
    engine::Transform* trailParent = nullptr;
    engine::Transform* trail = nullptr;
    float timer = 0.0f;
    bool isReverse = false;
    std::string data;
    engine::RoutineHandle co;
    int curIndex = 0;
    std::vector<std::string> curveData;
    TolmCurvedLine3D* tolmCurvedLine3D = nullptr;

    void Start() override;
    void Deserialize(engine::ComponentReader& reader) override;

    /// Runs the entries from curIndex on; a missing pivot, a bad entry or a zero duration is logged and
    /// ends it with nothing moved.
    engine::Routine CreateCurve();

    /// One entry's numbers: duration in seconds, radius, degrees per frame. False when it does not parse.
    static bool ParseEntry(const std::string& entry, float& duration, float& radius, float& degrees);
};
