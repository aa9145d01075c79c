/*
 * Turns a pair of shader bodies into a linked GL program, compiling vertex before fragment and
 * stopping at the first failure. Every call needs a current GL context. On success the caller owns
 * the returned program and must delete it.
 */
#include "platform/render/gl_shaders.h"

namespace rr::shaders {

using namespace rr::gl;

// GLSL wants #version ahead of all other code, so any #define belongs at the start of `body`.
std::string glslSource(const char* body, bool es) {
    std::string s = es ? "#version 300 es\nprecision highp float;\nprecision highp int;\n"
                         "precision highp sampler2D;\nprecision highp sampler2DArray;\n"
                       : "#version 330 core\n";
    return s + body;
}

namespace {

Result<GLuint> compileStage(GLenum stage, const std::string& source, const std::string& name) {
    GLuint s = glCreateShader(stage);
    const char* text = source.c_str();
    glShaderSource(s, 1, &text, nullptr);
    glCompileShader(s);
    GLint ok = 0;
    glGetShaderiv(s, GL_COMPILE_STATUS, &ok);
    if (!ok) {
        char log[2048] = {};
        // A longer log is cut to 2047 characters and its terminator.
        glGetShaderInfoLog(s, sizeof log, nullptr, log);
        glDeleteShader(s);
        return fail(name + " did not compile: " + log);
    }
    return s;
}

} // namespace

Result<GLuint> buildProgram(const char* vertex, const char* fragment, bool es, const std::string& name) {
    Result<GLuint> vs = compileStage(GL_VERTEX_SHADER, glslSource(vertex, es), name);
    if (!vs) return fail(vs.error());
    Result<GLuint> fs = compileStage(GL_FRAGMENT_SHADER, glslSource(fragment, es), name);
    if (!fs) {
        glDeleteShader(*vs);
        return fail(fs.error());
    }
    GLuint p = glCreateProgram();
    glAttachShader(p, *vs);
    glAttachShader(p, *fs);
    glLinkProgram(p);
    // Still attached, the shaders are only flagged here; GL frees them along with the program,
    // including on the link failure below.
    glDeleteShader(*vs);
    glDeleteShader(*fs);
    GLint ok = 0;
    glGetProgramiv(p, GL_LINK_STATUS, &ok);
    if (!ok) {
        char log[2048] = {};
        glGetProgramInfoLog(p, sizeof log, nullptr, log);
        glDeleteProgram(p);
        return fail(name + " did not link: " + log);
    }
    return p;
}

} // namespace rr::shaders
