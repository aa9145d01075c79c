/*
 * Registers the blob shadow's settings and lets RenderQuality switch off all blob shadows at once.
 */
#include "platform/render/blob_shadow.h"

#include "platform/render/render_quality.h"

namespace rr {

void BlobShadow::describe(Describe<BlobShadow>& d) {
    d.field("radius", &BlobShadow::radius);
    d.field("strength", &BlobShadow::strength);
    d.field("length", &BlobShadow::length);
    d.field("groundY", &BlobShadow::groundY);
}
RR_REGISTER_COMPONENT(BlobShadow)

const std::vector<BlobShadow*>& BlobShadow::drawnShadows(const Scene& scene) {
    // Static because the function returns a reference, which must outlive the call.
    static const std::vector<BlobShadow*> none;
    return RenderQuality::blobShadows() ? enabledShadows(scene) : none;
}

} // namespace rr
