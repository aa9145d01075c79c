/*
 * Describes a scene's look (ambient light, fog, sky, moon, backdrop scale) as a component with
 * named fields, and finds the one that applies to a scene. of() gives null where the scene has
 * none, and defaults() offers a shared object with the initial values for that case.
 */
#include "platform/render/render_settings.h"

namespace rr {

void RenderSettings::describe(Describe<RenderSettings>& d) {
    d.field("ambientColor", &RenderSettings::ambientColor);
    d.field("fog", &RenderSettings::fog);
    d.field("fogColor", &RenderSettings::fogColor);
    d.field("fogStart", &RenderSettings::fogStart);
    d.field("fogEnd", &RenderSettings::fogEnd);
    d.field("skyTop", &RenderSettings::skyTop);
    d.field("skyHorizon", &RenderSettings::skyHorizon);
    d.field("groundColor", &RenderSettings::groundColor);
    d.field("night", &RenderSettings::night);
    d.field("moonDirection", &RenderSettings::moonDirection);
    d.field("moonSize", &RenderSettings::moonSize);
    d.field("moonColor", &RenderSettings::moonColor);
    d.field("stars", &RenderSettings::stars);
    d.field("backdropScale", &RenderSettings::backdropScale);
}
RR_REGISTER_COMPONENT(RenderSettings)

void RenderSettings::validate(std::vector<std::string>& problems) const {
    // Written as a negated range so that NaN, which fails both comparisons, is reported too.
    if (!(backdropScale >= kMinBackdropScale && backdropScale <= 1))
        problems.push_back("backdropScale must be 0.25 to 1");
}

const RenderSettings* RenderSettings::of(const Scene& scene) {
    // With several in a scene, the first in the live list is used and the others have no say.
    const std::vector<RenderSettings*>& settings = LiveList<RenderSettings>::in(scene);
    return settings.empty() ? nullptr : settings.front();
}

const RenderSettings& RenderSettings::defaults() {
    // Never destroyed: a component outliving the handle table at exit would touch it.
    static const RenderSettings* d = new RenderSettings();
    return *d;
}

} // namespace rr
