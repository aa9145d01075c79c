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

} // namespace rr::gl
