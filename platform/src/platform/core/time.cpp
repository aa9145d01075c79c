/*
 * Keeps the clock in one State belonging to the current engine, which the getters read and Control
 * advances. A normal frame moves scaled and unscaled time, while a suspended frame moves only
 * unscaled time and the frame count. Between beginFixedStep and endFixedStep, deltaTime gives the
 * fixed step instead.
 */
#include "platform/core/time.h"

#include "platform/core/engine.h"

namespace rr {
namespace {
struct State {
    float delta = 0, unscaledDelta = 0, scale = 1;
    double time = 0, unscaledTime = 0, levelStart = 0;
    int64_t frames = 0;
    bool fixed = false;
};
State& s() {
    return Engine::current().part<State>();
}
} // namespace

float Time::deltaTime() {
    return s().fixed ? fixedDeltaTime : s().delta;
}
float Time::unscaledDeltaTime() {
    return s().unscaledDelta;
}
double Time::time() {
    return s().time;
}
double Time::unscaledTime() {
    return s().unscaledTime;
}
float Time::timeSinceLevelLoad() {
    return static_cast<float>(s().time - s().levelStart);
}
float Time::timeScale() {
    return s().scale;
}
void Time::setTimeScale(float scale) {
    // Negative values and NaN both fail the comparison and become 0, so scaled time never runs
    // backwards through the scale.
    s().scale = scale > 0 ? scale : 0;
}
int64_t Time::frameCount() {
    return s().frames;
}
bool Time::inFixedStep() {
    return s().fixed;
}

void Time::Control::reset() {
    s() = State{};
}
void Time::Control::beginFrame(float unscaledDelta) {
    auto& st = s();
    st.unscaledDelta = unscaledDelta;
    // With a scale of 0.5, a frame of 0.02 seconds adds 0.01 to time and 0.02 to unscaledTime.
    st.delta = unscaledDelta * st.scale;
    st.time += st.delta;
    st.unscaledTime += unscaledDelta;
    ++st.frames;
}
void Time::Control::beginSuspendedFrame(float unscaledDelta) {
    auto& st = s();
    st.unscaledDelta = unscaledDelta;
    st.delta = 0;
    st.unscaledTime += unscaledDelta;
    ++st.frames;
}
void Time::Control::beginFixedStep() {
    s().fixed = true;
}
void Time::Control::endFixedStep() {
    s().fixed = false;
}
void Time::Control::levelLoaded() {
    s().levelStart = s().time;
}

} // namespace rr
