#pragma once
// The OpenGL entry points the renderer uses: the common ground of OpenGL ES 3.0 and desktop
// OpenGL 3.3 core, looked up from the current context at run time, so one build runs on
// either and links to no GL library.
#define GL_GLES_PROTOTYPES 0
#include <GLES3/gl3.h>

#include <string>
#include <vector>

// X(Name, NAME): glName, of type PFNGLNAMEPROC.
#define RENDER_GL_FUNCTIONS(X)                                                                                 \
  X(ActiveTexture, ACTIVETEXTURE) X(AttachShader, ATTACHSHADER) X(BindBuffer, BINDBUFFER)                      \
  X(BindFramebuffer, BINDFRAMEBUFFER) X(BindRenderbuffer, BINDRENDERBUFFER) X(BindTexture, BINDTEXTURE)        \
  X(BindVertexArray, BINDVERTEXARRAY) X(BlendFunc, BLENDFUNC) X(BlitFramebuffer, BLITFRAMEBUFFER)              \
  X(BufferData, BUFFERDATA) X(BufferSubData, BUFFERSUBDATA) X(CheckFramebufferStatus, CHECKFRAMEBUFFERSTATUS)  \
  X(Clear, CLEAR) X(ClearColor, CLEARCOLOR) X(CompileShader, COMPILESHADER) X(CreateProgram, CREATEPROGRAM)    \
  X(CreateShader, CREATESHADER) X(CullFace, CULLFACE) X(DeleteBuffers, DELETEBUFFERS)                          \
  X(DeleteFramebuffers, DELETEFRAMEBUFFERS) X(DeleteProgram, DELETEPROGRAM)                                    \
  X(DeleteRenderbuffers, DELETERENDERBUFFERS) X(DeleteShader, DELETESHADER) X(DeleteTextures, DELETETEXTURES)  \
  X(DeleteVertexArrays, DELETEVERTEXARRAYS) X(DepthFunc, DEPTHFUNC) X(DepthMask, DEPTHMASK)                    \
  X(Disable, DISABLE) X(DrawArrays, DRAWARRAYS) X(DrawElements, DRAWELEMENTS)                                  \
  X(DrawElementsInstanced, DRAWELEMENTSINSTANCED) X(Enable, ENABLE)                                            \
  X(EnableVertexAttribArray, ENABLEVERTEXATTRIBARRAY) X(Finish, FINISH) X(Flush, FLUSH)                        \
  X(FramebufferRenderbuffer, FRAMEBUFFERRENDERBUFFER) X(FrontFace, FRONTFACE) X(GenBuffers, GENBUFFERS)        \
  X(GenFramebuffers, GENFRAMEBUFFERS) X(GenRenderbuffers, GENRENDERBUFFERS) X(GenTextures, GENTEXTURES)        \
  X(GenVertexArrays, GENVERTEXARRAYS) X(GetProgramInfoLog, GETPROGRAMINFOLOG) X(GetProgramiv, GETPROGRAMIV)    \
  X(GetShaderInfoLog, GETSHADERINFOLOG) X(GetShaderiv, GETSHADERIV) X(GetString, GETSTRING)                    \
  X(GetUniformLocation, GETUNIFORMLOCATION) X(LinkProgram, LINKPROGRAM) X(PixelStorei, PIXELSTOREI)            \
  X(ReadPixels, READPIXELS) X(RenderbufferStorage, RENDERBUFFERSTORAGE) X(ShaderSource, SHADERSOURCE)          \
  X(TexImage2D, TEXIMAGE2D) X(TexParameteri, TEXPARAMETERI) X(TexSubImage2D, TEXSUBIMAGE2D)                    \
  X(Uniform1i, UNIFORM1I) X(Uniform2f, UNIFORM2F) X(Uniform3fv, UNIFORM3FV) X(Uniform4fv, UNIFORM4FV)          \
  X(UniformMatrix4fv, UNIFORMMATRIX4FV) X(UseProgram, USEPROGRAM) X(VertexAttribPointer, VERTEXATTRIBPOINTER)  \
  X(Viewport, VIEWPORT)

namespace render {

struct GlApi {
#define RENDER_GL_DECLARE(Name, NAME) PFNGL##NAME##PROC Name = nullptr;
  RENDER_GL_FUNCTIONS(RENDER_GL_DECLARE)
#undef RENDER_GL_DECLARE

  // OpenGL ES; false for a desktop core-profile context.
  bool es = true;

  // Looks every entry point up; gives the names of those the context lacks.
  std::vector<std::string> Load(void* (*lookUp)(const char* name));
};

}  // namespace render
