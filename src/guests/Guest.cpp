/*
 * Drives one customer through a level: entrance, thought bubble, facial expressions and eating.
 * Guests::CreateGuest makes the object at zero scale, fills in targetPos and then calls
 * GuestBehaviour, which either starts the WalkIn routine or sets the standing pose at once; both
 * lead to a greeting and the bubble. Eating uses one animator state in two steps, frozen by
 * EatPopsiclePrepare and released by EatPopsicleStart, while animation events come back through
 * OnAnimationEvent. The level's dessert, read from LevelDriver, picks the state, the holding point
 * and the sound.
 */
#include "guests/Guest.h"

#include "data/G.h"
#include "engine/anim/Animation.h"
#include "engine/anim/Animator.h"
#include "engine/core/ComponentReader.h"
#include "engine/core/ComponentRegistry.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/render/Camera.h"
#include "engine/render/Material.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/Renderer.h"
#include "engine/tween/Tween.h"
#include "guests/GuestLinks.h"
#include "guests/Guests.h"
#include "level/LevelDriver.h"

#include <vector>

using namespace engine;

REGISTER_COMPONENT(Guest)

namespace
{
/// The engine's approximate vector equality: closer than 1e-5.
bool IsSamePlace(Vector3 a, Vector3 b)
{
    return (a - b).SqrMagnitude() < 9.99999944e-11f;
}

void PlayParticles(Transform* effect)
{
    if (!effect) return;
    if (auto* ps = effect->gameObject()->GetComponent<ParticleSystem>()) ps->Play();
}
} // namespace

void Guest::Deserialize(ComponentReader& reader)
{
    reader.Ref("targetIconPos", targetIconPos);
    reader.Ref("popsiclePoint", popsiclePoint);
    reader.Ref("snapperBakePoint", snapperBakePoint);
    reader.Ref("mcFlurryPoint", mcFlurryPoint);
    reader.Ref("rightHandPos", rightHandPos);
    reader.Ref("coneIceCreamPoint", coneIceCreamPoint);
    reader.Read("wantedItemId", wantedItemId);
    reader.Read("targetPos", targetPos);
    reader.Ref("bgAni", bgAni);
    reader.Ref("body", body);
    reader.Ref("bgFx", bgFx);
    reader.Ref("eatFoodFx", eatFoodFx);
    reader.Read("originRot", originRot);
}

void Guest::Awake()
{
    anim = GetComponent<Animator>();
    bodyRender = body ? body->GetComponent<Renderer>() : nullptr;
    // The container is found through the parent, so the guest has to be created as its child.
    // Without it gs stays null and ThinkAbout shows no bubble.
    Transform* parent = transform()->parent();
    gs = parent ? parent->gameObject()->GetComponent<Guests>() : nullptr;
    switch (LevelFood())
    {
    case TargetFood::Popsicle:
        targetFoodPos = popsiclePoint;
        break;
    case TargetFood::SnapperBake:
        targetFoodPos = snapperBakePoint;
        break;
    default:
        targetFoodPos = mcFlurryPoint;
        break;
    }
}

TargetFood Guest::LevelFood() const
{
    // With no level running the dessert counts as a popsicle, the same fallback
    // Guests::CreateGuest uses for the bubble picture.
    return LevelDriver::Current() ? LevelDriver::Current()->curTargetFood : TargetFood::Popsicle;
}

void Guest::SetTrigger(const char* trigger)
{
    if (anim) anim->SetTrigger(trigger);
}

void Guest::FireGreeting()
{
    SetTrigger(G::Guess(0.5f) ? "Conversation" : "Wave");
}

void Guest::GuestBehaviour(bool isReset)
{
    if (!isReset)
    {
        isWalkStarted = true;
        StartRoutine(WalkIn());
        return;
    }
    // CreateGuest leaves the guest at zero scale, so this also makes it visible.
    transform()->SetLocalScale(Vector3::one() * kShownScale);
    transform()->SetLocalEulerAngles({0, 0, 0});
    transform()->SetLocalPosition(targetPos);
    FireGreeting();
    ThinkAbout(wantedItemId);
}

Routine Guest::WalkIn()
{
    transform()->SetLocalEulerAngles({0, -90, 0});
    SetTrigger("Walk");
    // The start is a world position and the walk sets local ones: with the container's placement at
    // creation they name the same point by the door.
    Vector3 startPos = transform()->position();
    float timer = 0;
    // The guest is still at zero scale during this half second, which hides the container's 0.1 s
    // move to its place.
    co_await WaitForSeconds{0.5f};
    transform()->SetLocalScale(Vector3::one() * kShownScale);
    while (!IsSamePlace(transform()->localPosition(), targetPos))
    {
        timer += Time::deltaTime;
        co_await WaitForEndOfFrame{};
        // The timer starts after the half-second wait: 0.75 s of walking gives t = 0.5, half way,
        // and 1.52 s gives t above 1, which lands on the target and ends the loop.
        float t = timer / kWalkDuration;
        // At the end the target itself, so that rounding can never keep the guest walking.
        transform()->SetLocalPosition(t >= 1 ? targetPos : Vector3::Lerp(startPos, targetPos, t));
    }

    FireGreeting();
    LevelDriver* gm = LevelDriver::Current();
    if (gm && gm->IsVipGuest() && gm->specialNpcPopsicleFx) gm->specialNpcPopsicleFx->SetActive(true);
    Tween::Rotate(transform(), {0, 0, 0}, 0.5f).OnComplete([this] { PlayBgAni(); });
    // This wait outlasts the half-second turn, so the bubble is placed from the guest's final
    // facing.
    co_await WaitForSeconds{1.0f};
    ThinkAbout(wantedItemId);
}

