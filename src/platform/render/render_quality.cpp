/*
 * Keeps two process-wide drawing switches, edge smoothing and blob shadows, which start on, hold
 * whatever was last set, and both return to on at reset.
 */
#include "platform/render/render_quality.h"

namespace rr {
namespace {
bool gEdgeSmoothing = true;
bool gBlobShadows = true;
} // namespace

void RenderQuality::setEdgeSmoothing(bool on) {
    gEdgeSmoothing = on;
}
bool RenderQuality::edgeSmoothing() {
    return gEdgeSmoothing;
}
void RenderQuality::setBlobShadows(bool on) {
    gBlobShadows = on;
}
bool RenderQuality::blobShadows() {
    return gBlobShadows;
}
void RenderQuality::reset() {
    gEdgeSmoothing = gBlobShadows = true;
}

} // namespace rr
