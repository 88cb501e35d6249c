/*
 * Collects the children of a row object once, at construction, and serves them by index. The
 * picture methods go through Picture, which goes through Button, so a bad index ends as nullptr or
 * an empty name.
 */
#include "ui/ChoiceRow.h"

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/ui/Image.h"

ChoiceRow::ChoiceRow(engine::GameObject* row) : row_(row)
{
    if (!row) return;
    // Children added to the row later are not seen; the index is the child order at this moment.
    for (engine::Transform* child : row->transform()->children())
        buttons_.push_back(child->gameObject());
}

engine::GameObject* ChoiceRow::Button(int index) const
{
    return index >= 0 && index < ButtonCount() ? buttons_[static_cast<size_t>(index)] : nullptr;
}

engine::Image* ChoiceRow::Picture(int index) const
{
    engine::GameObject* button = Button(index);
    if (!button) return nullptr;
    engine::Transform* t = button->transform();
    engine::Image* picture =
        t->childCount() > 0 ? t->GetChild(0)->gameObject()->GetComponent<engine::Image>() : nullptr;
    // A bad index has already returned quietly; this reports a real button whose layout is wrong.
    if (!picture)
        engine::Log::Error("Choice button " + button->Path() + " has no picture image as its first child");
    return picture;
}

void ChoiceRow::ShowPicture(int index, const std::string& spritePath) const
{
    if (engine::Image* picture = Picture(index)) picture->SetSprite(spritePath);
}

std::string ChoiceRow::PictureName(int index) const
{
    engine::Image* picture = Picture(index);
    if (!picture || !picture->sprite) return {};
    const std::string& path = picture->sprite->name;
    size_t slash = path.find_last_of('/');
    return slash == std::string::npos ? path : path.substr(slash + 1);
}
