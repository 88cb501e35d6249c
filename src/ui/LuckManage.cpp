#include "ui/LuckManage.h"

#include "engine/core/ComponentReader.h"
#include "engine/core/ComponentRegistry.h"

REGISTER_COMPONENT(LuckManage)

LuckManage::~LuckManage()
{
    if (_instance == this) _instance = nullptr;
}

void LuckManage::Deserialize(engine::ComponentReader& reader)
{
    // Whole turns of a spin: a few dozen at most keeps the angle far inside an int.
    reader.Read("rotationNum", rotationNum, 0, 100);
}

void LuckManage::Awake()
{
    _instance = this;
}

int LuckManage::Angle(int slot, int turns)
{
    int angle = turns * 360;
    if (slot >= 1 && slot <= 6) angle += (slot - 1) * 60;
    return angle;
}
