/*
 * Builds a taste's sprite path from the driver's current taste kind and shows it on the marker's
 * icon.
 */
#include "popsicle/TasteInstructionController.h"

#include "engine/core/ComponentReader.h"
#include "engine/core/ComponentRegistry.h"
#include "engine/ui/Image.h"
#include "level/LevelDriver.h"

REGISTER_COMPONENT(TasteInstructionController)

void TasteInstructionController::Deserialize(engine::ComponentReader& r)
{
    r.Ref("tasteIcon", tasteIcon);
}

void TasteInstructionController::SetIcon(const std::string& name)
{
    // Without a current level the popsicle kind is assumed. Kinds other than the two snapper ones
    // use the plain Taste folder.
    WaterType kind = LevelDriver::Current() ? LevelDriver::Current()->curWaterType : WaterType::PopsicleWater;
    const char* folder = kind == WaterType::SnapperTasteIn    ? "SpritePrefab/SnapperTasteIn/"
                         : kind == WaterType::SnapperTasteOut ? "SpritePrefab/SnapperTasteOut/"
                                                              : "SpritePrefab/Taste/";
    // The path is stored even when there is no icon to show it.
    iconPath = folder + name;
    if (tasteIcon) tasteIcon->SetSprite(iconPath);
}
