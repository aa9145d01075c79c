#pragma once
// BlobShadow: a soft dark disc lying flat at world height "groundY" straight below its entity, turned
// with the entity's heading. "length" stretches it along the entity's z (0 keeps it round).
#include "platform/render/live_list.h"
#include "platform/scene/describe.h"

namespace rr {

class BlobShadow : public ComponentOf<BlobShadow> {
    RR_COMPONENT(BlobShadow)
  public:
    // Where the road's surface is; castBlobShadow renderers put theirs there too.
    static constexpr float kDefaultGroundY = -0.45f;

    float radius = 1.2f;
    float strength = 0.5f; // darkness at the centre, 0..1
    float length = 0;
    float groundY = kDefaultGroundY;

    // The scene's enabled shadows.
    static const std::vector<BlobShadow*>& enabledShadows(const Scene& scene) {
        return LiveList<BlobShadow>::in(scene);
    }
    // The scene's shadows to draw: the enabled ones, or none while the quality setting turns them off.
    static const std::vector<BlobShadow*>& drawnShadows(const Scene& scene);

    void onEnable() override { LiveList<BlobShadow>::of(scene()).add(this, slot_); }
    void onDisable() override { LiveList<BlobShadow>::leave(slot_); }
    ~BlobShadow() override { LiveList<BlobShadow>::leave(slot_); }

  private:
    ListSlot slot_;
};

} // namespace rr
