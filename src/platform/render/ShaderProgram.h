#pragma once

#include <string>

#include "platform/render/Gl.h"

namespace engine {

// A linked vertex + fragment program from sources without a version line (the platform adds its own); throws
// with the compiler's log when the sources do not build.
class ShaderProgram {
  public:
    ShaderProgram(const std::string& vertexSource, const std::string& fragmentSource);
    ShaderProgram(const ShaderProgram&) = delete;
    ShaderProgram& operator=(const ShaderProgram&) = delete;
    ~ShaderProgram();

    void Use() const { glUseProgram(program_); }
    GLint Uniform(const char* name) const { return glGetUniformLocation(program_, name); }

  private:
    GLuint program_ = 0;
};

}  // namespace engine
