#pragma once
// The taiyaki's stages: baking in the two-piece pan and slicing.
//
// Driver operations that forward here: InitStages (the bake window from snapperBakeMouldLimits, the
// cooktop's progress texture, the filling jar as bottle), ReduceSnapperBakeTime (the bake clock in
// Freezing), FreezingUp and BeforeFreezingClick (finger up in Freezing: the mould's shake, the fire
// sounds, the mould controller finishing the bake) and SliceSnapperBake.
// The mould and taste choice and the pour are shared with the popsicle and still run in the driver.

#include "level/DessertStages.h"

class TaiyakiStages : public DessertStages
{
public:
    using DessertStages::DessertStages;

    void InitStages() override;
    void FreezingUp() override;
    void BeforeFreezingClick() override;
};
