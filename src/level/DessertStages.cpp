#include "level/DessertStages.h"

#include "engine/core/Time.h"
#include "level/LevelDriver.h"

#include <algorithm>
#include <array>

namespace
{
std::array<DessertStages::Factory, 4>& Factories()
{
    static std::array<DessertStages::Factory, 4> factories;
    return factories;
}
} // namespace

bool DessertStages::Register(TargetFood food, Factory factory)
{
    Factories()[static_cast<size_t>(food)] = std::move(factory);
    return true;
}

std::unique_ptr<DessertStages> DessertStages::Create(TargetFood food, LevelDriver& driver)
{
    const Factory& make = Factories()[static_cast<size_t>(food)];
    return make ? make(driver) : std::make_unique<DessertStages>(driver);
}

void DessertStages::ReduceSnapperBakeTime()
{
    if (!driver.isReduceFreezing || driver.openMouldTimer <= 0) return;
    driver.openMouldTimer = std::max(0.0f, driver.openMouldTimer - engine::Time::deltaTime);
}
