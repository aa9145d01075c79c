/*
 * Holds the window's size and fullscreen state and passes requests on to handlers installed
 * through Screen::Control. A resolution request goes to the resizer without touching the stored
 * size, which changes through setSize and reset. Screenshots are queued with their callbacks and
 * wait until takeCaptures is handed something that can capture.
 */
#include "platform/render/screen.h"

#include <algorithm>
#include <vector>

namespace rr {
namespace {

struct Pending {
    std::string file;
    int factor = 1;
    Screen::CaptureDone done;
};

int gWidth = 0, gHeight = 0;
Screen::Control::Resizer gResizer;
std::function<void(bool)> gFullscreenSwitch;
bool gFullscreen = false;
std::vector<Pending> gPending;

} // namespace

int Screen::width() {
    return gWidth;
}
int Screen::height() {
    return gHeight;
}

void Screen::setResolution(int width, int height, bool fullscreen) {
    // Dropped when no resizer is installed or either side is zero or negative.
    if (gResizer && width > 0 && height > 0) gResizer(width, height, fullscreen);
}

void Screen::setFullscreen(bool on) {
    gFullscreen = on;
    if (gFullscreenSwitch) gFullscreenSwitch(on);
}

bool Screen::fullscreen() {
    return gFullscreen;
}

Notification<bool>& Screen::fullscreenSwitched() {
    static Notification<bool> n;
    return n;
}

void Screen::Control::setFullscreenSwitch(std::function<void(bool on)> fullscreenSwitch) {
    gFullscreenSwitch = std::move(fullscreenSwitch);
}

void Screen::Control::fullscreenSwitchedByKey(bool on) {
    gFullscreen = on;
    // Listeners hear of switches made by key only; setFullscreen raises nothing.
    fullscreenSwitched().raise(on);
}

void Screen::captureScreenshot(const std::string& file, int factor, CaptureDone done) {
    int side = std::max({gWidth, gHeight, 1});
    // The enlarged longer side must fit kMaxCaptureSide; a side above half that limit gives factor
    // 1. The 1 in `side` prevents dividing by zero before a size is set.
    factor = std::clamp(factor, 1, std::max(1, kMaxCaptureSide / side));
    gPending.push_back({file, factor, std::move(done)});
}

void Screen::Control::reset() {
    gWidth = gHeight = 0;
    gResizer = {};
    gFullscreenSwitch = {};
    gPending.clear();
}

void Screen::Control::setSize(int width, int height) {
    gWidth = width;
    gHeight = height;
}

void Screen::Control::setResizer(Resizer resizer) {
    gResizer = std::move(resizer);
}

void Screen::Control::takeCaptures(const Capturer& capture) {
    // A `done` may ask for another capture: that one waits for the next frame.
    std::vector<Pending> now;
    now.swap(gPending);
    for (Pending& p : now) {
        std::string error;
        bool written = capture ? capture(p.file, p.factor, error) : false;
        // Without a capturer each request still completes, with false and this reason.
        if (!capture) error = "there is no screen to capture in a run without a window";
        if (p.done) p.done(written, error);
    }
}

} // namespace rr
