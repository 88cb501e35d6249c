/*
 * Keeps a chosen index into options, mirrors its text in the caption, and builds the list of
 * choices as child objects when opened. The list is made anew by Show and thrown away by Hide, so
 * list_ doubles as the open flag and option changes appear at the next opening. A tap on an item
 * goes through SetValue, which clamps, refreshes the caption and then notifies.
 */
#include "engine/ui/Dropdown.h"

#include "engine/core/ComponentReader.h"
#include "engine/core/ComponentRegistry.h"
#include "engine/core/GameObject.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "engine/ui/UISystem.h"

#include <algorithm>

namespace engine
{
REGISTER_COMPONENT(Dropdown)

void Dropdown::SetValue(int v)
{
    // The comparison uses the clamped value: with three options and value 2, SetValue(9) stays at
    // 2 and listeners hear nothing.
    int before = value_;
    SetValueWithoutNotify(v);
    if (value_ != before) onValueChanged.Invoke(value_);
}

void Dropdown::SetValueWithoutNotify(int v)
{
    // Empty options are handled apart because std::clamp needs its upper bound not to be below the
    // lower one, and here it would be -1.
    value_ = options.empty() ? 0 : std::clamp(v, 0, static_cast<int>(options.size()) - 1);
    RefreshShownValue();
}

void Dropdown::AddOptions(const std::vector<std::string>& more)
{
    options.insert(options.end(), more.begin(), more.end());
    RefreshShownValue();
}

void Dropdown::ClearOptions()
{
    options.clear();
    // The reset to 0 does not notify the listeners.
    value_ = 0;
    RefreshShownValue();
}

void Dropdown::RefreshShownValue()
{
    if (!captionText) return;
    // When there are options, value_ must index into them. After shrinking options directly, go
    // through SetValueWithoutNotify, which clamps before it refreshes.
    captionText->text = options.empty() ? std::string() : options[static_cast<size_t>(value_)];
}

void Dropdown::Show()
{
    // Does nothing when already open or when there is nothing to choose.
    if (list_ || options.empty()) return;
    RectTransform::Ensure(gameObject());
    // The list hangs below the dropdown, as a last child so it draws on top of its siblings.
    list_ = GameObject::Create("Dropdown List", transform());
    auto* lrt = RectTransform::Ensure(list_);
    // Anchored along the bottom edge with the pivot at its own top, the list is as wide as the
    // dropdown and grows downwards. Three options of height 60 make it 180 high.
    lrt->SetAnchors({0, 0}, {1, 0});
    lrt->SetPivot({0.5f, 1});
    lrt->SetSizeDelta({0, itemHeight * static_cast<float>(options.size())});
    lrt->SetAnchoredPosition({0, 0});
    auto* bg = list_->AddComponent<Image>();
    bg->color = Color(1, 1, 1, 0.97f);
    for (size_t i = 0; i < options.size(); ++i)
    {
        GameObject* item =
            GameObject::Create("Item " + std::to_string(i) + ": " + options[i], list_->transform());
        auto* irt = RectTransform::Ensure(item);
        irt->SetAnchors({0, 1}, {1, 1});
        irt->SetPivot({0.5f, 1});
        irt->SetSizeDelta({0, itemHeight});
        // Items stack down from the list's top edge: at height 60, item 2 sits at -120.
        irt->SetAnchoredPosition({0, -itemHeight * static_cast<float>(i)});
        auto* img = item->AddComponent<Image>();
        // The current choice gets a light blue background.
        img->color = static_cast<int>(i) == value_ ? Color(0.85f, 0.9f, 1.0f, 1) : Color(1, 1, 1, 1);
        auto* b = item->AddComponent<Button>();
        b->targetGraphic = img;
        // The listener outlives the loop, so it captures its own copy of the index.
        int index = static_cast<int>(i);
        b->onClick.AddListener(
            [this, index]
            {
                SetValue(index);
                Hide();
            });
        GameObject* label = GameObject::Create("Text", item->transform());
        auto* trt = RectTransform::Ensure(label);
        trt->SetAnchors({0, 0}, {1, 1});
        trt->SetSizeDelta({-20, 0});
        auto* t = label->AddComponent<Text>();
        t->text = options[i];
        // The label takes no hits, so a tap on the text reaches the item's image and with it the
        // button.
        t->raycastTarget = false;
        t->alignment = TextAnchor::MiddleLeft;
        // Items copy the caption's font, size and colour. Without a caption the text is half the
        // item height, so 30 for 60.
        if (captionText)
        {
            t->SetFont(captionText->font());
            t->fontSize = captionText->fontSize;
            t->color = captionText->color;
        }
        else
        {
            t->fontSize = static_cast<int>(itemHeight * 0.5f);
            t->color = Color::black();
        }
    }
    // Registered once the list is complete; Hide takes the registration back.
    UISystem::SetDismissHandler(this);
}

void Dropdown::Hide()
{
    if (!list_) return;
    GameObject::Destroy(list_);
    // Cleared at once, so a repeated Hide does nothing and Show can build a new list.
    list_ = nullptr;
    UISystem::SetDismissHandler(nullptr);
}

bool Dropdown::CanClick() const
{
    if (!isActiveAndEnabled() || !interactable) return false;
    auto* rt = gameObject()->GetComponent<RectTransform>();
    if (!rt) return false;
    UISystem::Layout();
    Graphic* hit = UISystem::RaycastAt(rt->WorldRect().center());
    return hit && (hit->transform() == transform() || hit->transform()->IsChildOf(transform()));
}

void Dropdown::Click()
{
    if (!isActiveAndEnabled() || !interactable) return;
    if (list_)
        Hide();
    else
        Show();
}

void Dropdown::OnPointerClick(const PointerEvent&)
{
    Click();
}

void Dropdown::Start()
{
    // Deserialize fills the fields without touching the caption, so the loaded choice is first
    // shown here.
    RefreshShownValue();
}

void Dropdown::OnDisable()
{
    Hide();
}

void Dropdown::OnDestroy()
{
    // Just forgets the list, which is a child of this object, instead of destroying it as Hide
    // does.
    list_ = nullptr;
    UISystem::ClearDismissHandler(this);
}

void Dropdown::Deserialize(ComponentReader& r)
{
    r.Read("options", options);
    r.Read("value", value_);
    // The options are read before the value so that it can be clamped against them.
    if (!options.empty()) value_ = std::clamp(value_, 0, static_cast<int>(options.size()) - 1);
    r.Read("interactable", interactable);
    r.Read("itemHeight", itemHeight);
    r.Ref("captionText", captionText);
}
} // namespace engine
