#pragma once
// The OpenGL entry points the 3D and the interface renderers use, loaded at run time through SDL
// from the current context, and the one reading of the context's version. Only what OpenGL ES 3.0
// also has (no polygon modes, border clamping, 1D textures or read-buffer choices), so one set of
// calls draws on a desktop's OpenGL 3.3 core and a phone's ES 3.0 alike.
#include <cstdint>
#include <string>
#include <string_view>

#include <GL/glcorearb.h>

#include "platform/core/result.h"

#define RR_GL_FUNCTIONS(X)                                                                                   \
    X(PFNGLGETSTRINGPROC, glGetString)                                                                       \
    X(PFNGLGETINTEGERVPROC, glGetIntegerv)                                                                   \
    X(PFNGLGETBOOLEANVPROC, glGetBooleanv)                                                                   \
    X(PFNGLISENABLEDPROC, glIsEnabled)                                                                       \
    X(PFNGLGETERRORPROC, glGetError)                                                                         \
    X(PFNGLVIEWPORTPROC, glViewport)                                                                         \
    X(PFNGLSCISSORPROC, glScissor)                                                                           \
    X(PFNGLCLEARPROC, glClear)                                                                               \
    X(PFNGLCLEARCOLORPROC, glClearColor)                                                                     \
    X(PFNGLENABLEPROC, glEnable)                                                                             \
    X(PFNGLDISABLEPROC, glDisable)                                                                           \
    X(PFNGLDEPTHMASKPROC, glDepthMask)                                                                       \
    X(PFNGLDEPTHFUNCPROC, glDepthFunc)                                                                       \
    X(PFNGLCOLORMASKPROC, glColorMask)                                                                       \
    X(PFNGLBLENDFUNCPROC, glBlendFunc)                                                                       \
    X(PFNGLBLENDFUNCSEPARATEPROC, glBlendFuncSeparate)                                                       \
    X(PFNGLBLENDEQUATIONPROC, glBlendEquation)                                                               \
    X(PFNGLCULLFACEPROC, glCullFace)                                                                         \
    X(PFNGLFRONTFACEPROC, glFrontFace)                                                                       \
    X(PFNGLPOLYGONOFFSETPROC, glPolygonOffset)                                                               \
    X(PFNGLFINISHPROC, glFinish)                                                                             \
    X(PFNGLFLUSHPROC, glFlush)                                                                               \
    X(PFNGLPIXELSTOREIPROC, glPixelStorei)                                                                   \
    X(PFNGLREADPIXELSPROC, glReadPixels)                                                                     \
    X(PFNGLCREATESHADERPROC, glCreateShader)                                                                 \
    X(PFNGLSHADERSOURCEPROC, glShaderSource)                                                                 \
    X(PFNGLCOMPILESHADERPROC, glCompileShader)                                                               \
    X(PFNGLGETSHADERIVPROC, glGetShaderiv)                                                                   \
    X(PFNGLGETSHADERINFOLOGPROC, glGetShaderInfoLog)                                                         \
    X(PFNGLDELETESHADERPROC, glDeleteShader)                                                                 \
    X(PFNGLCREATEPROGRAMPROC, glCreateProgram)                                                               \
    X(PFNGLATTACHSHADERPROC, glAttachShader)                                                                 \
    X(PFNGLLINKPROGRAMPROC, glLinkProgram)                                                                   \
    X(PFNGLGETPROGRAMIVPROC, glGetProgramiv)                                                                 \
    X(PFNGLGETPROGRAMINFOLOGPROC, glGetProgramInfoLog)                                                       \
    X(PFNGLDELETEPROGRAMPROC, glDeleteProgram)                                                               \
    X(PFNGLUSEPROGRAMPROC, glUseProgram)                                                                     \
    X(PFNGLGETUNIFORMLOCATIONPROC, glGetUniformLocation)                                                     \
    X(PFNGLUNIFORM1IPROC, glUniform1i)                                                                       \
    X(PFNGLUNIFORM1FPROC, glUniform1f)                                                                       \
    X(PFNGLUNIFORM2FPROC, glUniform2f)                                                                       \
    X(PFNGLUNIFORM3FPROC, glUniform3f)                                                                       \
    X(PFNGLUNIFORM3FVPROC, glUniform3fv)                                                                     \
    X(PFNGLUNIFORM4FPROC, glUniform4f)                                                                       \
    X(PFNGLUNIFORM4FVPROC, glUniform4fv)                                                                     \
    X(PFNGLUNIFORMMATRIX4FVPROC, glUniformMatrix4fv)                                                         \
    X(PFNGLGENBUFFERSPROC, glGenBuffers)                                                                     \
    X(PFNGLDELETEBUFFERSPROC, glDeleteBuffers)                                                               \
    X(PFNGLBINDBUFFERPROC, glBindBuffer)                                                                     \
    X(PFNGLBUFFERDATAPROC, glBufferData)                                                                     \
    X(PFNGLBUFFERSUBDATAPROC, glBufferSubData)                                                               \
    X(PFNGLGENVERTEXARRAYSPROC, glGenVertexArrays)                                                           \
    X(PFNGLDELETEVERTEXARRAYSPROC, glDeleteVertexArrays)                                                     \
    X(PFNGLBINDVERTEXARRAYPROC, glBindVertexArray)                                                           \
    X(PFNGLENABLEVERTEXATTRIBARRAYPROC, glEnableVertexAttribArray)                                           \
    X(PFNGLDISABLEVERTEXATTRIBARRAYPROC, glDisableVertexAttribArray)                                         \
    X(PFNGLVERTEXATTRIBPOINTERPROC, glVertexAttribPointer)                                                   \
    X(PFNGLVERTEXATTRIBDIVISORPROC, glVertexAttribDivisor)                                                   \
    X(PFNGLVERTEXATTRIB4FVPROC, glVertexAttrib4fv)                                                           \
    X(PFNGLDRAWELEMENTSPROC, glDrawElements)                                                                 \
    X(PFNGLDRAWELEMENTSINSTANCEDPROC, glDrawElementsInstanced)                                               \
    X(PFNGLDRAWARRAYSPROC, glDrawArrays)                                                                     \
    X(PFNGLGENTEXTURESPROC, glGenTextures)                                                                   \
    X(PFNGLDELETETEXTURESPROC, glDeleteTextures)                                                             \
    X(PFNGLBINDTEXTUREPROC, glBindTexture)                                                                   \
    X(PFNGLACTIVETEXTUREPROC, glActiveTexture)                                                               \
    X(PFNGLTEXIMAGE2DPROC, glTexImage2D)                                                                     \
    X(PFNGLTEXSUBIMAGE2DPROC, glTexSubImage2D)                                                               \
    X(PFNGLTEXIMAGE3DPROC, glTexImage3D)                                                                     \
    X(PFNGLTEXPARAMETERIPROC, glTexParameteri)                                                               \
    X(PFNGLGENERATEMIPMAPPROC, glGenerateMipmap)                                                             \
    X(PFNGLGENFRAMEBUFFERSPROC, glGenFramebuffers)                                                           \
    X(PFNGLDELETEFRAMEBUFFERSPROC, glDeleteFramebuffers)                                                     \
    X(PFNGLBINDFRAMEBUFFERPROC, glBindFramebuffer)                                                           \
    X(PFNGLFRAMEBUFFERTEXTURE2DPROC, glFramebufferTexture2D)                                                 \
    X(PFNGLFRAMEBUFFERRENDERBUFFERPROC, glFramebufferRenderbuffer)                                           \
    X(PFNGLCHECKFRAMEBUFFERSTATUSPROC, glCheckFramebufferStatus)                                             \
    X(PFNGLGETFRAMEBUFFERATTACHMENTPARAMETERIVPROC, glGetFramebufferAttachmentParameteriv)                   \
    X(PFNGLGENRENDERBUFFERSPROC, glGenRenderbuffers)                                                         \
    X(PFNGLDELETERENDERBUFFERSPROC, glDeleteRenderbuffers)                                                   \
    X(PFNGLBINDRENDERBUFFERPROC, glBindRenderbuffer)                                                         \
    X(PFNGLRENDERBUFFERSTORAGEPROC, glRenderbufferStorage)                                                   \
    X(PFNGLRENDERBUFFERSTORAGEMULTISAMPLEPROC, glRenderbufferStorageMultisample)                             \
    X(PFNGLBLITFRAMEBUFFERPROC, glBlitFramebuffer)

