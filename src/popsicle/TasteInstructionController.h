#pragma once

#include "engine/core/Component.h"

#include <string>

namespace engine
{
class Image;
}

/// A floating taste marker over a region of the mould.
class TasteInstructionController : public engine::Component
{
public:
    engine::Image* tasteIcon = nullptr;

    void Deserialize(engine::ComponentReader& reader) override;
    /// The icon of a taste by its picture name, from the folder of the current taste kind.
    void SetIcon(const std::string& name);
    /// The sprite path SetIcon shows.
    std::string iconPath;
};
