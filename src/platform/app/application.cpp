#include "platform/app/application.h"

namespace rr {
namespace {
bool gQuit = false;
bool gDev = false;
bool gAutopilot = false;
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
Notification<>& Application::focusLost() {
    static Notification<> n;
    return n;
}
void Application::notifyFocusLost() {
    focusLost().raise();
}
void Application::Control::reset() {
    gQuit = false;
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

} // namespace rr
