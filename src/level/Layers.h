#pragma once

#include <string_view>

/// The render layers of the game's scenes by name: the display cameras of the target picture and of the
/// result see only their own layer.
class Layers
{
public:
    Layers() = delete;
    /// The layer number of a name, or -1 for a name the game does not have.
    static int NameToLayer(std::string_view layerName);
};
