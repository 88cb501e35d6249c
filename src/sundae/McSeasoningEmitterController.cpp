/*
 * Reads a topping bottle's nozzle reference from its serialized data and does nothing else.
 */
#include "sundae/McSeasoningEmitterController.h"

#include "engine/core/ComponentReader.h"
#include "engine/core/ComponentRegistry.h"

REGISTER_COMPONENT(McSeasoningEmitterController)

void McSeasoningEmitterController::Deserialize(engine::ComponentReader& r)
{
    r.Ref("seasoningEmitterPos", seasoningEmitterPos);
}
