/*
 * Replaces linked OpenGL entry points with a table of function pointers driven by one macro list.
 * The list expands here into the table's members and in the binder into one lookup per member, so
 * those two stay in step. The gl names at the end are object-like macros: glClear(mask) turns into
 * boundGl.Clear(mask). They are written out by hand, so a new function needs both a list entry and
 * a macro. A successful bind must come before the first call, as the pointers start out null.
 */
#pragma once

// The OpenGL functions the renderer calls, bound through the context's own lookup when a window's
// context is made instead of linked: a run that never opens a window (headless without a
// screenshot) never loads the GL libraries. Code that draws includes this header instead of
// glcorearb.h and calls the usual names (`glClear(...)`), which go through `boundGl`.

#ifdef GL_GLEXT_PROTOTYPES
#error "GL functions come from the bound table: do not declare the linked prototypes"
#endif
#include <GL/glcorearb.h>

#include <functional>
#include <string>

// X(member, pointer type): one entry per function; its GL name is "gl" followed by the member.
#define KX_GL_FUNCTIONS(X)                                                                                   \
    X(ActiveTexture, PFNGLACTIVETEXTUREPROC)                                                                 \
    X(AttachShader, PFNGLATTACHSHADERPROC)                                                                   \
    X(BindBuffer, PFNGLBINDBUFFERPROC)                                                                       \
    X(BindFramebuffer, PFNGLBINDFRAMEBUFFERPROC)                                                             \
    X(BindRenderbuffer, PFNGLBINDRENDERBUFFERPROC)                                                           \
    X(BindTexture, PFNGLBINDTEXTUREPROC)                                                                     \
    X(BindVertexArray, PFNGLBINDVERTEXARRAYPROC)                                                             \
    X(BlendFuncSeparate, PFNGLBLENDFUNCSEPARATEPROC)                                                         \
    X(BlitFramebuffer, PFNGLBLITFRAMEBUFFERPROC)                                                             \
    X(BufferData, PFNGLBUFFERDATAPROC)                                                                       \
    X(Clear, PFNGLCLEARPROC)                                                                                 \
    X(ClearColor, PFNGLCLEARCOLORPROC)                                                                       \
    X(ClearDepth, PFNGLCLEARDEPTHPROC)                                                                       \
    X(CompileShader, PFNGLCOMPILESHADERPROC)                                                                 \
    X(CreateProgram, PFNGLCREATEPROGRAMPROC)                                                                 \
    X(CreateShader, PFNGLCREATESHADERPROC)                                                                   \
    X(CullFace, PFNGLCULLFACEPROC)                                                                           \
    X(DeleteBuffers, PFNGLDELETEBUFFERSPROC)                                                                 \
    X(DeleteFramebuffers, PFNGLDELETEFRAMEBUFFERSPROC)                                                       \
    X(DeleteProgram, PFNGLDELETEPROGRAMPROC)                                                                 \
    X(DeleteRenderbuffers, PFNGLDELETERENDERBUFFERSPROC)                                                     \
    X(DeleteShader, PFNGLDELETESHADERPROC)                                                                   \
    X(DeleteTextures, PFNGLDELETETEXTURESPROC)                                                               \
    X(DeleteVertexArrays, PFNGLDELETEVERTEXARRAYSPROC)                                                       \
    X(DepthFunc, PFNGLDEPTHFUNCPROC)                                                                         \
    X(DepthMask, PFNGLDEPTHMASKPROC)                                                                         \
    X(Disable, PFNGLDISABLEPROC)                                                                             \
    X(DrawArrays, PFNGLDRAWARRAYSPROC)                                                                       \
    X(DrawElements, PFNGLDRAWELEMENTSPROC)                                                                   \
    X(Enable, PFNGLENABLEPROC)                                                                               \
    X(EnableVertexAttribArray, PFNGLENABLEVERTEXATTRIBARRAYPROC)                                             \
    X(FramebufferRenderbuffer, PFNGLFRAMEBUFFERRENDERBUFFERPROC)                                             \
    X(FramebufferTexture2D, PFNGLFRAMEBUFFERTEXTURE2DPROC)                                                   \
    X(FrontFace, PFNGLFRONTFACEPROC)                                                                         \
    X(GenBuffers, PFNGLGENBUFFERSPROC)                                                                       \
    X(GenFramebuffers, PFNGLGENFRAMEBUFFERSPROC)                                                             \
    X(GenRenderbuffers, PFNGLGENRENDERBUFFERSPROC)                                                           \
    X(GenTextures, PFNGLGENTEXTURESPROC)                                                                     \
    X(GenVertexArrays, PFNGLGENVERTEXARRAYSPROC)                                                             \
    X(GetError, PFNGLGETERRORPROC)                                                                           \
    X(GetIntegerv, PFNGLGETINTEGERVPROC)                                                                     \
    X(GetProgramInfoLog, PFNGLGETPROGRAMINFOLOGPROC)                                                         \
    X(GetProgramiv, PFNGLGETPROGRAMIVPROC)                                                                   \
    X(GetShaderInfoLog, PFNGLGETSHADERINFOLOGPROC)                                                           \
    X(GetShaderiv, PFNGLGETSHADERIVPROC)                                                                     \
    X(GetStringi, PFNGLGETSTRINGIPROC)                                                                       \
    X(GetUniformLocation, PFNGLGETUNIFORMLOCATIONPROC)                                                       \
    X(LinkProgram, PFNGLLINKPROGRAMPROC)                                                                     \
    X(PixelStorei, PFNGLPIXELSTOREIPROC)                                                                     \
    X(ReadPixels, PFNGLREADPIXELSPROC)                                                                       \
    X(RenderbufferStorage, PFNGLRENDERBUFFERSTORAGEPROC)                                                     \
    X(Scissor, PFNGLSCISSORPROC)                                                                             \
    X(ShaderSource, PFNGLSHADERSOURCEPROC)                                                                   \
    X(TexImage2D, PFNGLTEXIMAGE2DPROC)                                                                       \
    X(TexParameteri, PFNGLTEXPARAMETERIPROC)                                                                 \
    X(Uniform1f, PFNGLUNIFORM1FPROC)                                                                         \
    X(Uniform1i, PFNGLUNIFORM1IPROC)                                                                         \
    X(Uniform2f, PFNGLUNIFORM2FPROC)                                                                         \
    X(Uniform3f, PFNGLUNIFORM3FPROC)                                                                         \
    X(Uniform4f, PFNGLUNIFORM4FPROC)                                                                         \
    X(UniformMatrix3fv, PFNGLUNIFORMMATRIX3FVPROC)                                                           \
    X(UniformMatrix4fv, PFNGLUNIFORMMATRIX4FVPROC)                                                           \
    X(UseProgram, PFNGLUSEPROGRAMPROC)                                                                       \
    X(VertexAttribPointer, PFNGLVERTEXATTRIBPOINTERPROC)                                                     \
    X(Viewport, PFNGLVIEWPORTPROC)

