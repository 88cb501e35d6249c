#pragma once

#include "engine/core/Component.h"

#include <string>

/// A fixed label of a panel: shows the current language's text for its key, in the language's font,
/// whenever it is shown.
class LocalizedLabel : public engine::Component
{
public:
    std::string key;

    void Deserialize(engine::ComponentReader& reader) override;
    void OnEnable() override;
    void Refresh();
};
