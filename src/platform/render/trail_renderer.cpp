/*
 * Lists the trail's editable fields under their text names and registers the component type.
 */
#include "platform/render/trail_renderer.h"

namespace rr {

void TrailRenderer::describe(Describe<TrailRenderer>& d) {
    d.field("time", &TrailRenderer::time);
    d.field("width", &TrailRenderer::width);
    d.field("color", &TrailRenderer::color);
}
RR_REGISTER_COMPONENT(TrailRenderer)

} // namespace rr
