/*
 * Keeps the app-wide switches of a run in one Flags record that belongs to the current Engine.
 * Control's setters and requests such as quit write that record, and the queries read it back, so
 * a request takes effect when other code asks for it. Opening an address goes further: it is
 * checked, handed to the installed opener, and a failure reaches both the log and the player.
 */
#include "platform/app/application.h"

#include "platform/core/engine.h"
#include "platform/core/log.h"
#include "platform/core/web_address.h"
#include "platform/ui/notice.h"

namespace rr {
namespace {
struct Flags {
    bool quit = false;
    bool dev = false;
    bool autopilot = false;
    bool awake = false;
    Application::UrlOpener opener;
    std::string dataFolder;
};
Flags& flags() {
    return Engine::current().part<Flags>();
}
} // namespace

void Application::quit() {
    flags().quit = true;
}
bool Application::quitRequested() {
    return flags().quit;
}
bool Application::isDevMode() {
    return flags().dev;
}
Application::Platform Application::platform() {
    return Platform::Other;
}
const std::string& Application::dataFolder() {
    return flags().dataFolder;
}
void Application::Control::setDataFolder(std::string folder) {
    flags().dataFolder = std::move(folder);
}
const std::string& Application::packageIdentifier() {
    static const std::string id = "com.roadrotgames.roadrot";
    return id;
}

bool Application::openUrl(const std::string& address) {
    if (Status allowed = checkWebAddress(address); !allowed) {
        // Cut to 200 bytes because a refused address can be of any length: one of 5000 bytes puts
        // its first 200 in the log.
        logLine("Not opening \"" + address.substr(0, 200) + "\": " + allowed.error());
        return false;
    }
    if (!flags().opener) {
        logLine("Would open " + address + " (no window, so no browser)");
        // Without an opener this counts as success, so the caller goes on as it would after a
        // browser opened.
        return true;
    }
    if (Status opened = flags().opener(address); !opened) {
        Control::reportUnopened(address, opened.error());
        return false;
    }
    logLine("Opened " + address);
    return true;
}

void Application::Control::reportUnopened(const std::string& address, const std::string& why) {
    logLine("Could not open " + address + ": " + why);
    Notice::show("No browser opened it; you can read it at " + address);
}

void Application::keepScreenAwake() {
    flags().awake = true;
}
bool Application::screenKeptAwake() {
    return flags().awake;
}

Notification<>& Application::focusLost() {
    return Engine::current().part<Notification<>>();
}
void Application::notifyFocusLost() {
    focusLost().raise();
}
// Clears the quit and awake requests alone; dev mode, autopilot, the opener and the data folder
// stay as they were set.
void Application::Control::reset() {
    flags().quit = false;
    flags().awake = false;
}
void Application::Control::setDevMode(bool dev) {
    flags().dev = dev;
}
bool Application::isAutopilot() {
    return flags().autopilot;
}
void Application::Control::setAutopilot(bool on) {
    flags().autopilot = on;
}
void Application::Control::setUrlOpener(UrlOpener opener) {
    flags().opener = std::move(opener);
}

} // namespace rr
