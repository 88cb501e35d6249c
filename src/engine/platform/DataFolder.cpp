/*
 * Works out the data and library folders from the environment or the running program, afresh on
 * each call.
 */
#include "engine/platform/DataFolder.h"

#include "engine/platform/SharedLibrary.h"

#include <cstdlib>
#include <system_error>

namespace engine
{
std::filesystem::path DataFolder::Root()
{
    if (const char* d = std::getenv("SWEETSHOP_DATA"); d && *d) return d;
    std::filesystem::path exe = SharedLibrary::ExecutableFolder();
    if (exe.empty()) return std::filesystem::path("share") / "sweetshop";
    // A program in /opt/game/bin gets /opt/game/share/sweetshop.
    return exe.parent_path() / "share" / "sweetshop";
}

std::filesystem::path DataFolder::Libraries()
{
    std::filesystem::path exe = SharedLibrary::ExecutableFolder();
    if (exe.empty()) return exe;
    // With an error_code the check returns false instead of throwing.
    std::error_code ec;
    std::filesystem::path installed = exe.parent_path() / "lib" / "sweetshop";
    return std::filesystem::is_directory(installed, ec) ? installed : exe;
}
} // namespace engine
