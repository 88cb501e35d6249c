/*
 * Wraps dlopen, dlsym and dlclose around one handle. Open first closes the library already held,
 * so a failed Open leaves none loaded and keeps its reason, which Symbol then passes on. Addresses
 * from Symbol must not be used after Close, another Open or destruction.
 */
#include "engine/platform/SharedLibrary.h"

#include <dlfcn.h>

namespace engine
{
SharedLibrary::~SharedLibrary()
{
    Close();
}

bool SharedLibrary::Open(const std::filesystem::path& file)
{
    Close();
    file_ = file;
    if (!file.is_absolute())
    {
        // A relative path would be resolved against the working directory.
        error_ = "library path " + file.string() + " is not absolute";
        return false;
    }
    std::error_code ec;
    if (!std::filesystem::is_regular_file(file, ec))
    {
        error_ = "no library file " + file.string();
        return false;
    }
    // Clears any older error, so the text read after a failed dlopen belongs to this load.
    dlerror();
    // RTLD_NOW makes unresolved functions fail here and not at their first call; RTLD_LOCAL keeps
    // the symbols out of later libraries' lookups.
    handle_ = dlopen(file.c_str(), RTLD_NOW | RTLD_LOCAL);
    if (!handle_)
    {
        const char* why = dlerror();
        error_ = "cannot load " + file.string() + ": " + (why ? why : "unknown reason");
        return false;
    }
    error_.clear();
    return true;
}

void SharedLibrary::Close()
{
    if (handle_) dlclose(handle_);
    handle_ = nullptr;
}

void* SharedLibrary::Symbol(std::string_view name, std::string* whyNot) const
{
    if (!handle_)
    {
        if (whyNot) *whyNot = error_.empty() ? "library not loaded" : error_;
        return nullptr;
    }
    std::string n(name);
    dlerror();
    void* address = dlsym(handle_, n.c_str());
    if (!address && whyNot) *whyNot = "entry point " + n + " not found in " + file_.filename().string();
    return address;
}

std::string SharedLibrary::FileName(std::string_view name)
{
    return "lib" + std::string(name) + ".so";
}

std::filesystem::path SharedLibrary::ExecutableFolder()
{
    std::error_code ec;
    std::filesystem::path exe = std::filesystem::read_symlink("/proc/self/exe", ec);
    if (ec || exe.empty()) return {};
    return exe.parent_path();
}
} // namespace engine
