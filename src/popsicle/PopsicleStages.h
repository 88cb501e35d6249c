#pragma once
// The popsicle's stages: mould, pour, seasoning, freezing and opening, dip.
//
// Driver operations that forward here: InitStages (the window marks, the topping jar as bottle, the
// emitters, the dip's saved keys and curve) and ReduceSnapperBakeTime (the freezing clock shown on the
// HUD's slider).

#include "level/DessertStages.h"

class PopsicleStages : public DessertStages
{
public:
    using DessertStages::DessertStages;

    void InitStages() override;
    void ReduceSnapperBakeTime() override;
};
