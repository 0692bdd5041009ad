#pragma once
// The OpenGL entry points the renderer uses, loaded from the context's own driver
// (SDL_GL_GetProcAddress) rather than linked: the same table works for a GLX window under X11
// and for an EGL surface of SDL's offscreen driver, whichever library provides them.
//
// Every entry is in both OpenGL 3.3 core and OpenGL ES 3.0, so one renderer runs on a desktop
// and on a phone. A call that only one of them has (glDrawBuffer, glClearDepth,
// glDrawElementsBaseVertex, ...) stays out of this table; where ES 3.0 has an equivalent
// (glDrawBuffers, glClearDepthf) that one is used on both.
//
// Calls read like GL without the prefix: `gl.BindBuffer(GL_ARRAY_BUFFER, vbo)`. A function the
// renderer needs and this table lacks is one line in MARUDO_GL_FUNCTIONS. The table is valid
// while the context it was loaded for lives, on the thread where that context is current.
#include <string>

#include <GL/glcorearb.h>

// X(UPPER, Name): UPPER spells the PFNGL<UPPER>PROC type, Name the entry point without "gl".
#define MARUDO_GL_FUNCTIONS(X)                                      \
  X(GETERROR, GetError)                                             \
  X(GETSTRING, GetString)                                           \
  X(GETSTRINGI, GetStringi)                                         \
  X(GETINTEGERV, GetIntegerv)                                       \
  X(GETFLOATV, GetFloatv)                                           \
  X(FINISH, Finish)                                                 \
  X(FLUSH, Flush)                                                   \
  X(ENABLE, Enable)                                                 \
  X(DISABLE, Disable)                                               \
  X(ISENABLED, IsEnabled)                                           \
  X(VIEWPORT, Viewport)                                             \
  X(SCISSOR, Scissor)                                               \
  X(CLEAR, Clear)                                                   \
  X(CLEARCOLOR, ClearColor)                                         \
  X(CLEARSTENCIL, ClearStencil)                                     \
  X(COLORMASK, ColorMask)                                           \
  X(DEPTHMASK, DepthMask)                                           \
  X(DEPTHFUNC, DepthFunc)                                           \
  X(CULLFACE, CullFace)                                             \
  X(FRONTFACE, FrontFace)                                           \
  X(POLYGONOFFSET, PolygonOffset)                                   \
  X(BLENDFUNC, BlendFunc)                                           \
  X(BLENDFUNCSEPARATE, BlendFuncSeparate)                           \
  X(BLENDEQUATION, BlendEquation)                                   \
  X(STENCILFUNC, StencilFunc)                                       \
  X(STENCILOP, StencilOp)                                           \
  X(STENCILMASK, StencilMask)                                       \
  X(PIXELSTOREI, PixelStorei)                                       \
  X(READPIXELS, ReadPixels)                                         \
  X(READBUFFER, ReadBuffer)                                         \
  X(DRAWBUFFERS, DrawBuffers)                                       \
  X(GENTEXTURES, GenTextures)                                       \
  X(DELETETEXTURES, DeleteTextures)                                 \
  X(BINDTEXTURE, BindTexture)                                       \
  X(ACTIVETEXTURE, ActiveTexture)                                   \
  X(TEXIMAGE2D, TexImage2D)                                         \
  X(TEXSUBIMAGE2D, TexSubImage2D)                                   \
  X(TEXPARAMETERI, TexParameteri)                                   \
  X(TEXPARAMETERFV, TexParameterfv)                                 \
  X(GENERATEMIPMAP, GenerateMipmap)                                 \
  X(GENBUFFERS, GenBuffers)                                         \
  X(DELETEBUFFERS, DeleteBuffers)                                   \
  X(BINDBUFFER, BindBuffer)                                         \
  X(BINDBUFFERBASE, BindBufferBase)                                 \
  X(BINDBUFFERRANGE, BindBufferRange)                               \
  X(BUFFERDATA, BufferData)                                         \
  X(BUFFERSUBDATA, BufferSubData)                                   \
  X(MAPBUFFERRANGE, MapBufferRange)                                 \
  X(UNMAPBUFFER, UnmapBuffer)                                       \
  X(GENVERTEXARRAYS, GenVertexArrays)                               \
  X(DELETEVERTEXARRAYS, DeleteVertexArrays)                         \
  X(BINDVERTEXARRAY, BindVertexArray)                               \
  X(ENABLEVERTEXATTRIBARRAY, EnableVertexAttribArray)               \
  X(DISABLEVERTEXATTRIBARRAY, DisableVertexAttribArray)             \
  X(VERTEXATTRIBPOINTER, VertexAttribPointer)                       \
  X(VERTEXATTRIBIPOINTER, VertexAttribIPointer)                     \
  X(VERTEXATTRIBDIVISOR, VertexAttribDivisor)                       \
  X(VERTEXATTRIB4F, VertexAttrib4f)                                 \
  X(DRAWARRAYS, DrawArrays)                                         \
  X(DRAWELEMENTS, DrawElements)                                     \
  X(DRAWARRAYSINSTANCED, DrawArraysInstanced)                       \
  X(DRAWELEMENTSINSTANCED, DrawElementsInstanced)                   \
  X(CREATESHADER, CreateShader)                                     \
  X(DELETESHADER, DeleteShader)                                     \
  X(SHADERSOURCE, ShaderSource)                                     \
  X(COMPILESHADER, CompileShader)                                   \
  X(GETSHADERIV, GetShaderiv)                                       \
  X(GETSHADERINFOLOG, GetShaderInfoLog)                             \
  X(CREATEPROGRAM, CreateProgram)                                   \
  X(DELETEPROGRAM, DeleteProgram)                                   \
  X(ATTACHSHADER, AttachShader)                                     \
  X(DETACHSHADER, DetachShader)                                     \
  X(BINDATTRIBLOCATION, BindAttribLocation)                         \
  X(LINKPROGRAM, LinkProgram)                                       \
  X(GETPROGRAMIV, GetProgramiv)                                     \
  X(GETPROGRAMINFOLOG, GetProgramInfoLog)                           \
  X(USEPROGRAM, UseProgram)                                         \
  X(GETUNIFORMLOCATION, GetUniformLocation)                         \
  X(GETATTRIBLOCATION, GetAttribLocation)                           \
  X(GETUNIFORMBLOCKINDEX, GetUniformBlockIndex)                     \
  X(UNIFORMBLOCKBINDING, UniformBlockBinding)                       \
  X(UNIFORM1I, Uniform1i)                                           \
  X(UNIFORM1IV, Uniform1iv)                                         \
  X(UNIFORM1F, Uniform1f)                                           \
  X(UNIFORM2F, Uniform2f)                                           \
  X(UNIFORM3F, Uniform3f)                                           \
  X(UNIFORM4F, Uniform4f)                                           \
  X(UNIFORM1FV, Uniform1fv)                                         \
  X(UNIFORM2FV, Uniform2fv)                                         \
  X(UNIFORM3FV, Uniform3fv)                                         \
  X(UNIFORM4FV, Uniform4fv)                                         \
  X(UNIFORMMATRIX3FV, UniformMatrix3fv)                             \
  X(UNIFORMMATRIX4FV, UniformMatrix4fv)                             \
  X(GENFRAMEBUFFERS, GenFramebuffers)                               \
  X(DELETEFRAMEBUFFERS, DeleteFramebuffers)                         \
  X(BINDFRAMEBUFFER, BindFramebuffer)                               \
  X(FRAMEBUFFERTEXTURE2D, FramebufferTexture2D)                     \
  X(FRAMEBUFFERRENDERBUFFER, FramebufferRenderbuffer)               \
  X(CHECKFRAMEBUFFERSTATUS, CheckFramebufferStatus)                 \
  X(BLITFRAMEBUFFER, BlitFramebuffer)                               \
  X(GENRENDERBUFFERS, GenRenderbuffers)                             \
  X(DELETERENDERBUFFERS, DeleteRenderbuffers)                       \
  X(BINDRENDERBUFFER, BindRenderbuffer)                             \
  X(RENDERBUFFERSTORAGE, RenderbufferStorage)                       \
  X(RENDERBUFFERSTORAGEMULTISAMPLE, RenderbufferStorageMultisample)

namespace engine {

struct GlApi {
#define MARUDO_GL_MEMBER(UPPER, Name) PFNGL##UPPER##PROC Name = nullptr;
  MARUDO_GL_FUNCTIONS(MARUDO_GL_MEMBER)
#undef MARUDO_GL_MEMBER

  // Resolves every entry point through `resolve` (given names such as "glClear"). Returns the
  // names that did not resolve, comma-separated; empty when the table is complete. Entries that
  // failed stay null.
  using Resolver = void* (*)(const char* name);
  std::string Load(Resolver resolve);

  // True for an OpenGL ES context (its version string starts with "OpenGL ES"), known once
  // Load has run. Shaders are compiled as GLSL ES 3.00 then.
  bool es = false;
};

}  // namespace engine