namespace engine::detail {

// One pointer per function of KX_GL_FUNCTIONS, null until bound.
struct GlFunctions {
// The entry X(Clear, PFNGLCLEARPROC) becomes `PFNGLCLEARPROC Clear = nullptr;`. The null default
// lets a function that was not found be told from one that was.
#define KX_GL_MEMBER(member, type) type member = nullptr;
    KX_GL_FUNCTIONS(KX_GL_MEMBER)
#undef KX_GL_MEMBER
};

// Finds a GL function by name in the current context's driver; null when it has none.
using GlLookup = std::function<void*(const char* name)>;

// Fills `out` through `lookup`. False when any function is missing: `error` then names every one
// and `out` is left as it was.
bool BindGlFunctions(const GlLookup& lookup, GlFunctions& out, std::string& error);

// The table the renderer calls through; bound by Window::Open for the context it makes. Main
// thread only, like the context.
extern GlFunctions boundGl;

} // namespace engine::detail

// The usual names, called through the bound table.
#define glActiveTexture ::engine::detail::boundGl.ActiveTexture
// Attaching counts from the next link on; a program already linked keeps running its old code
// until then.
#define glAttachShader ::engine::detail::boundGl.AttachShader
// The GL_ELEMENT_ARRAY_BUFFER binding is stored in the bound vertex array, so bind the vertex
// array first. The GL_ARRAY_BUFFER binding is not stored there.
#define glBindBuffer ::engine::detail::boundGl.BindBuffer
// GL_FRAMEBUFFER sets the read and the draw target together; name 0 is the window's own
// framebuffer.
#define glBindFramebuffer ::engine::detail::boundGl.BindFramebuffer
#define glBindRenderbuffer ::engine::detail::boundGl.BindRenderbuffer
// Acts on the texture unit last chosen with glActiveTexture, so a forgotten unit switch replaces
// another sampler's texture.
#define glBindTexture ::engine::detail::boundGl.BindTexture
// The core profile has no default vertex array: one must be bound before attributes are set up or
// anything is drawn.
#define glBindVertexArray ::engine::detail::boundGl.BindVertexArray
// Takes effect only while GL_BLEND is enabled. With GL_SRC_ALPHA and GL_ONE_MINUS_SRC_ALPHA for
// colour, a source of 1.0 at alpha 0.25 over 0.0 gives 0.25.
#define glBlendFuncSeparate ::engine::detail::boundGl.BlendFuncSeparate
// Copies from the read framebuffer to the draw one, so the two are bound separately; a depth copy
// needs GL_NEAREST.
#define glBlitFramebuffer ::engine::detail::boundGl.BlitFramebuffer
// Replaces the bound buffer's whole store, size included; null data allocates it with undefined
// contents.
#define glBufferData ::engine::detail::boundGl.BufferData
// Obeys the scissor box and the write masks: with depth writes off, GL_DEPTH_BUFFER_BIT clears
// nothing.
#define glClear ::engine::detail::boundGl.Clear
#define glClearColor ::engine::detail::boundGl.ClearColor
#define glClearDepth ::engine::detail::boundGl.ClearDepth
// A failed compile raises no GL error; the result has to be read with glGetShaderiv and
// GL_COMPILE_STATUS.
#define glCompileShader ::engine::detail::boundGl.CompileShader
#define glCreateProgram ::engine::detail::boundGl.CreateProgram
#define glCreateShader ::engine::detail::boundGl.CreateShader
// Works only while GL_CULL_FACE is enabled, and glFrontFace decides which winding counts as the
// front.
#define glCullFace ::engine::detail::boundGl.CullFace
// Name 0 is ignored by the delete calls, so an object that was not created needs no test first.
#define glDeleteBuffers ::engine::detail::boundGl.DeleteBuffers
#define glDeleteFramebuffers ::engine::detail::boundGl.DeleteFramebuffers
#define glDeleteProgram ::engine::detail::boundGl.DeleteProgram
#define glDeleteRenderbuffers ::engine::detail::boundGl.DeleteRenderbuffers
// A shader still attached to a program is only marked and lives on until the program lets go of
// it, so it may be deleted right after linking.
#define glDeleteShader ::engine::detail::boundGl.DeleteShader
#define glDeleteTextures ::engine::detail::boundGl.DeleteTextures
#define glDeleteVertexArrays ::engine::detail::boundGl.DeleteVertexArrays
#define glDepthFunc ::engine::detail::boundGl.DepthFunc
// Depth is written only while GL_DEPTH_TEST is enabled too; turning the test off stops the writes
// whatever this mask says.
#define glDepthMask ::engine::detail::boundGl.DepthMask
#define glDisable ::engine::detail::boundGl.Disable
#define glDrawArrays ::engine::detail::boundGl.DrawArrays
// With an element buffer bound, the last argument is a byte offset instead of an address: starting
// at index 6 of 32-bit indices means 24.
#define glDrawElements ::engine::detail::boundGl.DrawElements
#define glEnable ::engine::detail::boundGl.Enable
// Recorded in the bound vertex array; an attribute left disabled reads one constant value for
// every vertex.
#define glEnableVertexAttribArray ::engine::detail::boundGl.EnableVertexAttribArray
#define glFramebufferRenderbuffer ::engine::detail::boundGl.FramebufferRenderbuffer
#define glFramebufferTexture2D ::engine::detail::boundGl.FramebufferTexture2D
#define glFrontFace ::engine::detail::boundGl.FrontFace
// The gen calls only reserve names; the object itself comes into being when the name is first
// bound.
#define glGenBuffers ::engine::detail::boundGl.GenBuffers
#define glGenFramebuffers ::engine::detail::boundGl.GenFramebuffers
#define glGenRenderbuffers ::engine::detail::boundGl.GenRenderbuffers
#define glGenTextures ::engine::detail::boundGl.GenTextures
#define glGenVertexArrays ::engine::detail::boundGl.GenVertexArrays
// Each call returns one recorded error and resets it, so emptying the record takes a loop until
// GL_NO_ERROR.
#define glGetError ::engine::detail::boundGl.GetError
#define glGetIntegerv ::engine::detail::boundGl.GetIntegerv
#define glGetProgramInfoLog ::engine::detail::boundGl.GetProgramInfoLog
#define glGetProgramiv ::engine::detail::boundGl.GetProgramiv
#define glGetShaderInfoLog ::engine::detail::boundGl.GetShaderInfoLog
#define glGetShaderiv ::engine::detail::boundGl.GetShaderiv
// The core profile gives extension names one by one: indices run from 0 to GL_NUM_EXTENSIONS minus
// 1, a count that glGetIntegerv returns.
#define glGetStringi ::engine::detail::boundGl.GetStringi
// Needs a linked program. The result is -1 for a uniform that is absent or unused by the shader,
// and the glUniform calls ignore that location.
#define glGetUniformLocation ::engine::detail::boundGl.GetUniformLocation
// Linking again resets the uniforms and may move their locations, so they must be looked up and
// set afresh.
#define glLinkProgram ::engine::detail::boundGl.LinkProgram
// Rows are aligned to 4 bytes by default: a 3-pixel RGB row of 9 bytes is taken as 12, so tightly
// packed data needs an alignment of 1.
#define glPixelStorei ::engine::detail::boundGl.PixelStorei
// Rows come bottom first, so an image stored top-down has to be flipped.
#define glReadPixels ::engine::detail::boundGl.ReadPixels
#define glRenderbufferStorage ::engine::detail::boundGl.RenderbufferStorage
// Measured from the bottom-left corner: in a target 200 high, a box 50 high that starts 10 below
// the top has y = 140.
#define glScissor ::engine::detail::boundGl.Scissor
#define glShaderSource ::engine::detail::boundGl.ShaderSource
#define glTexImage2D ::engine::detail::boundGl.TexImage2D
// The default minifying filter expects mipmaps, so a texture with a single level needs GL_NEAREST
// or GL_LINEAR, or a lowered GL_TEXTURE_MAX_LEVEL, to be complete.
#define glTexParameteri ::engine::detail::boundGl.TexParameteri
// The glUniform calls write to the program in use, so glUseProgram comes first; the values stay
// with that program.
#define glUniform1f ::engine::detail::boundGl.Uniform1f
// A sampler takes the number of a texture unit, such as 2 for GL_TEXTURE2, and not the texture's
// name.
#define glUniform1i ::engine::detail::boundGl.Uniform1i
#define glUniform2f ::engine::detail::boundGl.Uniform2f
#define glUniform3f ::engine::detail::boundGl.Uniform3f
#define glUniform4f ::engine::detail::boundGl.Uniform4f
#define glUniformMatrix3fv ::engine::detail::boundGl.UniformMatrix3fv
// Without the transpose flag, values are read column by column: row 1, column 3 sits at index 3 *
// 4 + 1 = 13.
#define glUniformMatrix4fv ::engine::detail::boundGl.UniformMatrix4fv
#define glUseProgram ::engine::detail::boundGl.UseProgram
// Captures the buffer bound to GL_ARRAY_BUFFER at this moment. Stride and offset are in bytes:
// three position floats followed by two uv floats make a stride of 20, with the uv at 12.
#define glVertexAttribPointer ::engine::detail::boundGl.VertexAttribPointer
// Binding a framebuffer leaves the viewport as it was, so moving to a target of another size needs
// a new call.
#define glViewport ::engine::detail::boundGl.Viewport
