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
    return emscripten_webgl_get_current_context() > 0;
}
const char* loaderError() {
    return "";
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
#endif

} // namespace

bool load(std::string& error) {
    std::string missing;
    int found = 0;
#define RR_GL_LOAD(type, name)                                                                               \
    name = reinterpret_cast<type>(procAddress(#name));                                                       \
    if (name)                                                                                                \
        ++found;                                                                                             \
    else                                                                                                     \
        missing += (missing.empty() ? "" : ", ") + std::string(#name);
    RR_GL_FUNCTIONS(RR_GL_LOAD)
#undef RR_GL_LOAD
    if (found == 0) {
        const char* why = loaderError();
        error = std::string("no OpenGL to load from") + (why && *why ? std::string(": ") + why : "");
        return false;
    }
    if (!missing.empty()) {
        error = "OpenGL functions missing: " + missing;
        return false;
    }
    return true;
}

void releaseShaderCompiler() {
    Version v;
    std::string text;
    if (!currentVersion(v, text)) return;
#ifdef __EMSCRIPTEN__
    const bool has = v.es;
#else
    const bool has = v.es || v.atLeast(4, 1) || SDL_GL_ExtensionSupported("GL_ARB_ES2_compatibility");
#endif
    auto release = reinterpret_cast<PFNGLRELEASESHADERCOMPILERPROC>(procAddress("glReleaseShaderCompiler"));
    if (has && release) release();
}

bool parseVersion(std::string_view text, Version& out) {
    constexpr std::string_view kEs = "OpenGL ES ";
    Version v;
    v.es = text.substr(0, kEs.size()) == kEs;
    if (v.es) text.remove_prefix(kEs.size());
    // The version comes first, digits and a dot ("OpenGL ES-CM 1.1" is ES 1.x's, and no version here).
    auto number = [&text](int& n) {
        size_t i = 0;
        n = 0;
        while (i < text.size() && i < 4 && text[i] >= '0' && text[i] <= '9')
            n = n * 10 + (text[i++] - '0');
        text.remove_prefix(i);
        return i > 0;
    };
    if (!number(v.major) || text.empty() || text[0] != '.') return false;
    text.remove_prefix(1);
    if (!number(v.minor)) return false;
    out = v;
    return true;
}

bool currentVersion(Version& out, std::string& text) {
    text.clear();
    // Asked of the context each time, not of the loaded table: the window asks before any renderer has
    // loaded it, and of a context that may have replaced the one the table came from.
    auto get = reinterpret_cast<PFNGLGETSTRINGPROC>(procAddress("glGetString"));
    const GLubyte* v = get && contextCurrent() ? get(GL_VERSION) : nullptr;
    if (!v) return false;
    text = reinterpret_cast<const char*>(v);
    return parseVersion(text, out);
}

} // namespace rr::gl
