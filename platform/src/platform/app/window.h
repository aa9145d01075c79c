#pragma once
// The game's one window: SDL's video, a resizable window and its OpenGL 3.3 core context (or an
// OpenGL ES 3.0 one, asked for or where 3.3 core cannot be had). It owns SDL's video, gamepad and
// sensor subsystems while it lives.
#include <memory>
#include <string>

#include "platform/app/options.h"

struct SDL_Window;

namespace rr {

class Window {
  public:
    // Opens the window with its context current; nullptr with `error` set to one line ("no display
    // (SDL: ...)", "no OpenGL 3.3: ...", "no OpenGL ES 3.0: ...") when it cannot. A desktop context
    // that cannot be had is followed by a try at ES 3.0 (with a line in the log).
    static std::unique_ptr<Window> open(const std::string& title, int width, int height, std::string& error,
                                        GlApi api = GlApi::desktop);
    // Whether there is a display to open a window on at all ("no display (SDL: ...)" when not), so
    // the app can say so before anything else. SDL's video stays started for open() to use.
    static bool displayAvailable(std::string& error);
    ~Window();
    Window(const Window&) = delete;
    Window& operator=(const Window&) = delete;

    // 1 waits for the display's refresh, 0 does not; false when the driver refuses.
    bool setSwapInterval(int interval);
    void swap();
    // Whether the window can show a rectangle of its back buffer without a swap (GLX's
    // MESA_copy_sub_buffer): the back buffer then keeps the whole picture from frame to frame.
    bool canShowArea() const;
    // Copies that rectangle (in pixels from the bottom-left corner) of the back buffer into the
    // window; the back buffer stays as it is. Only where canShowArea().
    void showArea(int x, int y, int width, int height);
    // Between a window and the desktop's own resolution (no mode change).
    void toggleFullscreen();
    bool fullscreen() const;
    // Minimised or hidden: nothing of it can be seen.
    bool hidden() const;
    // In SDL's window coordinates (what mouse events use).
    void size(int& width, int& height) const;
    // In pixels (what the renderer draws), larger than size() on a high-density display. Both are
    // the sizes the window really has: where no window manager honours a fullscreen request, SDL
    // takes the desktop's size while the window keeps its own, and the window's own wins.
    void drawableSize(int& width, int& height) const;
    SDL_Window* sdl() const { return window_; }
    // The subsystems that did start (gamepads and sensors are optional).
    bool hasGamepads() const { return gamepads_; }
    bool hasSensors() const { return sensors_; }

  private:
    struct RealSizeQuery;
    Window();
    // The window and its context of that kind, current, replacing any made before; false with
    // the reason in `why`.
    bool makeContext(const std::string& title, int width, int height, GlApi api, std::string& why);
    SDL_Window* window_ = nullptr;
    void* context_ = nullptr;
    bool gamepads_ = false, sensors_ = false;
    // Frames (calls) after a change in which the real size is asked for.
    static constexpr int kRealSizeChecks = 60;
    struct RealSize {
        int sdlWidth = 0, sdlHeight = 0; // as SDL last said
        bool fullscreen = false;
        int checks = 0;
        bool known = false;
        int width = 0, height = 0;
    };
    mutable RealSize real_;
    std::unique_ptr<RealSizeQuery> realQuery_;
};

} // namespace rr
