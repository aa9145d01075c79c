// The floor of the frame benchmark: a program of its own that opens the same kind of window the
// game opens (SDL2, OpenGL 3.3 core, double-buffered with a depth buffer, no vsync), and for each
// frame only polls events, clears and swaps. Writes the frame log as the game's --frame-log does:
// each frame's time from its start to after the swap, in seconds, one line a frame.
//
//   build/bench/plain_window --frames N --window-size WxH --frame-log FILE
#include <GL/gl.h>
#include <SDL.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

namespace {
int usage(const char* why) {
    std::fprintf(
        stderr, "plain_window: %s\nusage: plain_window --frames N --window-size WxH --frame-log FILE\n", why);
    return 2;
}
} // namespace

int main(int argc, char** argv) {
    long frames = 600;
    int width = 1280, height = 720;
    const char* logFile = nullptr;
    for (int i = 1; i < argc; ++i) {
        std::string a = argv[i];
        if (i + 1 >= argc) return usage(("no value after " + a).c_str());
        const char* v = argv[++i];
        if (a == "--frames") {
            frames = std::strtol(v, nullptr, 10);
            if (frames <= 0) return usage("--frames wants a positive whole number");
        } else if (a == "--window-size") {
            if (std::sscanf(v, "%dx%d", &width, &height) != 2 || width <= 0 || height <= 0)
                return usage("--window-size wants WxH");
        } else if (a == "--frame-log") {
            logFile = v;
        } else {
            return usage(("unknown option " + a).c_str());
        }
    }
    FILE* log = logFile ? std::fopen(logFile, "w") : nullptr;
    if (logFile && !log) return usage("cannot write the frame log");

    if (SDL_Init(SDL_INIT_VIDEO) != 0) {
        std::fprintf(stderr, "plain_window: no display (SDL: %s)\n", SDL_GetError());
        return 1;
    }
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 3);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_CORE);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_FLAGS, SDL_GL_CONTEXT_FORWARD_COMPATIBLE_FLAG);
    SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, 24);
    SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
    SDL_Window* window =
        SDL_CreateWindow("Road Rot", SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, width, height,
                         SDL_WINDOW_OPENGL | SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI);
    SDL_GLContext context = window ? SDL_GL_CreateContext(window) : nullptr;
    if (!context) {
        std::fprintf(stderr, "plain_window: no OpenGL 3.3 (SDL: %s)\n", SDL_GetError());
        return 1;
    }
    SDL_GL_SetSwapInterval(0);

    const double frequency = static_cast<double>(SDL_GetPerformanceFrequency());
    bool closed = false;
    for (long f = 0; f < frames && !closed; ++f) {
        Uint64 start = SDL_GetPerformanceCounter();
        SDL_Event e;
        while (SDL_PollEvent(&e))
            if (e.type == SDL_QUIT) closed = true;
        int pw, ph;
        SDL_GL_GetDrawableSize(window, &pw, &ph);
        glViewport(0, 0, pw, ph);
        glClearColor(0.1f, 0.1f, 0.12f, 1.0f);
        glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
        SDL_GL_SwapWindow(window);
        if (log)
            std::fprintf(log, "%.6f\n", static_cast<double>(SDL_GetPerformanceCounter() - start) / frequency);
    }
    if (log) std::fclose(log);
    SDL_GL_DeleteContext(context);
    SDL_DestroyWindow(window);
    SDL_Quit();
    return 0;
}
