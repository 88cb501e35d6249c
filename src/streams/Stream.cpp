/*
 * Moves the two points of a line renderer with two routines that never run together. StartDispense
 * resets the line and starts Dispense, which lowers the end point; StopDispense replaces it with
 * Drop, which brings both points to the target and destroys the object. The dispensing and
 * dropping flags keep a second press or release from restarting either. Awake must have found the
 * line renderer first, since the moves and tests do nothing without it.
 */
#include "streams/Stream.h"

#include "engine/core/ComponentReader.h"
#include "engine/core/ComponentRegistry.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/render/LineRenderer.h"
#include "engine/render/Material.h"

REGISTER_COMPONENT(Stream)

using namespace engine;

void Stream::Awake()
{
    lineRenderer = GetComponent<LineRenderer>();
    if (!lineRenderer)
    {
        Log::Error("Stream " + name() + " has no line renderer");
        return;
    }
    lineRenderer->SetPositionCount(2);
    mat = lineRenderer->material();
}

void Stream::Start()
{
    // A stream made and opened in the same frame has already been reset by its StartDispense.
    if (!dispensing && !dropping) ResetStream();
}

void Stream::Update()
{
    if (!mat) return;
    // Worked out from absolute time and not summed up, so streams with the same speed scroll in
    // step whenever they were made.
    float offset = -Time::time * scrollSpeed;
    mat->SetMainTextureOffset(scrollDirection == ScrollDirection::Vertical ? Vector2{offset, 0}
                                                                           : Vector2{0, offset});
}

void Stream::OnDestroy()
{
    if (onDestroyed) onDestroyed(this);
    onDestroyed = nullptr;
}

void Stream::Deserialize(ComponentReader& r)
{
    r.Read("scrollSpeed", scrollSpeed);
    r.Read("dropSpeed", dropSpeed);
    // Starts from the current value, which stays if the field is absent. Any number other than 0
    // means Vertical.
    int dir = static_cast<int>(scrollDirection);
    if (r.Read("scrollDirection", dir))
        scrollDirection = dir == 0 ? ScrollDirection::Horizontal : ScrollDirection::Vertical;
    r.Read("defaultDistance", defaultDistance);
}

void Stream::ResetStream()
{
    // StartDispense comes through here, so a target set before it is lost; aim the stream
    // afterwards.
    targetPoint = {0, -defaultDistance, 0};
    ResetPoints();
}

void Stream::ResetPoints()
{
    MoveToPoint(START_INDEX, Vector3::zero());
    MoveToPoint(END_INDEX, Vector3::zero());
}

void Stream::MoveToPoint(int index, Vector3 dst)
{
    if (lineRenderer && index >= 0 && index < lineRenderer->positionCount())
        lineRenderer->SetPosition(index, dst);
}

void Stream::AnimateToPoint(int index, Vector3 dst, float speed)
{
    if (!lineRenderer || index < 0 || index >= lineRenderer->positionCount()) return;
    // MoveTowards stops on the target and does not overshoot, which is what lets
    // ReachedTargetPoint compare for equality. Speed 3 moves 0.05 in a frame of 1/60 s.
    MoveToPoint(index, Vector3::MoveTowards(lineRenderer->GetPosition(index), dst, Time::deltaTime * speed));
}

bool Stream::ReachedTargetPoint(int index) const
{
    if (!lineRenderer || index < 0 || index >= lineRenderer->positionCount()) return false;
    return lineRenderer->GetPosition(index) == targetPoint;
}

void Stream::ShowLine(bool isShown)
{
    if (lineRenderer) lineRenderer->SetEnabled(isShown);
}

void Stream::StartDispense()
{
    if (dispensing || dropping) return;
    dispensing = true;
    ShowLine(true);
    ResetStream();
    dispenseCo = StartRoutine(Dispense());
}

Routine Stream::Dispense()
{
    while (dispensing)
    {
        // The target is read anew each frame and the loop does not end on arrival, so the end
        // point follows a target that keeps moving.
        if (!ReachedTargetPoint(END_INDEX)) AnimateToPoint(END_INDEX, targetPoint, dropSpeed);
        co_await NextFrame{};
    }
}

void Stream::StopDispense()
{
    if (!dispenseCo || dropping) return;
    dispensing = false;
    // Dispense is stopped before Drop starts, so that only one routine moves the end point.
    // Clearing the handle makes a repeated call return at the top.
    StopRoutine(dispenseCo);
    dispenseCo = {};
    dropCo_ = StartRoutine(Drop());
}

Routine Stream::Drop()
{
    dropping = true;
    const float speed = dropSpeed * 1.5f;
    while (true)
    {
        if (dispensing || (ReachedTargetPoint(START_INDEX) && ReachedTargetPoint(END_INDEX)))
        {
            ShowLine(false);
            dropping = false;
            GameObject::Destroy(gameObject());
            co_return;
        }
        AnimateToPoint(END_INDEX, targetPoint, speed);
        // The end point is usually at the target already, so the visible fall is the upper point
        // coming down at one and a half times the pouring speed.
        AnimateToPoint(START_INDEX, targetPoint, speed);
        co_await NextFrame{};
    }
}

void Stream::ForceDestroy()
{
    // Skips the fall; the owner is still told through OnDestroy.
    GameObject::Destroy(gameObject());
}
