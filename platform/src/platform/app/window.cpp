#include "platform/app/window.h"

#include <cstdio>
#include <string_view>

#include <SDL.h>

#include "platform/core/check.h"
#include "platform/core/log.h"
#include "platform/render/gl_api.h"

#if defined(__linux__)
#include <dlfcn.h>
#endif

namespace rr {
namespace {

std::string sdlError() {
    const char* e = SDL_GetError();
    return e && *e ? e : "unknown error";
}

// A function of a library already loaded (by SDL), or null. Looked up in that library by name, not
// through SDL_GL_GetProcAddress: on EGL that hands out a stub for any name that starts with "gl",
// glX ones included.
template <class F> F loaded(const char* library, const char* name) {
#if defined(__linux__)
    void* lib = dlopen(library, RTLD_LAZY | RTLD_NOLOAD);
    if (!lib) return nullptr;
    void* f = dlsym(lib, name);
    dlclose(lib); // only the reference just taken: SDL keeps its own
    return reinterpret_cast<F>(f);
#else
    (void)library;
    (void)name;
    return nullptr;
#endif
}

// The context's real version: a driver may hand out less than was asked for. `text` is what it
// says (empty when it says nothing).
bool versionEnough(GlApi api, std::string& text) {
    gl::Version v;
    return gl::currentVersion(v, text) && v.es == (api == GlApi::es) && v.enough();
}

} // namespace

// The size of the drawable the driver really draws into, asked of GLX or EGL itself, whichever made
// the current context (X11 only). Without a window manager a fullscreen request leaves the X window
// as it was while SDL takes the desktop's size for it.
struct Window::RealSizeQuery {
    // GLX
    using GlxCurrentDisplay = void* (*)();
    using GlxCurrentDrawable = unsigned long (*)();
    using GlxQueryDrawable = void (*)(void*, unsigned long, int, unsigned int*);
    GlxCurrentDisplay glxDisplay = nullptr;
    GlxCurrentDrawable glxDrawable = nullptr;
    GlxQueryDrawable glxQuery = nullptr;
    // GLX_MESA_copy_sub_buffer, where the display has it.
    using GlxCopySubBuffer = void (*)(void*, unsigned long, int, int, int, int);
    GlxCopySubBuffer glxCopy = nullptr;
    // EGL
    using EglCurrentDisplay = void* (*)();
    using EglCurrentSurface = void* (*)(int);
    using EglQuerySurface = unsigned (*)(void*, void*, int, int*);
    EglCurrentDisplay eglDisplay = nullptr;
    EglCurrentSurface eglSurface = nullptr;
    EglQuerySurface eglQuery = nullptr;

    // Looks up the functions of the interface whose context is current; none where neither is.
    void find() {
        *this = {};
        const char* driver = SDL_GetCurrentVideoDriver();
        if (!driver || std::string_view(driver) != "x11") return;
        using CurrentContext = void* (*)();
        if (auto glxContext = loaded<CurrentContext>("libGL.so.1", "glXGetCurrentContext");
            glxContext && glxContext()) {
            glxDisplay = loaded<GlxCurrentDisplay>("libGL.so.1", "glXGetCurrentDisplay");
            glxDrawable = loaded<GlxCurrentDrawable>("libGL.so.1", "glXGetCurrentDrawable");
            glxQuery = loaded<GlxQueryDrawable>("libGL.so.1", "glXQueryDrawable");
            using Extensions = const char* (*)(void*, int);
            using DefaultScreen = int (*)(void*);
            auto extensions = loaded<Extensions>("libGL.so.1", "glXQueryExtensionsString");
            auto screen = loaded<DefaultScreen>("libX11.so.6", "XDefaultScreen");
            void* d = glxDisplay ? glxDisplay() : nullptr;
            const char* list = d && extensions && screen ? extensions(d, screen(d)) : nullptr;
            if (list && std::string_view(list).find("GLX_MESA_copy_sub_buffer") != std::string_view::npos)
                glxCopy = loaded<GlxCopySubBuffer>("libGL.so.1", "glXCopySubBufferMESA");
            return;
        }
        if (auto eglContext = loaded<CurrentContext>("libEGL.so.1", "eglGetCurrentContext");
            eglContext && eglContext()) {
            eglDisplay = loaded<EglCurrentDisplay>("libEGL.so.1", "eglGetCurrentDisplay");
            eglSurface = loaded<EglCurrentSurface>("libEGL.so.1", "eglGetCurrentSurface");
            eglQuery = loaded<EglQuerySurface>("libEGL.so.1", "eglQuerySurface");
        }
    }

