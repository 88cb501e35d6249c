/*
 * Looks up both the text for key and the font name through L on each enabling, so a label already
 * on screen keeps its old language until Refresh is called or it is enabled again.
 */
#include "ui/LocalizedLabel.h"

#include "data/L.h"
#include "engine/core/ComponentReader.h"
#include "engine/core/ComponentRegistry.h"
#include "engine/core/GameObject.h"
#include "engine/ui/Text.h"

REGISTER_COMPONENT(LocalizedLabel)

void LocalizedLabel::Deserialize(engine::ComponentReader& r)
{
    r.Read("key", key);
}

void LocalizedLabel::OnEnable()
{
    Refresh();
}

void LocalizedLabel::Refresh()
{
    auto* text = GetComponent<engine::Text>();
    if (!text || key.empty()) return;
    text->text = L::_(key);
    text->SetFont("Font/" + L::_("FONT"));
}
