/*
 * Runs the end of a mark's life as one timed sequence, begun in start. The parent is checked once
 * a second, so persistTime can begin up to about a second after detaching.
 */
#include "gameplay/SkidTrail.h"

#include "platform/core/entity.h"
#include "platform/core/scene.h"
#include "platform/core/time.h"
#include "platform/render/trail_renderer.h"

using namespace rr;

void SkidTrail::describe(Describe<SkidTrail>& d) {
    d.field("persistTime", &SkidTrail::persistTime);
    d.field("fadeDuration", &SkidTrail::fadeDuration);
    d.field("startAlpha", &SkidTrail::startAlpha);
}
RR_REGISTER_COMPONENT(SkidTrail)

void SkidTrail::start() {
    startSequence(fade());
}

TimedSequence SkidTrail::fade() {
    // Still on its vehicle: look again in a second.
    do
        co_await WaitSeconds{1.0f};
    while (entity().parent());
    Ref<TrailRenderer> look = entity().getComponent<TrailRenderer>();
    float alpha = look ? look->alpha : 1.0f;
    co_await WaitSeconds{persistTime};
    double t0 = Time::time();
    // The fade scales the alpha found on the renderer: from 1 over 3 seconds, it is 0.5 after 1.5.
    // A fadeDuration of 0 skips the loop, and with it the division.
    while (Time::time() < t0 + fadeDuration) {
        float p = clamp01(static_cast<float>((Time::time() - t0) / fadeDuration));
        if (TrailRenderer* r = look.get()) r->alpha = alpha * (1 - p);
        co_await NextFrame{};
    }
    scene().destroy(&entity());
}
