/*
 * Animates a group of buttons with chained scale tweens, each starting the next from its
 * completion callback, and keeps a separate small component that hides a button and restores its
 * place. OnEnable resets the group and starts Intro, which hands over to PlayButtonAni; a delayed
 * NextTimeAnimation then closes the loop.
 */
#include "ui/ButtonAnimation.h"

#include "engine/anim/Animator.h"
#include "engine/core/ComponentReader.h"
#include "engine/core/ComponentRegistry.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Transform.h"
#include "engine/tween/Tween.h"
#include "engine/tween/TweenHandle.h"

#include <cstdint>

REGISTER_COMPONENT(ButtonAnimationController)
REGISTER_COMPONENT(ButtonController)

using engine::Tween;

void ButtonAnimationController::Deserialize(engine::ComponentReader& r)
{
    r.RefList("subTransform", subTransform);
    r.Read("duration", duration);
    r.Read("interval", interval);
    r.Read("showDuration", showDuration);
}

std::string ButtonAnimationController::Label() const
{
    // The object's address makes the tween id unique, so killing by it leaves other groups' tweens
    // running.
    return "ButtonAni:" + std::to_string(reinterpret_cast<std::uintptr_t>(this));
}

void ButtonAnimationController::OnEnable()
{
    ++run_;
    Tween::Kill(Label());
    CancelInvoke("NextTimeAnimation");
    index = 0;
    isStop = false;
    // The loops below use each entry unchecked, so nulls must go first. Fewer than three items are
    // logged but still animated; only an empty list stays still.
    std::erase(subTransform, nullptr);
    if (subTransform.size() < 3)
        engine::Log::Error("ButtonAnimationController on " + gameObject()->name + " needs three items, has " +
                           std::to_string(subTransform.size()));
    for (engine::Transform* t : subTransform)
        t->SetLocalScale(engine::Vector3::zero());
    if (!subTransform.empty()) Intro(0);
}

void ButtonAnimationController::OnDisable()
{
    // Tweens under way are not killed here; the chain ends when it next reaches PlayButtonAni,
    // which checks this flag.
    isStop = true;
    // A pause already counting down would start a second loop beside the next enable's.
    CancelInvoke("NextTimeAnimation");
}

// Item i pops up; as it settles, the next one pops; after the last, the pulsing begins.
void ButtonAnimationController::Intro(size_t item)
{
    int run = run_;
    Tween::Scale(subTransform[item], kPeak, showDuration)
        .SetId(Label())
        .SetTarget(gameObject())
        .OnComplete(
            [this, run, item]
            {
                if (run != run_) return;
                Tween::Scale(subTransform[item], 1.0f, showDuration).SetId(Label()).SetTarget(gameObject());
                if (item + 1 < subTransform.size())
                    Intro(item + 1);
                else
                    PlayButtonAni();
            });
}

void ButtonAnimationController::PlayButtonAni()
{
    if (isStop || subTransform.empty()) return;
    if (index < 0 || index >= static_cast<int>(subTransform.size())) index = 0;
    int run = run_;
    engine::Transform* item = subTransform[static_cast<size_t>(index)];
    Tween::Scale(item, kPeak, duration)
        .SetId(Label())
        .SetTarget(gameObject())
        .OnComplete(
            [this, run, item]
            {
                if (run != run_) return;
                Tween::Scale(item, 1.0f, duration).SetId(Label()).SetTarget(gameObject());
                // The next item grows while this one shrinks. With three items and the default
                // times the peaks come at 0.3, 0.6 and 0.9 seconds, and the pause counts from the
                // last peak, so the next round starts at 3.9.
                ++index;
                if (index < static_cast<int>(subTransform.size()))
                    PlayButtonAni();
                else
                    Invoke("NextTimeAnimation", interval, [this] { NextTimeAnimation(); });
            });
}

void ButtonAnimationController::NextTimeAnimation()
{
    index = 0;
    PlayButtonAni();
}

void ButtonController::Start()
{
    originPos = transform()->localPosition();
}

void ButtonController::Test()
{
    // Start must have stored originPos by now. The animator is switched off first so that it no
    // longer drives the button.
    if (auto* animator = GetComponent<engine::Animator>()) animator->SetEnabled(false);
    gameObject()->SetActive(false);
    transform()->SetLocalPosition(originPos);
}
