#pragma once

#include "engine/core/Component.h"
#include "engine/core/Routine.h"
#include "engine/core/Vector.h"

#include <functional>

namespace engine
{
class LineRenderer;
class Material;
} // namespace engine

enum class ScrollDirection
{
    Horizontal = 0,
    Vertical = 1
};

/// One falling ribbon of cream: a two-point line with a scrolling texture. While dispensing its lower end
/// runs down to `targetPoint`; when released it falls away (the upper end follows the lower one down to
/// the target) and the stream object destroys itself.
class Stream : public engine::Component
{
public:
    static constexpr int START_INDEX = 0;
    static constexpr int END_INDEX = 1;

    float scrollSpeed = 1.0f;
    float dropSpeed = 3.0f;
    ScrollDirection scrollDirection = ScrollDirection::Vertical;
    engine::Vector3 targetPoint;
    engine::Material* mat = nullptr;
    engine::LineRenderer* lineRenderer = nullptr;
    engine::RoutineHandle dispenseCo;
    bool dispensing = false;
    bool dropping = false;
    float defaultDistance = 2.0f;

    /// Told when the stream object goes, so whoever holds this stream can forget it.
    std::function<void(Stream*)> onDestroyed;

    void Awake() override;
    void Start() override;
    void Update() override;
    void OnDestroy() override;
    void Deserialize(engine::ComponentReader& reader) override;

    void StartDispense();
    void StopDispense();
    void ResetStream();
    void ResetPoints();
    void MoveToPoint(int index, engine::Vector3 dst);
    void AnimateToPoint(int index, engine::Vector3 dst, float speed);
    bool ReachedTargetPoint(int index) const;
    bool IsReachedStartIndex() const { return ReachedTargetPoint(START_INDEX); }
    bool IsReachedEndIndex() const { return ReachedTargetPoint(END_INDEX); }
    void SetTargetPoint(engine::Vector3 point) { targetPoint = point; }
    bool IsDropping() const { return dropping; }
    void ForceDestroy();

private:
    engine::Routine Dispense();
    engine::Routine Drop();
    void ShowLine(bool isShown);
    engine::RoutineHandle dropCo_;
};
