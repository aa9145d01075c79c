/*
 * Keeps the frame cap and display wait in one record of the current engine; a command-line rate
 * overrides both while it is set, leaving the chosen values in place.
 */
#include "platform/app/frame_pacing.h"

#include "platform/core/engine.h"

namespace rr {
namespace {

struct Pacing {
    int cap = 60;
    bool vsync = true;
    std::optional<int> commandLine;
};

Pacing& pacing() {
    return Engine::current().part<Pacing>();
}

} // namespace

void FramePacing::choose(int cap, bool vsync) {
    pacing().cap = cap > 0 ? cap : 0;
    pacing().vsync = vsync;
}

int FramePacing::cap() {
    const Pacing& p = pacing();
    if (p.commandLine) return *p.commandLine > 0 ? *p.commandLine : 0;
    return p.cap;
}

bool FramePacing::vsync() {
    const Pacing& p = pacing();
    if (p.commandLine) return *p.commandLine > 0;
    return p.vsync;
}

// Seconds between frames: a cap of 50 gives 0.02, and no cap gives 0, which also avoids dividing
// by zero.
double FramePacing::interval() {
    int c = cap();
    return c > 0 ? 1.0 / c : 0.0;
}

void FramePacing::Control::reset() {
    pacing() = Pacing{};
}

void FramePacing::Control::setCommandLine(std::optional<int> fps) {
    pacing().commandLine = fps;
}

} // namespace rr
