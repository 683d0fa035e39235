/*
 * Turns a vertex and a fragment source into one linked GL program and remembers its uniform
 * locations. Build compiles both stages behind the dialect's preamble, links them and keeps the
 * program only on success; otherwise the driver's log ends up in error_. Uniform then answers from
 * a map that Build empties. Building and lookups need a current GL context.
 */
#include "backend/sdl/GlShader.h"

#include <vector>

namespace sawfly {

const char* GlslPreamble(GlslDialect d) {
    return d == GlslDialect::Es300 ? "#version 300 es\nprecision highp float;\nprecision highp int;\n"
                                     "precision highp sampler2DShadow;\n"
                                   : "#version 330 core\nprecision highp float;\n";
}

namespace {

GLuint Compile(GLenum stage, const char* src, GlslDialect dialect, std::string& error) {
    GLuint s = glCreateShader(stage);
    // GL joins the two strings in order, so the version line comes before the source, as GLSL
    // requires.
    const char* parts[] = {GlslPreamble(dialect), src};
    glShaderSource(s, 2, parts, nullptr);
    glCompileShader(s);
    GLint ok = 0;
    glGetShaderiv(s, GL_COMPILE_STATUS, &ok);
    if (!ok) {
        GLint n = 0;
        glGetShaderiv(s, GL_INFO_LOG_LENGTH, &n);
        // At least one zeroed char, so an empty log still reads as a terminated string.
        std::vector<char> log(static_cast<size_t>(n > 0 ? n : 1));
        glGetShaderInfoLog(s, static_cast<GLsizei>(log.size()), nullptr, log.data());
        error = std::string(stage == GL_VERTEX_SHADER ? "vertex: " : "fragment: ") + log.data();
        glDeleteShader(s);
        return 0;
    }
    return s;
}

} // namespace

GlShader::~GlShader() {
    if (program_)
        glDeleteProgram(program_);
}

bool GlShader::Build(const std::string& name, const char* vertex, const char* fragment, GlslDialect dialect) {
    name_ = name;
    error_.clear();
    // Locations belong to the program being replaced.
    uniforms_.clear();
    if (program_)
        glDeleteProgram(program_);
    // A failed build therefore leaves id() at 0, not the previous program.
    program_ = 0;
    std::string err;
    GLuint vs = Compile(GL_VERTEX_SHADER, vertex, dialect, err);
    // Skipped after a vertex failure, so err keeps that stage's message.
    GLuint fs = vs ? Compile(GL_FRAGMENT_SHADER, fragment, dialect, err) : 0;
    if (!vs || !fs) {
        if (vs)
            glDeleteShader(vs);
        error_ = "shader " + name + ": " + err;
        return false;
    }
    GLuint p = glCreateProgram();
    glAttachShader(p, vs);
    glAttachShader(p, fs);
    glLinkProgram(p);
    // Only marks the shaders: GL frees them once the program they are attached to is deleted.
    glDeleteShader(vs);
    glDeleteShader(fs);
    GLint ok = 0;
    glGetProgramiv(p, GL_LINK_STATUS, &ok);
    if (!ok) {
        GLint n = 0;
        glGetProgramiv(p, GL_INFO_LOG_LENGTH, &n);
        std::vector<char> log(static_cast<size_t>(n > 0 ? n : 1));
        glGetProgramInfoLog(p, static_cast<GLsizei>(log.size()), nullptr, log.data());
        error_ = "shader " + name + ": link: " + log.data();
        glDeleteProgram(p);
        return false;
    }
    program_ = p;
    return true;
}

GLint GlShader::Uniform(const char* name) {
    auto it = uniforms_.find(name);
    if (it != uniforms_.end())
        return it->second;
    GLint loc = glGetUniformLocation(program_, name);
    // A -1 is stored too, so a missing name is also looked up once per build.
    uniforms_.emplace(name, loc);
    return loc;
}

} // namespace sawfly
