/*
 * Loads which side a guest's hand is on.
 */
#include "guests/Hand.h"

#include "engine/core/ComponentReader.h"
#include "engine/core/ComponentRegistry.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"

REGISTER_COMPONENT(Hand)

void Hand::Deserialize(engine::ComponentReader& reader)
{
    int side = 0;
    // Without the field the default, Left, stays.
    if (!reader.Read("m_side", side)) return;
    // Checked before the cast, since 2 would become a HandSide without a name.
    if (side != 0 && side != 1)
    {
        engine::Log::Error("Hand on " + (reader.self() ? reader.self()->Path() : std::string("?")) +
                           ": m_side must be 0 (Left) or 1 (Right), not " + std::to_string(side));
        return;
    }
    m_side = static_cast<HandSide>(side);
}
