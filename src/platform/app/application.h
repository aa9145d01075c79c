#pragma once
// Application services the game's components may ask for.
#include <string>

#include "platform/core/notification.h"

namespace rr {

class Application {
  public:
    enum class Platform { Android, IPhone, Other };
    // Ends the app after the current frame.
    static void quit();
    static bool quitRequested();
    // Developer mode (--dev): the debugging keys work only here.
    static bool isDevMode();
    // --autopilot: a built-in driver plays (demo, soak and benchmark runs).
    static bool isAutopilot();
    static Platform platform();
    // Raised when the window loses focus or the app goes to the background (the HUD pauses).
    static Notification<>& focusLost();
    // For backends: tells every subscriber of focusLost.
    static void notifyFocusLost();

    struct Control {
        static void reset();
        static void setDevMode(bool dev);
        static void setAutopilot(bool on);
    };
};

} // namespace rr
