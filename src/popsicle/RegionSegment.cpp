/*
 * Loads a region set's cut positions from the scene data.
 */
#include "popsicle/RegionSegment.h"

#include "engine/core/ComponentReader.h"
#include "engine/core/ComponentRegistry.h"

REGISTER_COMPONENT(RegionSegment)

void RegionSegment::Deserialize(engine::ComponentReader& r)
{
    r.Read("cuts", cuts);
}
