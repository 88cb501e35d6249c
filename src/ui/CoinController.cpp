/*
 * Turns the coin a little each frame about an axis picked by coinAniType, which Deserialize reads
 * from the scene as a name or a number.
 */
#include "ui/CoinController.h"

#include "engine/core/ComponentReader.h"
#include "engine/core/ComponentRegistry.h"
#include "engine/core/Log.h"
#include "engine/core/Quaternion.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"

#include <string>

REGISTER_COMPONENT(CoinController)

void CoinController::Deserialize(engine::ComponentReader& r)
{
    // Written as the value's name ("Vertical") or its number.
    if (!r.Has("coinAniType")) return;
    const nlohmann::json& v = r.fields()["coinAniType"];
    if (v.is_number_integer() && v.get<int>() >= 0 && v.get<int>() <= 3)
    {
        coinAniType = static_cast<CoinAniType>(v.get<int>());
        return;
    }
    if (v.is_string())
        for (int i = 0; i <= 3; ++i)
            if (v.get<std::string>() == CoinAniTypeName(static_cast<CoinAniType>(i)))
            {
                coinAniType = static_cast<CoinAniType>(i);
                return;
            }
    // Reached for an unknown name, a number outside 0 to 3 or another kind of value; coinAniType
    // then keeps what it had, Horizontal by default.
    engine::Log::Error("coinAniType of " + r.self()->Path() +
                       " is not one of Horizontal, Vertical, DiagonalLeft, "
                       "DiagonalRight");
}

void CoinController::Update()
{
    engine::Vector3 axis = engine::Vector3::forward();
    // One full turn a second whatever the frame rate: 0.02 s gives 7.2 degrees.
    float degrees = 360.0f * engine::Time::deltaTime;
    switch (coinAniType)
    {
    case CoinAniType::Horizontal:
        // Keeps the forward axis set above.
        break;
    case CoinAniType::Vertical:
        axis = engine::Vector3::right();
        break;
    case CoinAniType::DiagonalLeft:
        axis = {1, 0, 1};
        break;
    case CoinAniType::DiagonalRight:
        axis = {1, 0, 1};
        // Same axis as DiagonalLeft; the negative angle makes it spin the other way.
        degrees = -degrees;
        break;
    }
    // About the coin's own axes.
    engine::Transform* t = transform();
    t->SetLocalRotation(t->localRotation() * engine::Quaternion::AngleAxis(degrees, axis));
}
