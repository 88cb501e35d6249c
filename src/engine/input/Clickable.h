#pragma once

namespace engine
{
/// Something a tap can press (buttons). The headless runner's "click" step presses it directly.
class Clickable
{
public:
    virtual ~Clickable() = default;
    /// Whether a tap on it would press it now (active, interactable, not blocked).
    virtual bool CanClick() const = 0;
    /// Presses it as a tap on its centre would.
    virtual void Click() = 0;
};
} // namespace engine
