/*
 * Feeds the pouring tip's icon and fill bar. Unlike a marker's SetIcon, this one takes the full
 * sprite path.
 */
#include "popsicle/TasteTipsGroupController.h"

#include "engine/core/ComponentReader.h"
#include "engine/core/ComponentRegistry.h"
#include "engine/ui/Image.h"

REGISTER_COMPONENT(TasteTipsGroupController)

void TasteTipsGroupController::Deserialize(engine::ComponentReader& r)
{
    r.Ref("fillProgress", fillProgress);
    r.Ref("tasteIcon", tasteIcon);
}

void TasteTipsGroupController::SetIcon(const std::string& tastePath)
{
    if (tasteIcon) tasteIcon->SetSprite(tastePath);
}

void TasteTipsGroupController::SetFillValue(float v)
{
    // Stored first, so the value survives without a bar.
    fill = v;
    if (fillProgress) fillProgress->SetFillAmount(v);
}

float TasteTipsGroupController::GetFillValue() const
{
    // The bar's own amount wins when there is one.
    return fillProgress ? fillProgress->fillAmount() : fill;
}
