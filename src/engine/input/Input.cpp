/*
 * Buffers pointer, button, key and touch input and presents it as a snapshot that stays the same
 * for a whole frame. SetKey and SetButton write only the fed state; BeginFrame copies that into
 * the state the queries read, then clears the one-frame edges. Events fed after BeginFrame
 * therefore show up only at the next call.
 */
#include "engine/input/Input.h"

#include <iterator>

namespace engine
{
bool Input::GetMouseButton(int b)
{
    return b >= 0 && b < kButtons && held_[b];
}
bool Input::GetMouseButtonDown(int b)
{
    return b >= 0 && b < kButtons && down_[b];
}
bool Input::GetMouseButtonUp(int b)
{
    return b >= 0 && b < kButtons && up_[b];
}

Touch Input::GetTouch(int index)
{
    // A stale or negative index yields a default Touch rather than reading outside the list.
    if (index < 0 || index >= touchCount()) return {};
    return touches_[static_cast<size_t>(index)];
}

bool Input::IsPointerOverUI()
{
    return pointerOverUI && pointerOverUI(pointer_);
}

bool Input::IsPointerOverUI(int fingerId)
{
    for (const Touch& t : touches_)
        if (t.fingerId == fingerId) return pointerOverUI && pointerOverUI(t.position);
    return false;
}

// Key presses don't count here, only touches that began and buttons that went down.
bool Input::AnyPressThisFrame()
{
    for (const Touch& t : touches_)
        if (t.phase == TouchPhase::Began) return true;
    for (bool d : down_)
        if (d) return true;
    return false;
}

bool Input::GetKey(const std::string& name)
{
    auto it = keys_.find(name);
    return it != keys_.end() && it->second.held;
}
bool Input::GetKeyDown(const std::string& name)
{
    auto it = keys_.find(name);
    return it != keys_.end() && it->second.down;
}
bool Input::GetKeyUp(const std::string& name)
{
    auto it = keys_.find(name);
    return it != keys_.end() && it->second.up;
}

void Input::SetKey(const std::string& name, bool down)
{
    if (listener) listener->OnKey(name, down);
    KeyState& k = fedKeys_[name];
    // Edges come from changes, so a repeated press of a held key raises no second down.
    if (down && !k.held) k.down = true;
    if (!down && k.held) k.up = true;
    k.held = down;
}

void Input::SetButton(int b, bool down)
{
    if (b < 0 || b >= kButtons) return;
    if (listener) listener->OnButton(b, down);
    if (down && !fedHeld_[b]) fedDown_[b] = true;
    if (!down && fedHeld_[b]) fedUp_[b] = true;
    fedHeld_[b] = down;
}

void Input::BeginFrame()
{
    pointer_ = fedPointer_;
    for (int b = 0; b < kButtons; ++b)
    {
        down_[b] = fedDown_[b];
        up_[b] = fedUp_[b];
        held_[b] = fedHeld_[b] || (fedDown_[b] && !fedUp_[b]);
        fedDown_[b] = fedUp_[b] = false;
    }
    // Keys as buttons: a press and release inside one frame are both seen, and the key counts as held.
    keys_.clear();
    for (auto it = fedKeys_.begin(); it != fedKeys_.end();)
    {
        KeyState& fed = it->second;
        keys_[it->first] = {fed.held || (fed.down && !fed.up), fed.down, fed.up};
        fed.down = fed.up = false;
        // Released keys are dropped once their up edge is copied; lookups treat a missing key as
        // not pressed.
        it = fed.held ? std::next(it) : fedKeys_.erase(it);
    }
    // Fingers move on from their reported phase: a begun touch that is fed no more news is stationary
    // next frame; an ended one leaves.
    std::vector<Touch> prev = std::move(touches_);
    touches_ = fedTouches_;
    // Matched by finger: x going from 10 to 14 gives a delta of 4. A finger absent last frame
    // keeps the delta it was fed.
    for (Touch& t : touches_)
        for (const Touch& p : prev)
            if (p.fingerId == t.fingerId) t.deltaPosition = t.position - p.position;
    std::vector<Touch> next;
    for (const Touch& t : fedTouches_)
    {
        if (t.phase == TouchPhase::Ended || t.phase == TouchPhase::Canceled) continue;
        Touch n = t;
        n.phase = TouchPhase::Stationary;
        next.push_back(n);
    }
    fedTouches_ = std::move(next);
}

// Held buttons and keys vanish without an up edge, and a release fed afterwards raises none
// either. The listener and the UI test stay set.
void Input::Reset()
{
    pointer_ = fedPointer_ = {};
    for (int b = 0; b < kButtons; ++b)
        held_[b] = down_[b] = up_[b] = fedHeld_[b] = fedDown_[b] = fedUp_[b] = false;
    touches_.clear();
    fedTouches_.clear();
    keys_.clear();
    fedKeys_.clear();
}
} // namespace engine
