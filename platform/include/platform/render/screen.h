#pragma once
// Screen: the surface the game draws on. Its size in pixels, a request for another size, and
// screenshots: a capture asked for during a frame is made once that frame has been drawn (before
// it is shown), so it holds the whole frame, 3D scene and interface alike.
#include <functional>
#include <string>

#include "platform/core/notification.h"
#include "platform/core/result.h"

namespace rr {

class Screen {
  public:
    // The drawable's size as the last frame drew it; 0 before anything is drawn (headless runs).
    static int width();
    static int height();
    // Asks the window for that size; a run without a window keeps its size. The new size shows
    // from a later frame on.
    static void setResolution(int width, int height, bool fullscreen);
    // Between the window and the whole screen, at once; a run without a window keeps the wish for
    // a window that opens later.
    static void setFullscreen(bool on);
    // Whether the game fills the screen (or will, once its window opens).
    static bool fullscreen();
    // Raised when the window's own keys (F11, Alt+Enter) switched it, with the new state, so that
    // a setting that mirrors it can follow.
    static Notification<bool>& fullscreenSwitched();

    // `done` hears whether the file was written (and why not), at the end of the frame.
    using CaptureDone = std::function<void(const Status& written)>;
    // The current frame into the PNG `file`, `factor` times the screen's size each way (each pixel
    // repeated; at most kMaxCaptureSide pixels a side, the factor lowered to fit).
    static void captureScreenshot(const std::string& file, int factor, CaptureDone done);
    static constexpr int kMaxCaptureSide = 16384;

    // For backends.
    struct Control {
        static void reset();
        static void setSize(int width, int height);
        using Resizer = std::function<void(int width, int height, bool fullscreen)>;
        static void setResizer(Resizer resizer);
        // How the window goes to fullscreen and back (empty: no window).
        static void setFullscreenSwitch(std::function<void(bool on)> fullscreenSwitch);
        // The window went to fullscreen or back by its own keys.
        static void fullscreenSwitchedByKey(bool on);
        using Capturer = std::function<Status(const std::string& file, int factor)>;
        // Makes the captures asked for since the last call, with `capture` (empty: there is no
        // screen to capture, and each one fails).
        static void takeCaptures(const Capturer& capture);
        // Whether a capture waits for the next frame drawn.
        static bool capturesAsked();
    };
};

} // namespace rr
