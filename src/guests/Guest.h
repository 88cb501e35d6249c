#pragma once

#include "data/Enums.h"
#include "engine/anim/AnimationEventReceiver.h"
#include "engine/core/Component.h"
#include "engine/core/Routine.h"
#include "engine/core/Vector.h"

#include <string>
#include <string_view>

namespace engine
{
class Animation;
class Animator;
class GameObject;
class Renderer;
class Transform;
} // namespace engine

class Guests;

/// The customer of a level: walks up to the counter, shows the wanted dessert in the thought bubble,
/// makes faces, holds the finished dessert and eats it. Lives on the root of each guest template.
class Guest : public engine::Component, public engine::AnimationEventReceiver
{
public:
    engine::Transform* targetIconPos = nullptr;
    engine::Transform* popsiclePoint = nullptr;
    engine::Transform* snapperBakePoint = nullptr;
    engine::Transform* mcFlurryPoint = nullptr;
    engine::Transform* rightHandPos = nullptr;
    engine::Transform* coneIceCreamPoint = nullptr;
    std::string wantedItemId;
    engine::Vector3 targetPos;
    engine::Animation* bgAni = nullptr;
    engine::GameObject* body = nullptr;
    engine::GameObject* bgFx = nullptr;
    engine::Animator* anim = nullptr;
    engine::Renderer* bodyRender = nullptr;
    Guests* gs = nullptr;
    engine::Transform* eatFoodFx = nullptr;
    engine::Transform* targetFoodPos = nullptr;
    engine::Vector3 originRot;

    /// Seconds of the walk from the door to the counter.
    static constexpr float kWalkDuration = 1.5f;
    /// Scale of a guest in the scene (the templates are modelled small).
    static constexpr float kShownScale = 8.0f;

    void Deserialize(engine::ComponentReader& reader) override;
    void Awake() override;

    /// Walks in (isReset false) or, on a replay, stands at the counter at once.
    void GuestBehaviour(bool isReset);
    /// Shows the thought bubble over the head (itemId is not used: the bubble already shows the dessert).
    void ThinkAbout(const std::string& itemId);
    void SetExpression(Expression expression);
    /// Takes the holding pose of the level's dessert and freezes in it.
    void EatPopsiclePrepare();
    /// Eats: the holding pose plays on, the bottom pad swings up and the eating sound plays.
    void EatPopsicleStart();
    void ShowEatFood();
    void ResetTargetFoodRot();
    void PlayBgAni();

    /// The eating animation calls ShowEatFood and ResetTargetFoodRot through its events.
    void OnAnimationEvent(std::string_view function) override;

    /// Whether this guest walked in (false for a guest placed at the counter on a replay).
    bool hasWalkedIn() const { return isWalkStarted; }

    /// The holding state of the level's dessert and the normalised time it is held at.
    static const char* EatStateName(TargetFood food);
    static float EatStateTime(TargetFood food);
    /// The main texture offset of the face atlas for an expression; false for those that keep the face.
    static bool FaceOffset(Expression expression, engine::Vector2& offset);

private:
    engine::Routine WalkIn();
    void FireGreeting();
    void SetTrigger(const char* trigger);
    TargetFood LevelFood() const;

    bool isFaceMissingReported = false;
    bool isWalkStarted = false;
};
