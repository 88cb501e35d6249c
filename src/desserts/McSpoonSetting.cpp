/*
 * Registers the component and reads the resting rotation, its one serialized value.
 */
#include "desserts/McSpoonSetting.h"

#include "engine/core/ComponentReader.h"
#include "engine/core/ComponentRegistry.h"

REGISTER_COMPONENT(McSpoonSetting)

void McSpoonSetting::Deserialize(engine::ComponentReader& r)
{
    r.Read("origin", origin);
}
