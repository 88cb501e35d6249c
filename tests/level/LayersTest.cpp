// The game's layer names mean the same numbers to the renderer's cameras and to physics contact rules.
#include "level/Layers.h"

#include "engine/core/Engine.h"
#include "engine/physics/Physics.h"
#include "engine/platform/EngineSetup.h"

#include <gtest/gtest.h>

TEST(Layers, TheGameNamesAreKnownToPhysicsWithTheSameNumbers)
{
    engine::Engine engine;
    engine::EngineSetup::InstallAll(engine, true);
    for (const char* name : {"Default", "targetPopsicle", "targetPopsicle2", "targetConeIceCream2",
                             "mcFlurry", "coneIceCream", "McSeasoning"})
    {
        SCOPED_TRACE(name);
        int layer = Layers::NameToLayer(name);
        ASSERT_GE(layer, 0);
        EXPECT_EQ(engine::Physics::NameToLayer(name), layer);
    }
    EXPECT_EQ(Layers::NameToLayer("noSuchLayer"), -1);
}
