#pragma once
#include <string_view>

#include "platform/render/GlApi.h"

namespace render {

// A linked shader program. Sources are GLSL ES 3.00 bodies without a #version line: the
// line that fits the context (ES 3.00 or desktop 3.30) goes on top.
class GlProgram {
 public:
  // Throws RenderError with the driver's log when a stage does not compile or link.
  GlProgram(const GlApi& gl, std::string_view name, std::string_view vertexSource, std::string_view fragmentSource);
  ~GlProgram();
  GlProgram(const GlProgram&) = delete;
  GlProgram& operator=(const GlProgram&) = delete;

  void Use() const { gl.UseProgram(program); }
  GLint Uniform(const char* name) const { return gl.GetUniformLocation(program, name); }

 private:
  const GlApi& gl;
  GLuint program = 0;
};

}  // namespace render
