/*
 * Builds GLSL programs from bodies without a version line: Build prefixes both stages, compiles
 * them through Compile and links them into id_. When a step fails, error receives the program's
 * name, the step and the driver's log. Use and Uniform work on id_, so Build has to succeed first.
 */
#include "engine/drivers/GLProgram.h"

#include <epoxy/gl.h>
#include <vector>

namespace engine
{
namespace
{
GLuint Compile(GLenum type, const std::string& src, std::string& error)
{
    GLuint s = glCreateShader(type);
    const char* text = src.c_str();
    glShaderSource(s, 1, &text, nullptr);
    glCompileShader(s);
    GLint ok = 0;
    glGetShaderiv(s, GL_COMPILE_STATUS, &ok);
    if (!ok)
    {
        GLint len = 0;
        glGetShaderiv(s, GL_INFO_LOG_LENGTH, &len);
        // The reported length includes the closing zero and may be 0 for an empty log; one zeroed
        // char still gives a valid empty string.
        std::vector<char> log(static_cast<size_t>(len > 1 ? len : 1));
        glGetShaderInfoLog(s, len, nullptr, log.data());
        error = log.data();
        glDeleteShader(s);
        return 0;
    }
    return s;
}
} // namespace

GLProgram::~GLProgram()
{
    if (id_) glDeleteProgram(id_);
}

std::string GLProgram::Prefixed(std::string_view body, bool es, bool fragment)
{
    // The version line must come before other code, so defines added by a caller belong in the
    // body and land after it.
    std::string head =
        es ? "#version 300 es\nprecision highp float;\nprecision highp int;\n" : "#version 330 core\n";
    (void)fragment;
    return head + std::string(body);
}

bool GLProgram::Build(std::string_view name, std::string_view vertex, std::string_view fragment, bool es,
                      std::string& error)
{
    std::string why;
    GLuint vs = Compile(GL_VERTEX_SHADER, Prefixed(vertex, es, false), why);
    if (!vs)
    {
        error = std::string(name) + " vertex shader: " + why;
        return false;
    }
    GLuint fs = Compile(GL_FRAGMENT_SHADER, Prefixed(fragment, es, true), why);
    if (!fs)
    {
        glDeleteShader(vs);
        error = std::string(name) + " fragment shader: " + why;
        return false;
    }
    id_ = glCreateProgram();
    glAttachShader(id_, vs);
    glAttachShader(id_, fs);
    glLinkProgram(id_);
    // An attached shader is merely flagged here; GL frees it together with the program.
    glDeleteShader(vs);
    glDeleteShader(fs);
    GLint ok = 0;
    glGetProgramiv(id_, GL_LINK_STATUS, &ok);
    if (!ok)
    {
        GLint len = 0;
        glGetProgramiv(id_, GL_INFO_LOG_LENGTH, &len);
        std::vector<char> log(static_cast<size_t>(len > 1 ? len : 1));
        glGetProgramInfoLog(id_, len, nullptr, log.data());
        error = std::string(name) + " link: " + log.data();
        glDeleteProgram(id_);
        id_ = 0;
        return false;
    }
    return true;
}

void GLProgram::Use() const
{
    glUseProgram(id_);
}

int GLProgram::Uniform(const char* name)
{
    auto it = uniforms_.find(name);
    if (it != uniforms_.end()) return it->second;
    int loc = glGetUniformLocation(id_, name);
    // Unknown names are cached as -1 too, a location that glUniform calls silently ignore.
    uniforms_.emplace(name, loc);
    return loc;
}
} // namespace engine
