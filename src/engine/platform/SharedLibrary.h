#pragma once

#include <filesystem>
#include <string>
#include <string_view>

namespace engine
{
/// A shared library opened at run time by its file, with symbols looked up by name. Libraries are only
/// opened by full path, so nothing is ever picked up from the working directory or the loader's search list.
class SharedLibrary
{
public:
    SharedLibrary() = default;
    SharedLibrary(const SharedLibrary&) = delete;
    SharedLibrary& operator=(const SharedLibrary&) = delete;
    ~SharedLibrary();

    /// Opens the library file. False, with the reason in error(), when it is missing or unusable.
    bool Open(const std::filesystem::path& file);
    void Close();
    bool isOpen() const { return handle_ != nullptr; }
    const std::string& error() const { return error_; }
    const std::filesystem::path& file() const { return file_; }

    /// The address of an exported symbol, or nullptr with the reason in *whyNot.
    void* Symbol(std::string_view name, std::string* whyNot = nullptr) const;

    /// The platform's file name of a library: "lib" + name + ".so".
    static std::string FileName(std::string_view name);
    /// The folder of the running executable, where the game keeps its own libraries; empty when the
    /// platform cannot tell.
    static std::filesystem::path ExecutableFolder();

private:
    void* handle_ = nullptr;
    std::string error_;
    std::filesystem::path file_;
};
} // namespace engine
