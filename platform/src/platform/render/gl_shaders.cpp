#include "platform/render/gl_shaders.h"

namespace rr::shaders {

std::string glslSource(const char* body, bool es) {
    std::string s = es ? "#version 300 es\nprecision highp float;\nprecision highp int;\n"
                         "precision highp sampler2D;\nprecision highp sampler2DArray;\n"
                       : "#version 330 core\n";
    return s + body;
}

} // namespace rr::shaders
