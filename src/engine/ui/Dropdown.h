#pragma once

#include "engine/core/Component.h"
#include "engine/input/Clickable.h"
#include "engine/ui/PointerHandler.h"
#include "engine/ui/Signal.h"

#include <string>
#include <vector>

namespace engine
{
class Text;
class GameObject;

/// A choice among options: shows the chosen option's text in its caption; a tap opens a list of the
/// options below it, and a tap on one chooses it (and tells the listeners), a tap elsewhere closes it.
class Dropdown : public Component, public Clickable, public PointerHandler
{
public:
    std::vector<std::string> options;
    Text* captionText = nullptr;
    Signal<int> onValueChanged;
    bool interactable = true;
    float itemHeight = 60.0f;

    int value() const { return value_; }
    /// Chooses an option (clamped to the list); listeners hear of a change.
    void SetValue(int v);
    /// Chooses without telling the listeners.
    void SetValueWithoutNotify(int v);
    void AddOptions(const std::vector<std::string>& more);
    void ClearOptions();
    void RefreshShownValue();

    void Show();
    void Hide();
    bool isExpanded() const { return list_ != nullptr; }
    /// The open list's object (for tests and scripts), or nullptr.
    GameObject* list() const { return list_; }

    bool CanClick() const override;
    void Click() override;
    void OnPointerClick(const PointerEvent&) override;

    void Start() override;
    void OnDisable() override;
    void OnDestroy() override;
    void Deserialize(ComponentReader& reader) override;

private:
    int value_ = 0;
    GameObject* list_ = nullptr;
};
} // namespace engine
