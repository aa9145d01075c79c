/*
 * Works out the colour from the scene clock alone on each update, so no timer accumulates error
 * and signals with equal spans and offsets agree. start() must look up the lamps before the first
 * show(), which then switches them only when the colour differs from the one in shown_.
 */
#include "presentation/TrafficSignal.h"

#include <cmath>

#include "platform/core/time.h"

using namespace rr;

void TrafficSignal::describe(Describe<TrafficSignal>& d) {
    d.field("greenTime", &TrafficSignal::greenTime);
    d.field("amberTime", &TrafficSignal::amberTime);
    d.field("redTime", &TrafficSignal::redTime);
    d.field("offset", &TrafficSignal::offset);
}
RR_REGISTER_COMPONENT(TrafficSignal)

namespace {
// The order must match the Colour enum, because show() compares a lamp's index with the colour's
// number.
constexpr const char* kLampNames[3] = {"Green", "Amber", "Red"};

bool goodSpan(float s) {
    return std::isfinite(s) && s > 0;
}
} // namespace

void TrafficSignal::validate(std::vector<std::string>& problems) const {
    if (!goodSpan(greenTime) || !goodSpan(amberTime) || !goodSpan(redTime))
        problems.push_back("greenTime, amberTime and redTime must be positive seconds");
    if (!std::isfinite(offset)) problems.push_back("offset must be a number of seconds");
    for (const char* name : kLampNames)
        if (!entity().findChild(name))
            problems.push_back(std::string("needs a child named \"") + name + "\"");
}

TrafficSignal::Colour TrafficSignal::colourAt(double t) const {
    // A span that is no span (bad scene data) leaves the light green rather than stalling the cycle.
    if (!goodSpan(greenTime) || !goodSpan(amberTime) || !goodSpan(redTime)) return Colour::Green;
    const double cycle = double(greenTime) + amberTime + redTime;
    // fmod keeps the sign of its first argument, so a negative offset can give a negative
    // remainder, which the next line wraps. With the default 15 s cycle, t = 0 and offset -3 give
    // -3, then 12, which is red.
    double at = std::fmod(t + (std::isfinite(offset) ? offset : 0.0), cycle);
    if (at < 0) at += cycle;
    // Each boundary belongs to the following colour: with the defaults, 7 is already amber and 9
    // already red.
    if (at < greenTime) return Colour::Green;
    if (at < double(greenTime) + amberTime) return Colour::Amber;
    return Colour::Red;
}

void TrafficSignal::show(Colour c) {
    // shown_ starts at -1, which matches no colour, so the first call sets all three lamps
    // whatever state the scene left them in.
    if (shown_ == int(c)) return;
    shown_ = int(c);
    for (int i = 0; i < 3; ++i)
        setActive(lamps_[i], i == int(c));
}

void TrafficSignal::start() {
    for (int i = 0; i < 3; ++i)
        lamps_[i] = entity().findChild(kLampNames[i]);
    show(colourAt(Time::timeSinceLevelLoad()));
}

void TrafficSignal::update() {
    show(colourAt(Time::timeSinceLevelLoad()));
}
