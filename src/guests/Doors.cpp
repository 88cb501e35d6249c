/*
 * Moves two door panels with one coroutine per door. Open and Close each start a pair with
 * mirrored offsets, and both coroutines advance once a frame from the same start, so the doors
 * stay symmetrical. What follows a slide is decided by the SlideEnd value passed in, and a
 * callback given to Close is kept in a field until the right door's slide ends.
 */
#include "guests/Doors.h"

#include "engine/core/ComponentReader.h"
#include "engine/core/ComponentRegistry.h"
#include "engine/core/GameObject.h"
#include "engine/core/Maths.h"
#include "engine/core/Time.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"

#include <utility>

using namespace engine;

REGISTER_COMPONENT(Doors)

void Doors::Deserialize(ComponentReader& reader)
{
    reader.Ref("leftDoor", leftDoor);
    reader.Ref("rightDoor", rightDoor);
}

void Doors::Open()
{
    gameObject()->SetActive(true);
    StartRoutine(Slide(leftDoor, 0, -kOpenOffset, SlideEnd::Hide));
    StartRoutine(Slide(rightDoor, 0, kOpenOffset, SlideEnd::Hide));
}

void Doors::Close(std::function<void()> cb)
{
    gameObject()->SetActive(true);
    callback = std::move(cb);
    // The left door ends with Nothing so that the callback and the hiding happen once per close,
    // from the right door's slide.
    StartRoutine(Slide(leftDoor, -kOpenOffset, 0, SlideEnd::Nothing));
    StartRoutine(Slide(rightDoor, kOpenOffset, 0, SlideEnd::CallbackThenHide));
}

Routine Doors::Slide(Image* door, float from, float to, SlideEnd end)
{
    // A missing door still runs the full timing, so a close reports its end even without a right
    // door.
    RectTransform* rect = door ? door->rectTransform() : nullptr;
    float t = 0;
    while (t < kSlideDuration)
    {
        // Each step is longer than the last: the door ends at twice the speed it set off with.
        t += Time::deltaTime * (t / kSlideDuration + 1);
        // t can overshoot on the last step; the clamp makes the door land exactly on its end
        // position.
        if (rect)
            rect->SetAnchoredPosition(
                {Maths::LerpUnclamped(from, to, Maths::Clamp01(t / kSlideDuration)), 0});
        co_await NextFrame{};
    }
    // The callback runs while the doors are still active; they are hidden after it returns.
    if (end == SlideEnd::CallbackThenHide && callback) callback();
    if (end != SlideEnd::Nothing) gameObject()->SetActive(false);
}
