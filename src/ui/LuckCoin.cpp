/*
 * Animates one coin from the centre of its parent to a random nearby point and on to a fixed end
 * position, then destroys its object. Start picks the picture and hides the coin, and after kDelay
 * Fly runs both legs, one step per frame.
 */
#include "ui/LuckCoin.h"

#include "engine/core/ComponentRegistry.h"
#include "engine/core/GameObject.h"
#include "engine/core/Random.h"
#include "engine/core/Time.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/RawImage.h"
#include "engine/ui/RectTransform.h"
#include "ui/LuckPanel.h"

REGISTER_COMPONENT(LuckCoin)

using engine::Random;
using engine::Vector2;

void LuckCoin::Start()
{
    lp = LuckPanel::instance;
    endPos = {325, 575};
    if (auto* raw = GetComponent<engine::RawImage>())
    {
        // Each offset is 0 or 0.5 with equal chance, and the rectangle is half the picture wide
        // and high, so one of four quarters shows.
        float u = Random::Range(-1.0f, 1.0f) > 0 ? 0.5f : 0.0f;
        float v = Random::Range(-10.0f, 10.0f) > 0 ? 0.5f : 0.0f;
        raw->uvRect = {u, v, 0.5f, 0.5f};
    }
    SetVisible(false);
    Place({0, 0});
    Invoke("Fly", kDelay, [this] { StartRoutine(Fly()); });
}

engine::Routine LuckCoin::Fly()
{
    SetVisible(true);
    Vector2 p;
    // Points outside the circle are drawn again: the corner (150, 100) lies about 180 from the
    // centre, beyond 150.
    do
        p = {Random::Range(-150.0f, 150.0f), Random::Range(-100.0f, 100.0f)};
    while (p.Magnitude() > kBurstRadius);
    for (float t = 0; t < 1; t += 2 * engine::Time::deltaTime)
    {
        Place(Vector2::Lerp({0, 0}, p, t));
        co_await engine::NextFrame{};
    }
    Place(p);
    co_await engine::WaitForSeconds{Random::Range(0.3f, 1.0f)};
    for (float t = 0; t < 1; t += 1.5f * engine::Time::deltaTime)
    {
        Place(Vector2::Lerp(p, endPos, t));
        co_await engine::NextFrame{};
    }
    Place(endPos);
    // The panel may have gone during the flight, so the pointer kept since Start is used only
    // while it is still the live instance.
    if (LuckPanel::instance == lp && lp) lp->CoinTextUp();
    engine::GameObject::Destroy(gameObject());
}

void LuckCoin::SetVisible(bool isVisible)
{
    for (engine::Graphic* g : gameObject()->GetComponentsInChildren<engine::Graphic>(true))
        g->SetEnabled(isVisible);
}

void LuckCoin::Place(Vector2 p)
{
    if (auto* rect = GetComponent<engine::RectTransform>()) rect->SetAnchoredPosition(p);
}