void Guest::ThinkAbout(const std::string&)
{
    // A guest without a container or a head marker goes without a bubble silently; only a missing
    // camera is logged.
    if (!gs || !targetIconPos) return;
    Camera* camera = Camera::main();
    if (!camera)
    {
        Log::Error("No main camera to place the thought bubble of " + gameObject()->name + " by");
        return;
    }
    // The head's world position is projected once, at this moment; nothing in this class moves the
    // bubble afterwards.
    GuestLinks::ShowBubbleAt(gs->GuestTargerIcon, camera->WorldToScreenPoint(targetIconPos->position()));
}

// Leaves offset untouched when it returns false, so a caller has to test the result before using
// it.
bool Guest::FaceOffset(Expression expression, Vector2& offset)
{
    switch (expression)
    {
    case Expression::Sad:
        offset = {0.5f, 0.5f};
        return true;
    case Expression::Idle:
        offset = {0, 0.5f};
        return true;
    case Expression::Happy:
        offset = {0, 0};
        return true;
    case Expression::Wink:
        offset = {0.5f, 1};
        return true;
    default:
        return false; // Shock, Angery and anything else keep the face as it is
    }
}

void Guest::SetExpression(Expression expression)
{
    Vector2 offset;
    // Expressions that keep the face leave here, before the material check, so they cannot trigger
    // the missing-face error.
    if (!FaceOffset(expression, offset)) return;
    std::vector<Material*> materials = bodyRender ? bodyRender->materials() : std::vector<Material*>{};
    if (materials.size() < 2)
    {
        // Expressions can change many times in a level; the flag keeps the error to one per guest.
        if (!isFaceMissingReported)
            Log::Error("Guest " + gameObject()->name + " has no face: its body needs a second material");
        isFaceMissingReported = true;
        return;
    }
    // Index 1 is the face, matching the second sub-mesh that GuestBody builds; index 0 is the body
    // itself.
    materials[1]->SetMainTextureOffset(offset);
}

const char* Guest::EatStateName(TargetFood food)
{
    switch (food)
    {
    case TargetFood::Popsicle:
        return "EatPopsicleRightHand";
    case TargetFood::SnapperBake:
        return "EatPopsicleHand";
    default:
        return "EatMcFlurryRightHand";
    }
}

float Guest::EatStateTime(TargetFood food)
{
    return food == TargetFood::Popsicle ? 0.2f : 0.1f;
}

void Guest::EatPopsiclePrepare()
{
    if (!anim) return;
    TargetFood food = LevelFood();
    // Play jumps to the holding moment, for a popsicle 0.2 or a fifth of the way through the
    // state, and zero speed then keeps the animator there.
    anim->Play(EatStateName(food), 0, EatStateTime(food));
    anim->speed = 0;
}

void Guest::EatPopsicleStart()
{
    TargetFood food = LevelFood();
    if (anim)
    {
        anim->speed = 1;
        // Restarting at the same state and time as the frozen pose avoids a jump, and lets eating
        // begin even if EatPopsiclePrepare was not called.
        anim->Play(EatStateName(food), 0, EatStateTime(food));
    }
    if (GameObject* pad = GuestLinks::BottomPad())
    {
        Tween::LocalRotate(pad->transform(), {-90, 0, 0}, 0.5f);
        Tween::LocalMove(pad->transform(), {0, 9.016f, -1.437f}, 0.5f);
    }
    GuestLinks::PlayEatSound(food);
}

void Guest::ShowEatFood()
{
    if (!eatFoodFx) return;
    // Activated before the particle systems are started, since they do not run under an inactive
    // object.
    eatFoodFx->gameObject()->SetActive(true);
    if (eatFoodFx->childCount() > 0) PlayParticles(eatFoodFx->GetChild(0));
    // The first child's effect is joined by one of the next two. With only two children a pick of
    // 2 fails the count check, and the first effect plays alone.
    int second = G::Guess(0.5f) ? 1 : 2;
    if (eatFoodFx->childCount() > second) PlayParticles(eatFoodFx->GetChild(second));
}

void Guest::ResetTargetFoodRot()
{
    if (targetFoodPos) targetFoodPos->SetLocalEulerAngles(originRot);
}

void Guest::PlayBgAni()
{
    if (bgAni) bgAni->Play();
    if (bgFx) bgFx->SetActive(true);
}

void Guest::OnAnimationEvent(std::string_view function)
{
    // The strings have to match the function names stored in the animation's events; other names
    // are ignored without a message.
    if (function == "ShowEatFood")
        ShowEatFood();
    else if (function == "ResetTargetFoodRot")
        ResetTargetFoodRot();
}
