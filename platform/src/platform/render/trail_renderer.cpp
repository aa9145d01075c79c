/*
 * Records where an entity has been as a list of timed points that fade with age. Each late update
 * first drops faded points from the front, then adds the current position if it has moved far
 * enough. A point marked startsPiece is not joined to the one before it.
 */
#include "platform/render/trail_renderer.h"

#include "platform/core/time.h"
#include "platform/render/render_math.h"

namespace rr {

void TrailRenderer::describe(Describe<TrailRenderer>& d) {
    d.field("time", &TrailRenderer::time);
    d.field("width", &TrailRenderer::width);
    d.field("color", &TrailRenderer::color);
    d.field("alpha", &TrailRenderer::alpha);
}
RR_REGISTER_COMPONENT(TrailRenderer)

void TrailRenderer::onEnable() {
    LiveList<TrailRenderer>::of(scene()).add(this, slot_);
    prune(Time::time());
    // Starts a new piece, so no segment spans the way covered while switched off.
    record(true);
}

void TrailRenderer::onDisable() {
    seen_.value = false;
}

void TrailRenderer::lateUpdate() {
    prune(Time::time());
    record(false);
}

void TrailRenderer::record(bool startPiece) {
    auto& pts = points_.value;
    Vec3 here = worldPose(entity()).position;
    if (!pts.empty() && !startPiece) {
        float d = distance(pts.back().position, here);
        // Too close to the last point: an entity standing still adds none.
        if (d < kMinSpacing) return;
        // A jump this long is taken as a break in the trail rather than drawn as one long segment.
        if (d > kMaxJoin) startPiece = true;
    }
    pts.push_back({here, Time::time(), startPiece || pts.empty()});
}

void TrailRenderer::prune(double now) {
    auto& pts = points_.value;
    size_t dead = 0;
    // Points are in order of time, so the search can stop at the first one still visible.
    while (dead < pts.size() && fade(pts[dead], now) <= 0)
        ++dead;
    if (dead == 0) return;
    pts.erase(pts.begin(), pts.begin() + static_cast<std::ptrdiff_t>(dead));
    // The point it was joined to is gone.
    if (!pts.empty()) pts.front().startsPiece = true;
}

float TrailRenderer::fade(const TrailPoint& p, double now) const {
    // Also avoids dividing by zero below. With time = 2, a point 0.5 old gives 1 - 0.25 = 0.75.
    if (time <= 0) return 0;
    return clamp01(1.0f - static_cast<float>(now - p.time) / time);
}

int TrailRenderer::livePointCount(double now) const {
    int n = 0;
    // Tests each point, as some may have faded since the last prune.
    for (const TrailPoint& p : points_.value)
        if (fade(p, now) > 0) ++n;
    return n;
}

Bounds TrailRenderer::worldBounds(double now) const {
    Bounds b = Bounds::empty();
    for (const TrailPoint& p : points_.value)
        if (fade(p, now) > 0) b.encapsulate(p.position);
    // Points mark the middle of the trail, so half the width is added. With no visible point the
    // box stays empty.
    if (!b.isEmpty()) b.expand(width * 0.5f);
    return b;
}

} // namespace rr