// Query objects time the GPU's work on a frame where the driver has a timer (desktop OpenGL 3.3;
// ES only with EXT_disjoint_timer_query, whose ...EXT names are taken in their place): none of
// them is needed to draw, so a context without them loads all the same.
#define RR_GL_TIMER_FUNCTIONS(X)                                                                             \
    X(PFNGLGENQUERIESPROC, glGenQueries)                                                                     \
    X(PFNGLDELETEQUERIESPROC, glDeleteQueries)                                                               \
    X(PFNGLBEGINQUERYPROC, glBeginQuery)                                                                     \
    X(PFNGLENDQUERYPROC, glEndQuery)                                                                         \
    X(PFNGLGETQUERYOBJECTUIVPROC, glGetQueryObjectuiv)                                                       \
    X(PFNGLGETQUERYOBJECTUI64VPROC, glGetQueryObjectui64v)

namespace rr::gl {

#define RR_GL_DECLARE(type, name) inline type name = nullptr;
RR_GL_FUNCTIONS(RR_GL_DECLARE)
RR_GL_TIMER_FUNCTIONS(RR_GL_DECLARE)
#undef RR_GL_DECLARE

// Loads every entry point from the current context; fails with the reason if one is missing.
Status load();

// Whether the loaded context can time the GPU's work (GL_TIME_ELAPSED queries), and whether its
// timings can be thrown off (ES's disjoint operations: a reading taken across one is dropped).
bool hasTimer();
bool timerCanBeDisjoint();

// What the table's calls did since it was loaded, counted as they pass through it, so that the 3D
// renderer's and the interface's draws are counted alike and no draw site keeps a count of its
// own. A full-screen pass is a draw of the one triangle that covers the target (three vertices
// from the first, the way the renderer draws the sky and the edge smoothing), or a blit.
struct Counts {
    int64_t drawCalls = 0;
    int64_t triangles = 0;
    int64_t programBinds = 0;
    int64_t textureBinds = 0;
    int64_t bufferBinds = 0; // vertex and index buffers, vertex arrays, framebuffers, renderbuffers
    int64_t stateToggles =
        0; // switches, masks, depth and blend functions, faces, the viewport, the texture unit
    int64_t fullScreenPasses = 0;
    int64_t stateChanges() const { return programBinds + textureBinds + bufferBinds + stateToggles; }
    Counts operator-(const Counts& o) const {
        return {drawCalls - o.drawCalls,
                triangles - o.triangles,
                programBinds - o.programBinds,
                textureBinds - o.textureBinds,
                bufferBinds - o.bufferBinds,
                stateToggles - o.stateToggles,
                fullScreenPasses - o.fullScreenPasses};
    }
};
const Counts& counts();

// The state every pass of the 3D and the interface renderers leaves behind, and so may count on at
// its start: no program, vertex array or array buffer bound; texture unit 0 active, no 2D texture
// on units 0 and 1 and no array texture on unit 0; depth test, culling, blending, polygon offset
// and scissor off; depth writes on, depth function LEQUAL; blending (when a pass turns it on)
// straight alpha, added; front faces counter-clockwise; rows unpacked 4-byte aligned. Each pass sets
// what it needs from there, so none asks the driver what the state is (a round trip that waits for
// the driver, every frame). The framebuffer and the viewport are each pass's own to set.
void rest();

// What a context's GL_VERSION says: desktop OpenGL ("3.3 (Core Profile) Mesa ...") or OpenGL ES
// ("OpenGL ES 3.2 Mesa ..."), and which version.
struct Version {
    bool es = false;
    int major = 0, minor = 0;
    bool atLeast(int wantMajor, int wantMinor) const {
        return major > wantMajor || (major == wantMajor && minor >= wantMinor);
    }
    // The renderers need OpenGL 3.3 on a desktop and ES 3.0 elsewhere.
    bool enough() const { return es ? atLeast(3, 0) : atLeast(3, 3); }
    // "3.3" or "ES 3.0": the least a context of this kind must have.
    const char* needed() const { return es ? "ES 3.0" : "3.3"; }
};

// Lets the driver free what its shader compiler holds once every program is built (Mesa keeps the
// GLSL built-ins it made for the first compile, about 6 MB); a later compile brings it back. ES and
// desktop OpenGL 4.1 have the call, 3.3 with ARB_ES2_compatibility; without it, nothing happens.
void releaseShaderCompiler();

// False when `text` is neither form.
bool parseVersion(std::string_view text, Version& out);

// The current context's GL_VERSION as it reads and as parsed; false (with `text` empty when there
// is no context to ask) when it cannot be read or parsed. Needs no load() first.
bool currentVersion(Version& out, std::string& text);

} // namespace rr::gl