    bool ask(int& width, int& height) const {
        if (glxDisplay && glxDrawable && glxQuery) {
            void* d = glxDisplay();
            unsigned long w = glxDrawable();
            if (!d || !w) return false;
            constexpr int kGlxWidth = 0x801D, kGlxHeight = 0x801E;
            unsigned int rw = 0, rh = 0;
            glxQuery(d, w, kGlxWidth, &rw);
            glxQuery(d, w, kGlxHeight, &rh);
            if (rw == 0 || rh == 0) return false;
            width = static_cast<int>(rw);
            height = static_cast<int>(rh);
            return true;
        }
        if (eglDisplay && eglSurface && eglQuery) {
            constexpr int kEglDraw = 0x3059, kEglWidth = 0x3057, kEglHeight = 0x3056;
            void* d = eglDisplay();
            void* surface = d ? eglSurface(kEglDraw) : nullptr;
            int rw = 0, rh = 0;
            if (!surface || !eglQuery(d, surface, kEglWidth, &rw) || !eglQuery(d, surface, kEglHeight, &rh) ||
                rw <= 0 || rh <= 0)
                return false;
            width = rw;
            height = rh;
            return true;
        }
        return false;
    }
};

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

std::unique_ptr<Window> Window::open(const std::string& title, int width, int height, std::string& error,
                                     GlApi api) {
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

    std::string why;
    if (api == GlApi::desktop) {
        if (w->makeContext(title, width, height, GlApi::desktop, why)) return w;
        // A driver without 3.3 core (an old GPU, a phone-class one) may still do all the game draws.
        logLine("no OpenGL 3.3 (" + why + "): trying OpenGL ES 3.0");
        std::string esWhy;
        if (!w->makeContext(title, width, height, GlApi::es, esWhy)) {
            error = "no OpenGL 3.3: " + why + " (nor OpenGL ES 3.0: " + esWhy + ")";
            return nullptr;
        }
    } else if (!w->makeContext(title, width, height, GlApi::es, why)) {
        error = "no OpenGL ES 3.0: " + why;
        return nullptr;
    }
    std::string version;
    gl::Version v;
    gl::currentVersion(v, version);
    logLine("OpenGL ES context: " + version);
    return w;
}

bool Window::makeContext(const std::string& title, int width, int height, GlApi api, std::string& why) {
    // What an attempt before left goes first: SDL picks its GL library (GLX or EGL on X11) as the
    // first OpenGL window opens, by the attributes then set.
    if (context_) SDL_GL_DeleteContext(context_);
    if (window_) SDL_DestroyWindow(window_);
    context_ = nullptr;
    window_ = nullptr;
    if (api == GlApi::es) {
        SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
        SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 0);
        SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_ES);
        // Forward compatibility is desktop OpenGL's; EGL refuses an ES context that asks for it.
        SDL_GL_SetAttribute(SDL_GL_CONTEXT_FLAGS, 0);
    } else {
        SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
        SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 3);
        SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_CORE);
        SDL_GL_SetAttribute(SDL_GL_CONTEXT_FLAGS, SDL_GL_CONTEXT_FORWARD_COMPATIBLE_FLAG);
    }
    // The scene is drawn, with its depth, into the renderer's own target; the window takes the
    // finished picture and the flat interface over it. Its depth buffer holds only the edge
    // smoothing's marks (the renderer copies through a target of its own where there is none).
    SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, 24);
    SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);

    window_ = SDL_CreateWindow(title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, width, height,
                               SDL_WINDOW_OPENGL | SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI);
    if (!window_) {
        why = "no window with OpenGL could be made (SDL: " + sdlError() + ")";
        return false;
    }
    SDL_SetWindowMinimumSize(window_, 320, 180);
    context_ = SDL_GL_CreateContext(window_);
    if (!context_) {
        why = sdlError();
        return false;
    }
    if (SDL_GL_MakeCurrent(window_, context_) != 0) {
        why = "the context cannot be made current (SDL: " + sdlError() + ")";
        return false;
    }
    std::string version;
    if (!versionEnough(api, version)) {
        why = "the driver gives " + (version.empty() ? std::string("no version") : version);
        return false;
    }
    realQuery_ = std::make_unique<RealSizeQuery>();
    realQuery_->find();
    return true;
}

Window::Window() = default;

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

bool Window::canShowArea() const {
    return realQuery_ && realQuery_->glxCopy && realQuery_->glxDisplay && realQuery_->glxDrawable;
}

void Window::showArea(int x, int y, int width, int height) {
    RR_ASSERT(canShowArea(), "showArea() where the window cannot");
    void* d = realQuery_->glxDisplay();
    const unsigned long w = realQuery_->glxDrawable();
    if (d && w) realQuery_->glxCopy(d, w, x, y, width, height);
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
        real_.known = realQuery_ && realQuery_->ask(real_.width, real_.height);
    }
    if (real_.known) {
        width = real_.width;
        height = real_.height;
    }
}

} // namespace rr
