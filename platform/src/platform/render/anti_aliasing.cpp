/*
 * A component without settings that asks for smoothing while it is enabled and RenderQuality
 * allows it.
 */
#include "platform/render/anti_aliasing.h"

#include "platform/render/render_quality.h"

namespace rr {

void AntiAliasing::describe(Describe<AntiAliasing>&) {}
RR_REGISTER_COMPONENT(AntiAliasing)

bool AntiAliasing::smooths() const {
    return isActiveAndEnabled() && RenderQuality::edgeSmoothing();
}

} // namespace rr
