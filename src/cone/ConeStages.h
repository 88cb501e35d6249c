#pragma once
// The soft-serve cone's stages: piping the cream along the curve, then the toppings, cup and spoon it
// shares with the sundae.
//
// Driver operations that forward here: those of the sundae it builds on, and MakeIceCreamStart, MakeIceCream,
// MakeIceCreamEnd (finger down, held and up in MakeCurveConeIceCream) and MakeIceCream_ (the stream's step
// every frame of that phase). The taste choice is shared and still runs in the driver.

#include "sundae/SundaeStages.h"

class ConeStages : public SundaeStages
{
public:
    using SundaeStages::SundaeStages;

    void MakeIceCream() override;
};
