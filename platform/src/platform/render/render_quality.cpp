/*
 * Two rendering switches, both on until changed, held as a part of the current engine rather than
 * in a global; each accessor looks them up anew, so it acts on whichever engine is current.
 */
#include "platform/render/render_quality.h"

#include "platform/core/engine.h"

namespace rr {
namespace {
struct Quality {
    bool edgeSmoothing = true;
    bool blobShadows = true;
};
Quality& quality() {
    return Engine::current().part<Quality>();
}
} // namespace

void RenderQuality::setEdgeSmoothing(bool on) {
    quality().edgeSmoothing = on;
}
bool RenderQuality::edgeSmoothing() {
    return quality().edgeSmoothing;
}
void RenderQuality::setBlobShadows(bool on) {
    quality().blobShadows = on;
}
bool RenderQuality::blobShadows() {
    return quality().blobShadows;
}
void RenderQuality::reset() {
    quality().edgeSmoothing = quality().blobShadows = true;
}

} // namespace rr
