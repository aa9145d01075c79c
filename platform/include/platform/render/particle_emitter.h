#pragma once
// ParticleEmitter: sprays camera-facing sprites from its entity along its forward. While "emit" is
// on it emits "rate" particles a second; "burst" more come out at once each time it is enabled
// (explosions, blood) and each time setEmit switches it on (muzzle flashes). Each particle lives "lifetime"
// seconds of game time, so a paused game freezes them and headless runs simulate them exactly as windowed
// ones do.
#include <vector>

#include "platform/core/random.h"
#include "platform/render/bounds.h"
#include "platform/render/live_list.h"
#include "platform/scene/describe.h"

namespace rr {

struct Particle {
    Vec3 position; // world space, or the entity's space when the emitter is not worldSpace
    Vec3 velocity;
    float age = 0;
};

class ParticleEmitter : public ComponentOf<ParticleEmitter> {
    RR_COMPONENT(ParticleEmitter)
  public:
    // More than this many at once and the oldest still live on, but no new ones appear.
    static constexpr int kMaxParticles = 2000;

    bool emit = true;
    float rate = 30; // particles a second while emitting
    int32_t burst = 0;
    // Whether enabling it puts out its burst (an explosion as it is cloned); a muzzle flash bursts
    // only when it is lit, not when its vehicle appears.
    bool burstOnEnable = true;
    float lifetime = 0.6f;
    float speed = 4;
    float spread = 20; // half-angle of the cone around forward, degrees (180: every way)
    float size = 0.2f;
    float sizeEnd = 0.05f;
    Vec3 colorStart{1.0f, 0.85f, 0.4f};
    Vec3 colorEnd{0.5f, 0.12f, 0.04f};
    float gravity = 0; // units/s² downwards
    bool worldSpace = true;
    bool additive = false; // glow (flames, sparks) instead of covering (smoke, blood)

    // Switched on, it also puts out its burst at once, so a flash shows in the frame it is lit.
    void setEmit(bool on) {
        if (on && !emit && burst > 0) emitNow(burst);
        emit = on;
    }
    bool emitting() const { return emit; }
    // Emits `count` particles at once.
    void emitNow(int count);

    const std::vector<Particle>& particles() const { return particles_.value; }
    int particleCount() const { return static_cast<int>(particles_.value.size()); }
    // A particle's position in the world.
    Vec3 worldPosition(const Particle& p) const;
    // Around every live particle (their size included); the entity's position when there are none.
    Bounds worldBounds() const;

    bool seenByCamera() const { return seen_.value; }
    void setSeenByCamera(bool seen) { seen_.value = seen; }

    // The scene's enabled emitters.
    static const std::vector<ParticleEmitter*>& enabledEmitters(const Scene& scene) {
        return LiveList<ParticleEmitter>::in(scene);
    }
    static uint64_t enabledEmittersVersion(const Scene& scene) {
        return LiveList<ParticleEmitter>::versionIn(scene);
    }

    void onEnable() override;
    void onDisable() override;
    void update() override;
    ~ParticleEmitter() override { LiveList<ParticleEmitter>::leave(slot_); }

  private:
    ListSlot slot_;
    Fresh<std::vector<Particle>> particles_;
    Fresh<float> pending_; // fractions of a particle owed by the rate
    Fresh<bool> seen_;
};

} // namespace rr
