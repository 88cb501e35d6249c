#pragma once

#include <string>
#include <string_view>
#include <unordered_map>

namespace engine
{
/// A linked shader program with its uniform locations looked up once. Sources are written without a
/// version line; one is put in front for desktop GL 3.3 core or GLSL ES 3.0.
class GLProgram
{
public:
    GLProgram() = default;
    GLProgram(const GLProgram&) = delete;
    GLProgram& operator=(const GLProgram&) = delete;
    ~GLProgram();

    /// Compiles and links; false and the compiler's words when it fails.
    bool Build(std::string_view name, std::string_view vertex, std::string_view fragment, bool es,
               std::string& error);
    void Use() const;
    int Uniform(const char* name);
    unsigned id() const { return id_; }

    static std::string Prefixed(std::string_view body, bool es, bool fragment);

private:
    unsigned id_ = 0;
    std::unordered_map<std::string, int> uniforms_;
};
} // namespace engine
