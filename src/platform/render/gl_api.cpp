#include "platform/render/gl_api.h"

#include <SDL.h>

namespace rr::gl {

bool load(std::string& error) {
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
        error = std::string("no OpenGL to load from") + (why && *why ? std::string(": ") + why : "");
        return false;
    }
    if (!missing.empty()) {
        error = "OpenGL functions missing: " + missing;
        return false;
    }
    return true;
}

void rest() {
    glUseProgram(0);
    glBindVertexArray(0);
    glBindBuffer(GL_ARRAY_BUFFER, 0);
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
