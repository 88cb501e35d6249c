/*
 * Moves one coin from startPos to targetPos along an arc, after a random wait in which it is
 * invisible. Start arms a delayed call that shows the coin and sets isStart; Update then advances
 * timer and hides the object once duration has passed. Both positions must be filled in before
 * Start runs.
 */
#include "ui/FlyCoin.h"

#include "engine/core/ComponentReader.h"
#include "engine/core/ComponentRegistry.h"
#include "engine/core/Maths.h"
#include "engine/core/Random.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/tween/Tween.h"
#include "engine/ui/Graphic.h"

#include <cmath>

REGISTER_COMPONENT(FlyCoin)

using engine::Vector3;

void FlyCoin::Deserialize(engine::ComponentReader& r)
{
    r.Read("range", range);
    r.Read("duration", duration);
}

void FlyCoin::Start()
{
    transform()->SetPosition(startPos);
    SetVisible(false);
    Invoke("Appear", engine::Random::Range(0.0f, 0.4f),
           [this]
           {
               SetVisible(true);
               isStart = true;
               engine::Tween::Scale(transform(), transform()->localScale() * 0.5f, 1.0f);
           });
}

void FlyCoin::Update()
{
    if (!isStart) return;
    timer += engine::Time::deltaTime;
    if (timer > duration)
    {
        isStart = false;
        gameObject()->SetActive(false);
        return;
    }
    // The arc is bent around the world origin, because Slerp treats positions as vectors from
    // there.
    transform()->SetPosition(Slerp(startPos, targetPos, duration > 0 ? timer / duration : 1.0f));
}

void FlyCoin::SetVisible(bool isVisible)
{
    for (engine::Graphic* g : gameObject()->GetComponentsInChildren<engine::Graphic>(true))
        g->SetEnabled(isVisible);
}

Vector3 FlyCoin::Slerp(Vector3 a, Vector3 b, float t)
{
    t = engine::Maths::Clamp01(t);
    float la = a.Magnitude(), lb = b.Magnitude();
    // A vector of almost no length has no direction to turn, so plain interpolation is used.
    if (la < 1e-6f || lb < 1e-6f) return Vector3::Lerp(a, b, t);
    Vector3 da = a / la, db = b / lb;
    float dot = engine::Maths::Clamp(Vector3::Dot(da, db), -1.0f, 1.0f);
    float theta = std::acos(dot);
    Vector3 dir;
    if (theta < 1e-4f)
        dir = Vector3::Lerp(da, db, t).Normalized();
    else if (engine::Maths::PI - theta < 1e-4f)
    {
        // Opposite directions: turn about any axis square to them.
        Vector3 axis =
            Vector3::Cross(da, std::fabs(da.x) < 0.9f ? Vector3::right() : Vector3::up()).Normalized();
        float angle = theta * t;
        dir = da * std::cos(angle) + Vector3::Cross(axis, da) * std::sin(angle);
    }
    else
    {
        // Angles near 0 and PI were taken out above, where s would be close to zero and the
        // divisions blow up.
        float s = std::sin(theta);
        dir = da * (std::sin((1 - t) * theta) / s) + db * (std::sin(t * theta) / s);
    }
    // Lengths 2 and 4 give 3 at t = 0.5.
    return dir * (la + (lb - la) * t);
}
