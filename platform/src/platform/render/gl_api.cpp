/*
 * Fills a table of OpenGL function pointers from the current context and puts counting wrappers in
 * front of the draws, binds and state changes. load() looks up each required name, then
 * countCalls() moves the drivers' pointers into real and swaps the wrappers in, and loadTimer()
 * adds the optional query functions. From then on a call through the table bumps g_counts and goes
 * on to the driver. The version functions look up glGetString themselves, so they work before
 * load(), whereas rest() goes through the table and needs it loaded.
 */
#include "platform/render/gl_api.h"

#ifdef __EMSCRIPTEN__
#include <emscripten/html5_webgl.h>
#else
#include <SDL.h>
#endif

namespace rr::gl {
namespace {

// The context's entry points and whether one is current: SDL's on the desktop, the browser's own
// WebGL context in a page.
#ifdef __EMSCRIPTEN__
void* procAddress(const char* name) {
    return emscripten_webgl_get_proc_address(name);
}
bool contextCurrent() {
    // Handles of live contexts are positive; 0 means none is current.
    return emscripten_webgl_get_current_context() > 0;
}
const char* loaderError() {
    return "";
}
// WebGL's timer extension is not offered to pages in most browsers: the GPU time reads "n/a".
bool extensionSupported(const char*) {
    return false;
}
#else
void* procAddress(const char* name) {
    return SDL_GL_GetProcAddress(name);
}
bool contextCurrent() {
    return SDL_GL_GetCurrentContext() != nullptr;
}
const char* loaderError() {
    return SDL_GetError();
}
bool extensionSupported(const char* name) {
    return SDL_GL_ExtensionSupported(name) == SDL_TRUE;
}
#endif

// The counters only grow, so the work of one frame is the difference of two readings.
Counts g_counts;
bool g_timer = false, g_disjoint = false;

// 36 vertices as GL_TRIANGLES make 12 triangles, and a strip or fan of 4 makes 2. The check on
// count keeps a strip of 0 or 1 from giving a negative number; lines and points give 0.
int64_t trianglesOf(GLenum mode, GLsizei count) {
    if (mode == GL_TRIANGLES) return count / 3;
    if (mode == GL_TRIANGLE_STRIP || mode == GL_TRIANGLE_FAN) return count > 2 ? count - 2 : 0;
    return 0;
}

// The drivers' own entry points behind the counting ones the table holds.
struct Real {
// One pointer for each table entry, under the same name. The wrappers must call through real: the
// table's own name leads back to the wrapper and would recurse without end.
#define RR_GL_REAL(type, name) type name = nullptr;
    RR_GL_FUNCTIONS(RR_GL_REAL)
#undef RR_GL_REAL
} real;

void APIENTRY drawElements(GLenum mode, GLsizei count, GLenum type, const void* indices) {
    ++g_counts.drawCalls;
    g_counts.triangles += trianglesOf(mode, count);
    real.glDrawElements(mode, count, type, indices);
}
void APIENTRY drawElementsInstanced(GLenum mode, GLsizei count, GLenum type, const void* indices, GLsizei n) {
    ++g_counts.drawCalls;
    // 6 indices drawn for 100 instances add 200 triangles but a single draw call.
    g_counts.triangles += trianglesOf(mode, count) * n;
    real.glDrawElementsInstanced(mode, count, type, indices, n);
}
void APIENTRY drawArrays(GLenum mode, GLint first, GLsizei count) {
    ++g_counts.drawCalls;
    g_counts.triangles += trianglesOf(mode, count);
    // Only the shape of the call is looked at: 3 vertices from vertex 0 count as a pass, a quad of
    // 6 does not. The pass also counts as a draw call and a triangle.
    if (mode == GL_TRIANGLES && first == 0 && count == 3) ++g_counts.fullScreenPasses;
    real.glDrawArrays(mode, first, count);
}
void APIENTRY blitFramebuffer(GLint a, GLint b, GLint c, GLint d, GLint e, GLint f, GLint g, GLint h,
                              GLbitfield m, GLenum filter) {
    // A blit is a pass whatever its rectangles, but no draw call, and it adds no triangles.
    ++g_counts.fullScreenPasses;
    real.glBlitFramebuffer(a, b, c, d, e, f, g, h, m, filter);
}

// The rest only count the call: one of these for each, through its own parameter list.
#define RR_GL_COUNT(counter, name, params, args)                                                             \
    void APIENTRY counted_##name params {                                                                    \
        ++g_counts.counter;                                                                                  \
        real.name args;                                                                                      \
    }
// The parameter and argument lists come in their own parentheses, so their commas do not split the
// macro's arguments. A function listed here needs its RR_GL_SWAP line in countCalls() too, or its
// wrapper is never reached.
RR_GL_COUNT(programBinds, glUseProgram, (GLuint p), (p))
RR_GL_COUNT(textureBinds, glBindTexture, (GLenum t, GLuint x), (t, x))
RR_GL_COUNT(bufferBinds, glBindBuffer, (GLenum t, GLuint b), (t, b))
RR_GL_COUNT(bufferBinds, glBindVertexArray, (GLuint a), (a))
RR_GL_COUNT(bufferBinds, glBindFramebuffer, (GLenum t, GLuint f), (t, f))
RR_GL_COUNT(bufferBinds, glBindRenderbuffer, (GLenum t, GLuint r), (t, r))
RR_GL_COUNT(stateToggles, glEnable, (GLenum c), (c))
RR_GL_COUNT(stateToggles, glDisable, (GLenum c), (c))
RR_GL_COUNT(stateToggles, glDepthMask, (GLboolean f), (f))
RR_GL_COUNT(stateToggles, glDepthFunc, (GLenum f), (f))
RR_GL_COUNT(stateToggles, glColorMask, (GLboolean r, GLboolean g, GLboolean b, GLboolean a), (r, g, b, a))
RR_GL_COUNT(stateToggles, glBlendFunc, (GLenum s, GLenum d), (s, d))
RR_GL_COUNT(stateToggles, glBlendFuncSeparate, (GLenum a, GLenum b, GLenum c, GLenum d), (a, b, c, d))
RR_GL_COUNT(stateToggles, glBlendEquation, (GLenum m), (m))
RR_GL_COUNT(stateToggles, glCullFace, (GLenum m), (m))
RR_GL_COUNT(stateToggles, glFrontFace, (GLenum m), (m))
RR_GL_COUNT(stateToggles, glPolygonOffset, (GLfloat f, GLfloat u), (f, u))
RR_GL_COUNT(stateToggles, glViewport, (GLint x, GLint y, GLsizei w, GLsizei h), (x, y, w, h))
RR_GL_COUNT(stateToggles, glScissor, (GLint x, GLint y, GLsizei w, GLsizei h), (x, y, w, h))
RR_GL_COUNT(stateToggles, glActiveTexture, (GLenum t), (t))
#undef RR_GL_COUNT

void countCalls() {
// The table must hold the drivers' pointers at this point. Run twice without a fresh load, this
// would save the wrappers into real and each counted call would then call itself; load() refills
// the whole table first.
#define RR_GL_KEEP(type, name) real.name = name;
    RR_GL_FUNCTIONS(RR_GL_KEEP)
#undef RR_GL_KEEP
    glDrawElements = drawElements;
    glDrawElementsInstanced = drawElementsInstanced;
    glDrawArrays = drawArrays;
    glBlitFramebuffer = blitFramebuffer;
// Entries not swapped, such as the uniform and buffer upload calls, keep pointing straight at the
// driver and are not counted.
#define RR_GL_SWAP(name) name = counted_##name;
    RR_GL_SWAP(glUseProgram)
    RR_GL_SWAP(glBindTexture)
    RR_GL_SWAP(glBindBuffer)
    RR_GL_SWAP(glBindVertexArray)
    RR_GL_SWAP(glBindFramebuffer)
    RR_GL_SWAP(glBindRenderbuffer)
    RR_GL_SWAP(glEnable)
    RR_GL_SWAP(glDisable)
    RR_GL_SWAP(glDepthMask)
    RR_GL_SWAP(glDepthFunc)
    RR_GL_SWAP(glColorMask)
    RR_GL_SWAP(glBlendFunc)
    RR_GL_SWAP(glBlendFuncSeparate)
    RR_GL_SWAP(glBlendEquation)
    RR_GL_SWAP(glCullFace)
    RR_GL_SWAP(glFrontFace)
    RR_GL_SWAP(glPolygonOffset)
    RR_GL_SWAP(glViewport)
    RR_GL_SWAP(glScissor)
    RR_GL_SWAP(glActiveTexture)
#undef RR_GL_SWAP
}

// The timer's entry points, by their core names or, on ES, by the extension's.
void loadTimer() {
    Version v;
    std::string text;
    const bool known = currentVersion(v, text);
    // Desktop 3.3 has the timer in its core, while 3.2 needs the ARB extension and ES needs its
    // own. An unreadable version counts as no timer.
    const bool has = known && (v.es ? extensionSupported("GL_EXT_disjoint_timer_query")
                                    : v.atLeast(3, 3) || extensionSupported("GL_ARB_timer_query"));
    bool all = true;
// The core name is tried first and the EXT name only if that gives nothing. Without support the
// pointers are set to null, which also clears those left from an earlier context.
#define RR_GL_LOAD_TIMER(type, name)                                                                         \
    name = has ? reinterpret_cast<type>(procAddress(#name)) : nullptr;                                       \
    if (has && !name) name = reinterpret_cast<type>(procAddress(#name "EXT"));                               \
    all = all && name;
    // A single missing function turns the timer off while the others may still be set, so
    // hasTimer() is the test to use, not a pointer.
    RR_GL_TIMER_FUNCTIONS(RR_GL_LOAD_TIMER)
#undef RR_GL_LOAD_TIMER
    g_timer = has && all;
    g_disjoint = g_timer && v.es;
}

} // namespace

bool hasTimer() {
    return g_timer;
}

bool timerCanBeDisjoint() {
    return g_disjoint;
}

// The reference is to the live counters: copy the value before the work to be measured, then
// subtract the copy.
const Counts& counts() {
    return g_counts;
}

Status load() {
    std::string missing;
    int found = 0;
// Lookups go on past a missing name, so that the error lists all of them at once.
#define RR_GL_LOAD(type, name)                                                                               \
    name = reinterpret_cast<type>(procAddress(#name));                                                       \
    if (name)                                                                                                \
        ++found;                                                                                             \
    else                                                                                                     \
        missing += (missing.empty() ? "" : ", ") + std::string(#name);
    RR_GL_FUNCTIONS(RR_GL_LOAD)
#undef RR_GL_LOAD
    if (found == 0) {
        // Not one name was found, so the loader's own reason says more than a list of the whole
        // table.
        const char* why = loaderError();
        return fail(std::string("no OpenGL to load from") + (why && *why ? std::string(": ") + why : ""));
    }
    // A failure here leaves the table partly filled and uncounted, so it must not be drawn with.
    if (!missing.empty()) return fail("OpenGL functions missing: " + missing);
    // Only after the check above, so that no pointer saved in real is null.
    countCalls();
    loadTimer();
    return {};
}

void rest() {
    glUseProgram(0);
    // The index buffer's binding belongs to the vertex array and goes with it; the array buffer's
    // does not, so it is unbound on its own.
    glBindVertexArray(0);
    glBindBuffer(GL_ARRAY_BUFFER, 0);
    // Unit 1 is cleared first, so that the function ends with unit 0 active.
    glActiveTexture(GL_TEXTURE1);
    glBindTexture(GL_TEXTURE_2D, 0);
    glActiveTexture(GL_TEXTURE0);
    glBindTexture(GL_TEXTURE_2D, 0);
    glBindTexture(GL_TEXTURE_2D_ARRAY, 0);
    for (GLenum cap : {GL_DEPTH_TEST, GL_CULL_FACE, GL_BLEND, GL_POLYGON_OFFSET_FILL, GL_SCISSOR_TEST})
        glDisable(cap);
    glDepthMask(GL_TRUE);
    glDepthFunc(GL_LEQUAL);
    glBlendEquation(GL_FUNC_ADD);
    glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
    glFrontFace(GL_CCW);
    glPixelStorei(GL_UNPACK_ALIGNMENT, 4);
}

void releaseShaderCompiler() {
    Version v;
    std::string text;
    if (!currentVersion(v, text)) return;
    // The version or extension is asked for as well as the pointer, since some loaders return an
    // address even for a function the context does not support.
    const bool has = v.es || v.atLeast(4, 1) || extensionSupported("GL_ARB_ES2_compatibility");
    // Looked up here and not kept in the table, where a context without it would make load() fail.
    auto release = reinterpret_cast<PFNGLRELEASESHADERCOMPILERPROC>(procAddress("glReleaseShaderCompiler"));
    if (has && release) release();
}

// "OpenGL ES 3.2 Mesa" loses its prefix and gives ES 3.2; "4.6.0" gives desktop 4.6, with whatever
// follows the minor number ignored. The result is built in a local, so out is untouched on
// failure.
bool parseVersion(std::string_view text, Version& out) {
    constexpr std::string_view kEs = "OpenGL ES ";
    Version v;
    v.es = text.substr(0, kEs.size()) == kEs;
    if (v.es) text.remove_prefix(kEs.size());
    // The version comes first, digits and a dot ("OpenGL ES-CM 1.1" is ES 1.x's, and no version here).
    auto number = [&text](int& n) {
        size_t i = 0;
        n = 0;
        // Four digits at most, so the int cannot overflow: "12345.0" reads 1234, then finds a 5
        // where the dot should be and is refused.
        while (i < text.size() && i < 4 && text[i] >= '0' && text[i] <= '9')
            n = n * 10 + (text[i++] - '0');
        text.remove_prefix(i);
        return i > 0;
    };
    // The empty check comes before text[0], which must not be read in an empty view.
    if (!number(v.major) || text.empty() || text[0] != '.') return false;
    text.remove_prefix(1);
    if (!number(v.minor)) return false;
    out = v;
    return true;
}

bool currentVersion(Version& out, std::string& text) {
    // Cleared first, so that a failure to read leaves no earlier text behind.
    text.clear();
    // Asked of the context each time, not of the loaded table: the window asks before any renderer has
    // loaded it, and of a context that may have replaced the one the table came from.
    auto get = reinterpret_cast<PFNGLGETSTRINGPROC>(procAddress("glGetString"));
    // glGetString may be called only with a context current, and can itself return null on an
    // error.
    const GLubyte* v = get && contextCurrent() ? get(GL_VERSION) : nullptr;
    if (!v) return false;
    text = reinterpret_cast<const char*>(v);
    // When parsing fails, text still holds what the driver said, for the caller to report.
    return parseVersion(text, out);
}

} // namespace rr::gl
