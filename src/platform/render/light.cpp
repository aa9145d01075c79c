#include "platform/render/light.h"

#include "platform/core/engine.h"

namespace rr {

void Light::describe(Describe<Light>& d) {
    // "type" is the component's own key in scene data, so the kind of light goes by another name.
    d.enumField("lightType", &Light::type, {"directional", "point"});
    d.field("color", &Light::color);
    d.field("intensity", &Light::intensity);
    d.field("range", &Light::range);
}
RR_REGISTER_COMPONENT(Light)

LiveList<Light>& Light::live() {
    return Engine::current().part<LiveList<Light>>();
}

} // namespace rr
