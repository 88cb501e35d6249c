#pragma once

#include <filesystem>

namespace engine
{
/// The game's installed files are found from the running program, never from a path fixed at build time,
/// so the game runs wherever it is installed and from any working folder. The build tree mirrors the
/// installed layout (build/share/sweetshop links to the sources' resources and the generated folder).
struct DataFolder
{
    /// Holds "resources" (authored) and "generated" (made by the tools): $SWEETSHOP_DATA when set, else
    /// share/sweetshop beside the program's bin folder.
    static std::filesystem::path Root();
    /// Root()'s resources and generated folders, in the order resources are looked up.
    static std::filesystem::path Resources() { return Root() / "resources"; }
    static std::filesystem::path Generated() { return Root() / "generated"; }
    /// Where the game's own libraries are: lib/sweetshop beside the bin folder when installed, else
    /// the program's folder.
    static std::filesystem::path Libraries();
};
} // namespace engine
