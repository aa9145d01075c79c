/*
 * Keeps the screen's size, fullscreen flag and waiting screenshots for the current engine, between
 * game code and the window backend. The backend reports sizes and installs callbacks through
 * Screen::Control; requests from the game go out through those callbacks. Screenshots are only
 * queued when asked for, and written when the backend calls takeCaptures().
 */
#include "platform/render/screen.h"

#include <algorithm>
#include <vector>

#include "platform/core/engine.h"

namespace rr {
namespace {

struct Pending {
    std::string file;
    int factor = 1;
    Screen::CaptureDone done;
};

struct State {
    int width = 0, height = 0;
    Screen::Control::Resizer resizer;
    std::function<void(bool)> fullscreenSwitch;
    bool fullscreen = false;
    std::vector<Pending> pending;
};
State& st() {
    return Engine::current().part<State>();
}

} // namespace

int Screen::width() {
    return st().width;
}
int Screen::height() {
    return st().height;
}

void Screen::setResolution(int width, int height, bool fullscreen) {
    // Without a resizer, as in a run without a window, or with a size that is not positive, the
    // request is dropped. The stored size changes only through setSize().
    if (st().resizer && width > 0 && height > 0) st().resizer(width, height, fullscreen);
}

void Screen::setFullscreen(bool on) {
    // Stored before the switch is called, so fullscreen() gives the new value inside it, and also
    // where no switch is installed.
    st().fullscreen = on;
    if (st().fullscreenSwitch) st().fullscreenSwitch(on);
}

bool Screen::fullscreen() {
    return st().fullscreen;
}

Notification<bool>& Screen::fullscreenSwitched() {
    return Engine::current().part<Notification<bool>>();
}

void Screen::Control::setFullscreenSwitch(std::function<void(bool on)> fullscreenSwitch) {
    st().fullscreenSwitch = std::move(fullscreenSwitch);
}

// The window has already changed here, so the flag is brought in line and listeners are told,
// without calling the switch again.
void Screen::Control::fullscreenSwitchedByKey(bool on) {
    st().fullscreen = on;
    fullscreenSwitched().raise(on);
}

void Screen::captureScreenshot(const std::string& file, int factor, CaptureDone done) {
    // The 1 keeps the division below from dividing by zero before a size is known.
    int side = std::max({st().width, st().height, 1});
    // Limits the enlarged picture's longer side: with a limit of 8000, a 1920 wide screen allows
    // at most 8000 / 1920 = 4. The inner max keeps the upper bound from falling below 1 on a
    // larger screen.
    factor = std::clamp(factor, 1, std::max(1, kMaxCaptureSide / side));
    st().pending.push_back({file, factor, std::move(done)});
}

void Screen::Control::reset() {
    st().width = st().height = 0;
    st().resizer = {};
    st().fullscreenSwitch = {};
    // Captures still waiting are dropped without their `done` being called.
    st().pending.clear();
}

void Screen::Control::setSize(int width, int height) {
    st().width = width;
    st().height = height;
}

void Screen::Control::setResizer(Resizer resizer) {
    st().resizer = std::move(resizer);
}

bool Screen::Control::capturesAsked() {
    return !st().pending.empty();
}

void Screen::Control::takeCaptures(const Capturer& capture) {
    // A `done` may ask for another capture: that one waits for the next frame.
    std::vector<Pending> now;
    now.swap(st().pending);
    for (Pending& p : now) {
        Status written = capture ? capture(p.file, p.factor)
                                 : fail("there is no screen to capture in a run without a window");
        if (p.done) p.done(written);
    }
}

} // namespace rr
