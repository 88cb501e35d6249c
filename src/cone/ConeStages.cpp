#include "cone/ConeStages.h"

#include "engine/core/Time.h"
#include "level/LevelDriver.h"

namespace
{
[[maybe_unused]] const bool registered = DessertStages::Register(TargetFood::ConeIceCream, [](LevelDriver& d)
                                                                 { return std::make_unique<ConeStages>(d); });
} // namespace

void ConeStages::MakeIceCream()
{
    driver.timer += engine::Time::deltaTime;
    if (driver.timer > driver.duration) driver.timer = 0;
}
