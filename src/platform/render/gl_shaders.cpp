/*
 * Puts the version line, and for ES the default precisions, before a shader body.
 */
#include "platform/render/gl_shaders.h"
#include <cstdlib>

namespace rr::shaders {

std::string glslSource(const char* body, bool es) {
    std::string s = es ? "#version 300 es\nprecision highp float;\nprecision highp int;\n"
                         "precision highp sampler2D;\nprecision highp sampler2DArray;\n"
                       : "#version 330 core\n";
    // Added after #version, which GLSL wants first.
    if (const char* d = getenv("RRDEF")) s += std::string("#define ") + d + "\n";
    return s + body;
}

} // namespace rr::shaders
