/*
 * Keeps the application's process-wide state in file-level variables that the Control setters
 * write and the accessors read. Quitting is only a flag: the headless loop looks at it after each
 * frame, so the current frame still finishes.
 */
#include "platform/app/application.h"

#include "platform/core/log.h"
#include "platform/core/web_address.h"

namespace rr {
namespace {
bool gQuit = false;
bool gDev = false;
bool gAutopilot = false;
bool gAwake = false;
Application::UrlOpener gOpener;
std::string gDataFolder;
} // namespace

void Application::quit() {
    gQuit = true;
}
bool Application::quitRequested() {
    return gQuit;
}
bool Application::isDevMode() {
    return gDev;
}
Application::Platform Application::platform() {
    return Platform::Other;
}
const std::string& Application::dataFolder() {
    return gDataFolder;
}
void Application::Control::setDataFolder(std::string folder) {
    gDataFolder = std::move(folder);
}
const std::string& Application::packageIdentifier() {
    static const std::string id = "com.roadrotgames.roadrot";
    return id;
}

// The address is checked before the opener sees it. With no opener set, the call only logs and
// still returns true.
bool Application::openUrl(const std::string& address) {
    if (std::string why = webAddressProblem(address); !why.empty()) {
        // Cut to 200 characters so that a huge address cannot flood the log.
        logLine("Not opening \"" + address.substr(0, 200) + "\": " + why);
        return false;
    }
    if (!gOpener) {
        logLine("Would open " + address + " (no window, so no browser)");
        return true;
    }
    std::string why;
    if (!gOpener(address, why)) {
        logLine("Could not open " + address + ": " + why);
        return false;
    }
    logLine("Opened " + address);
    return true;
}

void Application::keepScreenAwake() {
    gAwake = true;
}
bool Application::screenKeptAwake() {
    return gAwake;
}

Notification<>& Application::focusLost() {
    // Built on first use, so it is ready for listeners whatever the order of static
    // initialisation.
    static Notification<> n;
    return n;
}
void Application::notifyFocusLost() {
    focusLost().raise();
}
// Clears the quit and awake flags only; developer mode, autopilot, data folder and opener keep
// their values.
void Application::Control::reset() {
    gQuit = false;
    gAwake = false;
}
void Application::Control::setDevMode(bool dev) {
    gDev = dev;
}
bool Application::isAutopilot() {
    return gAutopilot;
}
void Application::Control::setAutopilot(bool on) {
    gAutopilot = on;
}
void Application::Control::setUrlOpener(UrlOpener opener) {
    gOpener = std::move(opener);
}

} // namespace rr
