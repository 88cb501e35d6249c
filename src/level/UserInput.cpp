/*
 * Polls the input on each UserControl call and takes one of two paths: the mouse when no finger is
 * down, otherwise the first touch alone. A touch brings its own phase, but the mouse does not, so
 * moving and prevPos carry the press and the last position from one call to the next.
 */
#include "level/UserInput.h"

#include "engine/input/Input.h"

#include <utility>

using engine::Input;
using engine::TouchPhase;
using engine::Vector2;
using engine::Vector3;

UserInput::UserInput(Callback start, Callback move, Callback end)
    : controlStart(std::move(start)), controlMove(std::move(move)), controlEnd(std::move(end))
{
}

// Here the third argument is the stationary callback and the end comes last; in the shorter form
// the third is the end.
UserInput::UserInput(Callback start, Callback move, Callback stationary, Callback end)
    : controlStart(std::move(start)), controlMove(std::move(move)), controlStationary(std::move(stationary)),
      controlEnd(std::move(end))
{
}

void UserInput::UserControl(bool ignoreGUI)
{
    if (Input::touchCount() == 0)
    {
        Vector3 p = Input::mousePosition();
        Vector2 p2(p);
        screenPos = p2;
        bool isFree = ignoreGUI || !Input::IsPointerOverUI();
        if (Input::GetMouseButton(0) && isFree)
        {
            if (!moving)
            {
                moving = true;
                Call(controlStart, p2);
            }
            // This also runs in the frame of the press, so a start is followed at once by a
            // stationary or a move. With the threshold at 1, going from (100, 100) to (103, 104)
            // is a distance of 5 and counts as a move.
            if (Vector3::Distance(p, prevPos) < threshold)
                Call(controlStationary, p2);
            else
                Call(controlMove, p2);
        }
        else if (Input::GetMouseButtonUp(0) && isFree)
        {
            moving = false;
            Call(controlEnd, p2);
        }
        // Stored with the button up as well, so a new press is measured from the pointer's last
        // position and not from the previous press.
        prevPos = p;
        return;
    }

    engine::Touch touch = Input::GetTouch(0);
    if (!ignoreGUI && Input::IsPointerOverUI(touch.fingerId)) return;
    screenPos = touch.position;
    switch (touch.phase)
    {
    case TouchPhase::Began:
        Call(controlStart, touch.position);
        break;
    case TouchPhase::Moved:
        Call(controlMove, touch.position);
        break;
    case TouchPhase::Stationary:
        Call(controlStationary, touch.position);
        break;
    case TouchPhase::Ended:
        Call(controlEnd, touch.position);
        break;
    case TouchPhase::Canceled:
        break;
    }
}

bool UserInput::IsTouching()
{
    return Input::touchCount() > 0 || Input::GetMouseButton(0);
}
