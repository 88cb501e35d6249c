#pragma once

#include "engine/core/Component.h"

namespace engine
{
/// Sizes a layout group gives a child (negative: not set).
class LayoutElement : public Component
{
public:
    bool ignoreLayout = false;
    float minWidth = -1, minHeight = -1;
    float preferredWidth = -1, preferredHeight = -1;
    float flexibleWidth = -1, flexibleHeight = -1;

    void Deserialize(ComponentReader& reader) override;
};
} // namespace engine
