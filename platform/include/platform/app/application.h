#pragma once
// Application services the game's components may ask for.
#include <functional>
#include <string>

#include "platform/core/notification.h"
#include "platform/core/result.h"

namespace rr {

class Application {
  public:
    enum class Platform { Android, IPhone, Other };
    // Ends the app after the current frame: a normal end (exit status 0, the dump written).
    static void quit();
    static bool quitRequested();
    // Developer mode (--dev): the debugging keys work only here.
    static bool isDevMode();
    // --autopilot: a built-in driver plays (demo, soak and benchmark runs).
    static bool isAutopilot();
    static Platform platform();
    // The app's own package identifier, as the stores know it ("id" of its store page).
    static const std::string& packageIdentifier();
    // The folder the player's data lives in (--data-dir, else the user's data folder); empty when
    // the run has none (tests), for the current folder.
    static const std::string& dataFolder();

    // Opens a web address in the system's browser (a store address in the store app, on a phone).
    // Only http and https addresses are opened; anything else is refused with one log line. A run
    // without a window opens nothing and logs the address it would have opened. False when the
    // address was refused or could not be handed to the system; the game goes on either way.
    static bool openUrl(const std::string& address);

    // Keeps the screen from dimming or sleeping for the rest of the app run (a game driven by tilt
    // gets no touches for minutes).
    static void keepScreenAwake();
    static bool screenKeptAwake();

    // Raised when the window loses focus or the app goes to the background (the HUD pauses).
    static Notification<>& focusLost();
    // For backends: tells every subscriber of focusLost.
    static void notifyFocusLost();

    // Hands an address to the system; fails with the reason when it could not.
    using UrlOpener = std::function<Status(const std::string& address)>;

    struct Control {
        static void reset();
        static void setDevMode(bool dev);
        static void setAutopilot(bool on);
        // The backend's way of opening addresses; empty (headless, tests): nothing is opened.
        static void setUrlOpener(UrlOpener opener);
        // An address that the system could not open after all: one log line, and the player is
        // told on screen where to find it.
        static void reportUnopened(const std::string& address, const std::string& why);
        static void setDataFolder(std::string folder);
    };
};

} // namespace rr
