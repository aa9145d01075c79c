#include "platform/render/gl_api.h"

#include <SDL.h>

namespace rr::gl {

Status load() {
    std::string missing;
    int found = 0;
#define RR_GL_LOAD(type, name)                                                                               \
    name = reinterpret_cast<type>(SDL_GL_GetProcAddress(#name));                                             \
    if (name)                                                                                                \
        ++found;                                                                                             \
    else                                                                                                     \
        missing += (missing.empty() ? "" : ", ") + std::string(#name);
    RR_GL_FUNCTIONS(RR_GL_LOAD)
#undef RR_GL_LOAD
    if (found == 0) {
        const char* why = SDL_GetError();
        return fail(std::string("no OpenGL to load from") + (why && *why ? std::string(": ") + why : ""));
    }
    if (!missing.empty()) return fail("OpenGL functions missing: " + missing);
    return {};
}

void releaseShaderCompiler() {
    Version v;
    std::string text;
    if (!currentVersion(v, text)) return;
    bool has = v.es || v.atLeast(4, 1) || SDL_GL_ExtensionSupported("GL_ARB_ES2_compatibility");
    auto release =
        reinterpret_cast<PFNGLRELEASESHADERCOMPILERPROC>(SDL_GL_GetProcAddress("glReleaseShaderCompiler"));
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
    // Asked of SDL each time, not of the loaded table: the window asks before any renderer has
    // loaded it, and of a context that may have replaced the one the table came from.
    auto get = reinterpret_cast<PFNGLGETSTRINGPROC>(SDL_GL_GetProcAddress("glGetString"));
    const GLubyte* v = get && SDL_GL_GetCurrentContext() ? get(GL_VERSION) : nullptr;
    if (!v) return false;
    text = reinterpret_cast<const char*>(v);
    return parseVersion(text, out);
}

} // namespace rr::gl
