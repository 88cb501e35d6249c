/*
 * Shows a taste's picture on a marker, choosing the sprite folder by the game's current water
 * type.
 */
#include "popsicle/TasteInstructionController.h"

#include "engine/core/ComponentReader.h"
#include "engine/core/ComponentRegistry.h"
#include "engine/ui/Image.h"
#include "level/GameManager.h"

REGISTER_COMPONENT(TasteInstructionController)

void TasteInstructionController::Deserialize(engine::ComponentReader& r)
{
    r.Ref("tasteIcon", tasteIcon);
}

void TasteInstructionController::SetIcon(const std::string& name)
{
    // Read at each call, so a marker keeps its old icon after the type changes until SetIcon runs
    // again. Every type but the two Snapper ones uses the Taste folder.
    WaterType kind = GameManager::instance ? GameManager::instance->curWaterType : WaterType::PopsicleWater;
    const char* folder = kind == WaterType::SnapperTasteIn    ? "SpritePrefab/SnapperTasteIn/"
                         : kind == WaterType::SnapperTasteOut ? "SpritePrefab/SnapperTasteOut/"
                                                              : "SpritePrefab/Taste/";
    // Kept even without an image, so the path can still be read.
    iconPath = folder + name;
    if (tasteIcon) tasteIcon->SetSprite(iconPath);
}
