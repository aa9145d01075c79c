/*
 * Chooses the enabled lights that shine by day or by night and turns a spot light's cone into
 * cosine factors. Both selections clear and refill a list the caller owns and cap its length.
 * Directional lights past the cap drop out in list order, local ones by distance to the eye.
 */
#include "platform/render/light.h"

#include <algorithm>
#include <cmath>

#include "platform/core/scene.h"

namespace rr {

void Light::describe(Describe<Light>& d) {
    // "type" is the component's own key in scene data, so the kind of light goes by another name.
    d.enumField("lightType", &Light::type, {"directional", "point", "spot"});
    d.field("color", &Light::color);
    d.field("intensity", &Light::intensity);
    d.field("range", &Light::range);
    d.field("spotAngle", &Light::spotAngle);
    d.field("nightOnly", &Light::nightOnly);
}
RR_REGISTER_COMPONENT(Light)

void Light::directionalLights(const Scene& scene, bool night, std::vector<const Light*>& out) {
    out.clear();
    for (const Light* l : enabledLights(scene)) {
        if (l->type != Type::directional || !l->shines(night)) continue;
        if (out.size() >= static_cast<size_t>(kMaxDirectionalLights)) break;
        out.push_back(l);
    }
}

void Light::localLights(const Scene& scene, bool night, Vec3 eye, std::vector<const Light*>& out) {
    out.clear();
    for (const Light* l : enabledLights(scene))
        if (l->type != Type::directional && l->range > 0 && l->shines(night)) out.push_back(l);
    if (out.size() <= static_cast<size_t>(kMaxPointLights)) return;
    // Partitions instead of sorting: the nearest kMaxPointLights end up in front, in no set order.
    // The early return above guarantees that the nth position exists.
    std::nth_element(out.begin(), out.begin() + kMaxPointLights, out.end(),
                     [eye](const Light* a, const Light* b) {
                         return (a->entity().position() - eye).lengthSquared() <
                                (b->entity().position() - eye).lengthSquared();
                     });
    out.resize(kMaxPointLights);
}

float Light::spotHalfAngle() const {
    // std::clamp would let NaN through, so a value that is not finite becomes 30 degrees.
    float degrees = std::isfinite(spotAngle) ? std::clamp(spotAngle, 1.0f, 179.0f) : 30.0f;
    return degrees * 0.5f * kDegToRad;
}

Vec4 Light::spotFactors(Vec3 forward) const {
    // With a zero axis and w = -1, dot(xyz, d) - w is 1 for every direction d.
    if (type != Type::spot) return {0, 0, 0, -1};
    float half = spotHalfAngle();
    float outer = std::cos(half), inner = std::cos(half * 0.75f);
    // Scaled so that dot(xyz, d) - w runs from 0 at the outer edge to 1 at three quarters of the
    // half angle.
    float sharp = 1.0f / std::max(inner - outer, 1e-4f);
    Vec3 f = forward.normalized() * sharp;
    return {f.x, f.y, f.z, outer * sharp};
}

} // namespace rr
