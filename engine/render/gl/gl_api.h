/*
 * Keeps the table of GL function pointers in one macro list, so declarations, definitions and
 * loading cannot drift apart. ENG_GL_FUNCTIONS applies whatever macro it is given to each type and
 * name pair: this header expands it into extern declarations, while gl_api.cpp expands it once
 * into null pointers and once into the lookups inside Load. A new entry point therefore needs just
 * one more X line. Since the pointers start out null, Load has to succeed before the renderer
 * calls through them, and a null return from Load is what signals success.
 */
#pragma once
// The OpenGL 3.3 core entry points the renderer uses, loaded at run time from the current context.
// They live in eng::gl (gl::Clear, gl::DrawElementsInstanced...) so they never collide with the
// symbols a system GL library exports.
#include <GL/glcorearb.h>

namespace eng::gl {

/// Looks up one GL entry point by name; SDL_GL_GetProcAddress fits.
using ProcLoader = void* (*)(const char* name);

// X(type, name): the pointer gl::name is loaded from "gl" #name.
#define ENG_GL_FUNCTIONS(X)                                \
  X(PFNGLGETSTRINGPROC, GetString)                         \
  X(PFNGLGETINTEGERVPROC, GetIntegerv)                     \
  X(PFNGLGETERRORPROC, GetError)                           \
  X(PFNGLVIEWPORTPROC, Viewport)                           \
  X(PFNGLSCISSORPROC, Scissor)                             \
  X(PFNGLENABLEPROC, Enable)                               \
  X(PFNGLDISABLEPROC, Disable)                             \
  X(PFNGLCLEARCOLORPROC, ClearColor)                       \
  X(PFNGLCLEARDEPTHPROC, ClearDepth)                       \
  X(PFNGLCLEARPROC, Clear)                                 \
  X(PFNGLDEPTHFUNCPROC, DepthFunc)                         \
  X(PFNGLDEPTHMASKPROC, DepthMask)                         \
  X(PFNGLBLENDFUNCSEPARATEPROC, BlendFuncSeparate)         \
  X(PFNGLCULLFACEPROC, CullFace)                           \
  X(PFNGLFRONTFACEPROC, FrontFace)                         \
  X(PFNGLREADPIXELSPROC, ReadPixels)                       \
  X(PFNGLPIXELSTOREIPROC, PixelStorei)                     \
  X(PFNGLFINISHPROC, Finish)                               \
  X(PFNGLFENCESYNCPROC, FenceSync)                         \
  X(PFNGLCLIENTWAITSYNCPROC, ClientWaitSync)               \
  X(PFNGLDELETESYNCPROC, DeleteSync)                       \
  X(PFNGLGENVERTEXARRAYSPROC, GenVertexArrays)             \
  X(PFNGLBINDVERTEXARRAYPROC, BindVertexArray)             \
  X(PFNGLDELETEVERTEXARRAYSPROC, DeleteVertexArrays)       \
  X(PFNGLGENBUFFERSPROC, GenBuffers)                       \
  X(PFNGLBINDBUFFERPROC, BindBuffer)                       \
  X(PFNGLBUFFERDATAPROC, BufferData)                       \
  X(PFNGLBUFFERSUBDATAPROC, BufferSubData)                 \
  X(PFNGLDELETEBUFFERSPROC, DeleteBuffers)                 \
  X(PFNGLVERTEXATTRIBPOINTERPROC, VertexAttribPointer)     \
  X(PFNGLENABLEVERTEXATTRIBARRAYPROC, EnableVertexAttribArray) \
  X(PFNGLVERTEXATTRIBDIVISORPROC, VertexAttribDivisor)     \
  X(PFNGLDRAWARRAYSPROC, DrawArrays)                       \
  X(PFNGLDRAWELEMENTSPROC, DrawElements)                   \
  X(PFNGLDRAWELEMENTSINSTANCEDPROC, DrawElementsInstanced) \
  X(PFNGLCREATESHADERPROC, CreateShader)                   \
  X(PFNGLSHADERSOURCEPROC, ShaderSource)                   \
  X(PFNGLCOMPILESHADERPROC, CompileShader)                 \
  X(PFNGLGETSHADERIVPROC, GetShaderiv)                     \
  X(PFNGLGETSHADERINFOLOGPROC, GetShaderInfoLog)           \
  X(PFNGLDELETESHADERPROC, DeleteShader)                   \
  X(PFNGLCREATEPROGRAMPROC, CreateProgram)                 \
  X(PFNGLATTACHSHADERPROC, AttachShader)                   \
  X(PFNGLBINDATTRIBLOCATIONPROC, BindAttribLocation)       \
  X(PFNGLLINKPROGRAMPROC, LinkProgram)                     \
  X(PFNGLGETPROGRAMIVPROC, GetProgramiv)                   \
  X(PFNGLGETPROGRAMINFOLOGPROC, GetProgramInfoLog)         \
  X(PFNGLDELETEPROGRAMPROC, DeleteProgram)                 \
  X(PFNGLUSEPROGRAMPROC, UseProgram)                       \
  X(PFNGLGETUNIFORMLOCATIONPROC, GetUniformLocation)       \
  X(PFNGLUNIFORM1IPROC, Uniform1i)                         \
  X(PFNGLUNIFORM1FPROC, Uniform1f)                         \
  X(PFNGLUNIFORM2FPROC, Uniform2f)                         \
  X(PFNGLUNIFORM3FPROC, Uniform3f)                         \
  X(PFNGLUNIFORM4FPROC, Uniform4f)                         \
  X(PFNGLUNIFORMMATRIX4FVPROC, UniformMatrix4fv)           \
  X(PFNGLGENTEXTURESPROC, GenTextures)                     \
  X(PFNGLBINDTEXTUREPROC, BindTexture)                     \
  X(PFNGLTEXIMAGE2DPROC, TexImage2D)                       \
  X(PFNGLTEXSUBIMAGE2DPROC, TexSubImage2D)                 \
  X(PFNGLTEXPARAMETERIPROC, TexParameteri)                 \
  X(PFNGLACTIVETEXTUREPROC, ActiveTexture)                 \
  X(PFNGLDELETETEXTURESPROC, DeleteTextures)                 \
  X(PFNGLGENFRAMEBUFFERSPROC, GenFramebuffers)               \
  X(PFNGLBINDFRAMEBUFFERPROC, BindFramebuffer)               \
  X(PFNGLDELETEFRAMEBUFFERSPROC, DeleteFramebuffers)         \
  X(PFNGLCHECKFRAMEBUFFERSTATUSPROC, CheckFramebufferStatus) \
  X(PFNGLFRAMEBUFFERRENDERBUFFERPROC, FramebufferRenderbuffer) \
  X(PFNGLBLITFRAMEBUFFERPROC, BlitFramebuffer)               \
  X(PFNGLGENRENDERBUFFERSPROC, GenRenderbuffers)             \
  X(PFNGLBINDRENDERBUFFERPROC, BindRenderbuffer)             \
  X(PFNGLDELETERENDERBUFFERSPROC, DeleteRenderbuffers)       \
  X(PFNGLRENDERBUFFERSTORAGEMULTISAMPLEPROC, RenderbufferStorageMultisample)

// Turns X(PFNGLCLEARPROC, Clear) into "extern PFNGLCLEARPROC Clear;", so gl::Clear is a pointer
// variable that is called like a function. The extern matters: without it each source file
// including this header would define its own copy and the link would fail on duplicates. The
// single definition comes from ENG_GL_DEFINE in gl_api.cpp. The "gl" prefix is left off the
// variable and put back only for the lookup, where "gl" and "Clear" join into "glClear".
#define ENG_GL_DECLARE(type, name) extern type name;
// The list carries no namespace of its own, so its names land in eng::gl because it is expanded
// here. Load walks the same list in the same order and stops at the first lookup that gives null,
// which leaves the table partly filled: if glFinish were missing, ReadPixels and PixelStorei would
// already be set, Finish would be null, and FenceSync and everything after it would keep the value
// it had before the call.
ENG_GL_FUNCTIONS(ENG_GL_DECLARE)
#undef ENG_GL_DECLARE

/// Loads every entry point through `loader` (a GL context must be current). Returns the name of the
/// first one that could not be found, or null when all were.
const char* Load(ProcLoader loader);

}  // namespace eng::gl
