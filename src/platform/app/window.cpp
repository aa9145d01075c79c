#include "platform/app/window.h"

#include <cstdio>
#include <string_view>

#include <SDL.h>

#include "platform/core/log.h"

namespace rr {
namespace {

std::string sdlError() {
    const char* e = SDL_GetError();
    return e && *e ? e : "unknown error";
}

// The size of the drawable the driver really draws into, asked of GLX itself (X11 only; false
// elsewhere). Without a window manager a fullscreen request leaves the X window as it was while
// SDL takes the desktop's size for it.
bool realDrawableSize(int& width, int& height) {
    const char* driver = SDL_GetCurrentVideoDriver();
    if (!driver || std::string_view(driver) != "x11") return false;
    using CurrentDisplay = void* (*)();
    using CurrentDrawable = unsigned long (*)();
    using QueryDrawable = void (*)(void*, unsigned long, int, unsigned int*);
    static auto display = reinterpret_cast<CurrentDisplay>(SDL_GL_GetProcAddress("glXGetCurrentDisplay"));
    static auto drawable = reinterpret_cast<CurrentDrawable>(SDL_GL_GetProcAddress("glXGetCurrentDrawable"));
    static auto query = reinterpret_cast<QueryDrawable>(SDL_GL_GetProcAddress("glXQueryDrawable"));
    if (!display || !drawable || !query) return false;
    void* d = display();
    unsigned long w = drawable();
    if (!d || !w) return false;
    constexpr int kGlxWidth = 0x801D, kGlxHeight = 0x801E;
    unsigned int rw = 0, rh = 0;
    query(d, w, kGlxWidth, &rw);
    query(d, w, kGlxHeight, &rh);
    if (rw == 0 || rh == 0) return false;
    width = static_cast<int>(rw);
    height = static_cast<int>(rh);
    return true;
}

// The context's real version: a driver may hand out less than was asked for.
bool versionAtLeast33(std::string& version) {
    using GetString = const unsigned char* (*)(unsigned);
    constexpr unsigned kGlVersion = 0x1F02;
    auto get = reinterpret_cast<GetString>(SDL_GL_GetProcAddress("glGetString"));
    const unsigned char* v = get ? get(kGlVersion) : nullptr;
    if (!v) return false;
    version = reinterpret_cast<const char*>(v);
    int major = 0, minor = 0;
    if (std::sscanf(version.c_str(), "%d.%d", &major, &minor) != 2) return false;
    return major > 3 || (major == 3 && minor >= 3);
}

} // namespace

namespace {

// The display check's start of SDL's video, kept for the window: connecting to the display again
// would cost start-up as much as the first time did.
bool videoFromCheck = false;

// Starts SDL's video (the caller quits it again); false with `error` set where there is no display.
bool startVideo(std::string& error) {
    // Read as the video starts, so set before the display check's start as well.
    // The phone's back key comes as a key (the game answers it), and an accelerometer stays a
    // sensor instead of posing as a joystick.
    SDL_SetHint(SDL_HINT_ANDROID_TRAP_BACK_BUTTON, "1");
    SDL_SetHint(SDL_HINT_ACCELEROMETER_AS_JOYSTICK, "0");
    // The screen may sleep as any app's does until the game asks to keep it awake (the splash does,
    // for the rest of the run: tilt steering gives the screen no touches).
    SDL_SetHint(SDL_HINT_VIDEO_ALLOW_SCREENSAVER, "1");
    if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) {
        error = "no display (SDL: " + sdlError() + ")";
        return false;
    }
    // SDL falls back on drivers that show nothing; a player without a display must hear so. Asked
    // for by name (SDL_VIDEODRIVER), they are the caller's choice.
    const char* driver = SDL_GetCurrentVideoDriver();
    const char* asked = SDL_getenv("SDL_VIDEODRIVER");
    if (driver && (!asked || !*asked) &&
        (SDL_strcasecmp(driver, "offscreen") == 0 || SDL_strcasecmp(driver, "dummy") == 0)) {
        SDL_QuitSubSystem(SDL_INIT_VIDEO);
        error = std::string("no display (SDL: only the ") + driver + " video driver is available)";
        return false;
    }
    return true;
}

} // namespace

bool Window::displayAvailable(std::string& error) {
    if (!startVideo(error)) return false;
    if (videoFromCheck) SDL_QuitSubSystem(SDL_INIT_VIDEO); // checked before: one start kept is enough
    videoFromCheck = true;
    return true;
}

