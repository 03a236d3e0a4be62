/*
 * Turns two GLSL bodies into a linked program, or throws with the driver's log. Each stage is
 * compiled under a header chosen for the context, then both are linked, and the shader objects are
 * released at once because only the program is needed later. The GlApi is held by reference and
 * must outlive the program.
 */
#include "platform/render/GlProgram.h"

#include <string>

#include "platform/render/RenderError.h"

namespace render {
namespace {

GLuint Compile(const GlApi& gl, std::string_view name, GLenum stage, std::string_view body) {
  // The #version line has to come first in the source. ES fragment shaders have no default float
  // precision, so that header sets one.
  const std::string source =
      std::string(gl.es ? "#version 300 es\nprecision highp float;\n" : "#version 330 core\n") + std::string(body);
  const GLuint shader = gl.CreateShader(stage);
  const char* text = source.c_str();
  gl.ShaderSource(shader, 1, &text, nullptr);
  gl.CompileShader(shader);
  GLint compiled = 0;
  gl.GetShaderiv(shader, GL_COMPILE_STATUS, &compiled);
  if (!compiled) {
    char log[2048] = {};
    gl.GetShaderInfoLog(shader, sizeof log, nullptr, log);
    gl.DeleteShader(shader);
    throw RenderError(std::string(name) + (stage == GL_VERTEX_SHADER ? " vertex" : " fragment") +
                      " shader does not compile: " + log);
  }
  return shader;
}

}  // namespace

GlProgram::GlProgram(const GlApi& gl, std::string_view name, std::string_view vertexSource,
                     std::string_view fragmentSource)
    : gl(gl) {
  const GLuint vertex = Compile(gl, name, GL_VERTEX_SHADER, vertexSource);
  const GLuint fragment = Compile(gl, name, GL_FRAGMENT_SHADER, fragmentSource);
  program = gl.CreateProgram();
  gl.AttachShader(program, vertex);
  gl.AttachShader(program, fragment);
  gl.LinkProgram(program);
  // GL only marks an attached shader for deletion; it goes when the program does.
  gl.DeleteShader(vertex);
  gl.DeleteShader(fragment);
  GLint linked = 0;
  gl.GetProgramiv(program, GL_LINK_STATUS, &linked);
  if (!linked) {
    char log[2048] = {};
    gl.GetProgramInfoLog(program, sizeof log, nullptr, log);
    // The destructor does not run for an object whose constructor throws, so the program is
    // deleted here.
    gl.DeleteProgram(program);
    throw RenderError(std::string(name) + " shaders do not link: " + log);
  }
}

GlProgram::~GlProgram() { gl.DeleteProgram(program); }

}  // namespace render
