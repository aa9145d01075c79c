#include "platform/render/gl_api.h"

#include <SDL.h>

namespace rr::gl {

bool load(std::string& error) {
    std::string missing;
#define RR_GL_LOAD(type, name)                                                                               \
    name = reinterpret_cast<type>(SDL_GL_GetProcAddress(#name));                                             \
    if (!name) missing += (missing.empty() ? "" : ", ") + std::string(#name);
    RR_GL_FUNCTIONS(RR_GL_LOAD)
#undef RR_GL_LOAD
    if (!missing.empty()) {
        error = "OpenGL functions missing: " + missing;
        return false;
    }
    return true;
}

} // namespace rr::gl
