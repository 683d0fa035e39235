#pragma once
#include <epoxy/gl.h>

#include <string>
#include <unordered_map>

namespace sawfly {

// Which GLSL dialect a shader is compiled as. The sources are written once, without a
// version line, in the subset common to GLSL 3.30 core and GLSL ES 3.00.
enum class GlslDialect { Core330, Es300 };

// The version line (and default precisions) put in front of every source.
const char* GlslPreamble(GlslDialect dialect);

// A linked program with its uniform locations looked up once.
class GlShader {
  public:
    GlShader() = default;
    ~GlShader();
    GlShader(const GlShader&) = delete;
    GlShader& operator=(const GlShader&) = delete;

    // False with `error()` set when a stage does not compile or the program does not link.
    bool Build(const std::string& name, const char* vertex, const char* fragment,
               GlslDialect dialect = GlslDialect::Core330);
    const std::string& error() const { return error_; }
    GLuint id() const { return program_; }
    void Use() const { glUseProgram(program_); }
    // -1 when the program has no such uniform.
    GLint Uniform(const char* name);

  private:
    GLuint program_ = 0;
    std::string name_;
    std::string error_;
    std::unordered_map<std::string, GLint> uniforms_;
};

} // namespace sawfly
