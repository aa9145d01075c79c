#pragma once
// TrailRenderer: a ribbon left behind a moving entity (skid marks). While enabled it records the
// entity's world position every frame (points at least kMinSpacing apart); each point fades out
// over "time" seconds of game time (and the whole ribbon by "alpha"). Disabling stops new points; the ones
// left fade out as before, and enabling again starts a separate piece of ribbon. Drawn flat, "width" wide, in
// "color".
#include <vector>

#include "platform/render/bounds.h"
#include "platform/render/live_list.h"
#include "platform/scene/describe.h"

namespace rr {

struct TrailPoint {
    Vec3 position;
    double time = 0;          // game time it was recorded
    bool startsPiece = false; // not joined to the point before it
};

class TrailRenderer : public ComponentOf<TrailRenderer> {
    RR_COMPONENT(TrailRenderer)
  public:
    static constexpr float kMinSpacing = 0.1f;
    // A longer jump between frames (a teleport) starts a new piece instead of a streak.
    static constexpr float kMaxJoin = 10.0f;

    float time = 1.5f; // seconds a point of the trail lasts
    float width = 0.25f;
    Vec3 color{0.08f, 0.08f, 0.08f};
    float alpha = 1; // the whole ribbon's opacity, on top of each point's own fade

    // The recorded points, oldest first; some may have faded (see fade()).
    const std::vector<TrailPoint>& points() const { return points_.value; }
    // How many points have not faded out by game time `now`.
    int livePointCount(double now) const;
    // 1 for a point recorded now, falling to 0 at `time` seconds old.
    float fade(const TrailPoint& p, double now) const;
    // Around the live points; empty when there are none.
    Bounds worldBounds(double now) const;

    bool seenByCamera() const { return seen_.value; }
    void setSeenByCamera(bool seen) { seen_.value = seen; }

    // The scene's trails whose entity is live, enabled or not: a disabled trail still shows its
    // fading points.
    static const std::vector<TrailRenderer*>& allTrails(const Scene& scene) {
        return LiveList<TrailRenderer>::in(scene);
    }

    void onEnable() override;
    void onDisable() override;
    void lateUpdate() override;
    ~TrailRenderer() override { LiveList<TrailRenderer>::leave(slot_); }

  private:
    void record(bool startPiece);
    void prune(double now);
    ListSlot slot_;
    Fresh<std::vector<TrailPoint>> points_;
    Fresh<bool> seen_;
};

} // namespace rr