std::unique_ptr<Window> Window::open(const std::string& title, int width, int height, std::string& error) {
    if (!startVideo(error)) return nullptr;
    // The window's own start now holds the video (SDL counts the starts): the check's goes.
    if (videoFromCheck) {
        SDL_QuitSubSystem(SDL_INIT_VIDEO);
        videoFromCheck = false;
    }
    std::unique_ptr<Window> w(new Window());
    w->gamepads_ = SDL_InitSubSystem(SDL_INIT_GAMECONTROLLER) == 0;
    if (!w->gamepads_) logLine("no gamepads (SDL: " + sdlError() + ")");
    // Most desktops have no sensors; that is not worth a line.
    w->sensors_ = SDL_InitSubSystem(SDL_INIT_SENSOR) == 0;

    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 3);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_CORE);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_FLAGS, SDL_GL_CONTEXT_FORWARD_COMPATIBLE_FLAG);
    // The scene is drawn, with its depth, into the renderer's own target; the window only takes
    // the finished picture and the flat interface over it, so it has no depth buffer to fill.
    SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, 0);
    SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);

    w->window_ =
        SDL_CreateWindow(title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, width, height,
                         SDL_WINDOW_OPENGL | SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI);
    if (!w->window_) {
        error = "no OpenGL 3.3: no window with OpenGL could be made (SDL: " + sdlError() + ")";
        return nullptr;
    }
    SDL_SetWindowMinimumSize(w->window_, 320, 180);
    w->context_ = SDL_GL_CreateContext(w->window_);
    if (!w->context_) {
        error = "no OpenGL 3.3: " + sdlError();
        return nullptr;
    }
    if (SDL_GL_MakeCurrent(w->window_, w->context_) != 0) {
        error = "no OpenGL 3.3: the context cannot be made current (SDL: " + sdlError() + ")";
        return nullptr;
    }
    std::string version;
    if (!versionAtLeast33(version)) {
        error = "no OpenGL 3.3: the driver gives " + (version.empty() ? std::string("no version") : version);
        return nullptr;
    }
    return w;
}

Window::~Window() {
    if (context_) SDL_GL_DeleteContext(context_);
    if (window_) SDL_DestroyWindow(window_);
    if (sensors_) SDL_QuitSubSystem(SDL_INIT_SENSOR);
    if (gamepads_) SDL_QuitSubSystem(SDL_INIT_GAMECONTROLLER);
    SDL_QuitSubSystem(SDL_INIT_VIDEO);
}

bool Window::setSwapInterval(int interval) {
    return SDL_GL_SetSwapInterval(interval) == 0;
}

void Window::swap() {
    SDL_GL_SwapWindow(window_);
}

bool Window::fullscreen() const {
    return (SDL_GetWindowFlags(window_) & SDL_WINDOW_FULLSCREEN) != 0;
}

void Window::toggleFullscreen() {
    if (SDL_SetWindowFullscreen(window_, fullscreen() ? 0 : SDL_WINDOW_FULLSCREEN_DESKTOP) != 0)
        logLine("fullscreen could not be switched (SDL: " + sdlError() + ")");
    real_.checks = kRealSizeChecks;
}

bool Window::hidden() const {
    return (SDL_GetWindowFlags(window_) & (SDL_WINDOW_MINIMIZED | SDL_WINDOW_HIDDEN)) != 0;
}

void Window::size(int& width, int& height) const {
    SDL_GetWindowSize(window_, &width, &height);
    int sdlW, sdlH, realW, realH;
    SDL_GL_GetDrawableSize(window_, &sdlW, &sdlH);
    drawableSize(realW, realH);
    // The window in its own coordinates, in the same proportion to its drawable as SDL has it.
    if (sdlW > 0 && sdlH > 0 && (realW != sdlW || realH != sdlH)) {
        width = width * realW / sdlW;
        height = height * realH / sdlH;
    }
}

void Window::drawableSize(int& width, int& height) const {
    SDL_GL_GetDrawableSize(window_, &width, &height);
    // After any change SDL reports (a resize, a fullscreen switch) the real size is asked for a
    // while, since a window manager may take its time to comply, or never do.
    const bool full = fullscreen();
    if (width != real_.sdlWidth || height != real_.sdlHeight || full != real_.fullscreen) {
        real_.sdlWidth = width;
        real_.sdlHeight = height;
        real_.fullscreen = full;
        real_.checks = kRealSizeChecks;
    }
    if (real_.checks > 0) {
        --real_.checks;
        real_.known = realDrawableSize(real_.width, real_.height);
    }
    if (real_.known) {
        width = real_.width;
        height = real_.height;
    }
}

} // namespace rr
