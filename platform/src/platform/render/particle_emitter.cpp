/*
 * Simulates the particles of one emitter on the CPU. Births come from bursts and from a steady
 * rate, and both go through emitNow(), which enforces the particle cap. Each update ages and moves
 * the living, removes the expired and only then adds new ones, so the freed room can be used at
 * once. Positions are kept in world or entity space according to worldSpace, and worldPosition()
 * and worldBounds() convert them when needed.
 */
#include "platform/render/particle_emitter.h"

#include <algorithm>
#include <cmath>

#include "platform/core/time.h"
#include "platform/render/render_math.h"

namespace rr {

void ParticleEmitter::describe(Describe<ParticleEmitter>& d) {
    d.field("emit", &ParticleEmitter::emit);
    d.field("rate", &ParticleEmitter::rate);
    d.field("burst", &ParticleEmitter::burst);
    d.field("burstOnEnable", &ParticleEmitter::burstOnEnable);
    d.field("lifetime", &ParticleEmitter::lifetime);
    d.field("speed", &ParticleEmitter::speed);
    d.field("spread", &ParticleEmitter::spread);
    d.field("size", &ParticleEmitter::size);
    d.field("sizeEnd", &ParticleEmitter::sizeEnd);
    d.field("colorStart", &ParticleEmitter::colorStart);
    d.field("colorEnd", &ParticleEmitter::colorEnd);
    d.field("gravity", &ParticleEmitter::gravity);
    d.field("worldSpace", &ParticleEmitter::worldSpace);
    d.field("additive", &ParticleEmitter::additive);
}
RR_REGISTER_COMPONENT(ParticleEmitter)

void ParticleEmitter::onEnable() {
    LiveList<ParticleEmitter>::of(scene()).add(this, slot_);
    if (burst > 0 && burstOnEnable) emitNow(burst);
}

void ParticleEmitter::onDisable() {
    LiveList<ParticleEmitter>::leave(slot_);
    seen_.value = false;
}

void ParticleEmitter::emitNow(int count) {
    auto& ps = particles_.value;
    // Trims the request to the room left: with 10 places free, a burst of 50 yields 10. At the cap
    // this gives zero or less and nothing is born.
    count = std::min(count, kMaxParticles - static_cast<int>(ps.size()));
    if (count <= 0) return;
    WorldPose pose = worldPose(entity());
    float cosSpread = std::cos(clamp(spread, 0.0f, 180.0f) * kDegToRad);
    Random& rnd = Random::global();
    for (int i = 0; i < count; ++i) {
        // Uniform over the spherical cap around +z, then turned to the entity's forward.
        float z = lerp(1.0f, cosSpread, rnd.value());
        float phi = 2.0f * kPi * rnd.value();
        // Rounding could put z just above 1, and the square root of a negative number would be
        // NaN.
        float r = std::sqrt(std::max(0.0f, 1.0f - z * z));
        Vec3 dir{r * std::cos(phi), r * std::sin(phi), z};
        Particle p;
        if (worldSpace) {
            p.position = pose.position;
            p.velocity = pose.rotation * dir * speed;
        } else {
            p.velocity = dir * speed;
        }
        ps.push_back(p);
    }
}

void ParticleEmitter::update() {
    float dt = Time::deltaTime();
    if (dt <= 0) return;
    auto& ps = particles_.value;
    Vec3 fall{0, -gravity * dt, 0};
    // Local velocities turn with the entity, so world down is turned back into its frame;
    // otherwise a tilted emitter's particles would fall sideways.
    if (!worldSpace) fall = entity().rotation().conjugate() * fall;
    for (Particle& p : ps) {
        p.age += dt;
        p.velocity += fall;
        p.position += p.velocity * dt;
    }
    float life = lifetime;
    std::erase_if(ps, [life](const Particle& p) { return p.age >= life; });
    if (emit && rate > 0) {
        pending_.value += rate * dt;
        int n = static_cast<int>(pending_.value);
        // The fraction carries over: a rate of 20 at 60 frames a second adds a third of a particle
        // a frame, so about one is born every third frame. Whole births refused by the cap are not
        // carried.
        pending_.value -= static_cast<float>(n);
        emitNow(n);
    } else {
        // Drops the leftover fraction, so emission starts from zero when it is switched on again.
        pending_.value = 0;
    }
}

Vec3 ParticleEmitter::worldPosition(const Particle& p) const {
    if (worldSpace) return p.position;
    WorldPose pose = worldPose(entity());
    return pose.position + pose.rotation * p.position;
}

Bounds ParticleEmitter::worldBounds() const {
    const auto& ps = particles_.value;
    WorldPose pose = worldPose(entity());
    if (ps.empty()) return {pose.position, pose.position};
    Bounds b = Bounds::empty();
    for (const Particle& p : ps)
        b.encapsulate(worldSpace ? p.position : pose.position + pose.rotation * p.position);
    // Positions are centres, so the box grows by half the larger size: 0.2 growing to 0.6 adds
    // 0.3.
    b.expand(std::max(size, sizeEnd) * 0.5f);
    return b;
}

} // namespace rr
