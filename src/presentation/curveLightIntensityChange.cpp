/*
 * Feeds a looping curve into the Light found on its own entity. start() looks the light up and
 * update() writes the intensity; without a light the parameter still advances, but nothing is
 * written.
 */
#include "presentation/curveLightIntensityChange.h"

#include "platform/core/log.h"
#include "presentation/CurveLoop.h"

using namespace rr;

void curveLightIntensityChange::describe(Describe<curveLightIntensityChange>& d) {
    d.field("curve", &curveLightIntensityChange::curve);
    d.field("speed", &curveLightIntensityChange::speed);
    d.field("thisLight", &curveLightIntensityChange::thisLight);
    d.field("incrementStep", &curveLightIntensityChange::incrementStep);
}
RR_REGISTER_COMPONENT(curveLightIntensityChange)

void curveLightIntensityChange::validate(std::vector<std::string>& problems) const {
    CurveLoop::requireCurve(curve, problems);
    if (!entity().getComponent<Light>()) problems.push_back("needs a Light on its own entity");
}

void curveLightIntensityChange::start() {
    // Replaces whatever the described field held, so the light driven is the one on this entity.
    thisLight = entity().getComponent<Light>();
    if (!thisLight) logLine("curveLightIntensityChange on " + entity().path() + " has no Light to drive");
}

void curveLightIntensityChange::update() {
    // Reading before stepping means the first update shows the curve at the starting parameter, 0
    // by default.
    float intensity = CurveLoop::evaluateThenStep(curve, incrementStep, speed);
    if (Light* light = thisLight.get()) light->intensity = intensity;
}
