/*
 * Holds the keys of one moving part as scene data and keeps the component that plays them
 * informed. Enabling or disabling a clip tells the players on the nearest entity that has one, at
 * or above the clip. validate reports bad data as text and changes nothing; ClipSet::gather makes
 * its own checks when it reads the clip.
 */
#include "platform/anim/anim_clip.h"

#include <cstdio>

#include "platform/anim/animator.h"
#include "platform/anim/legacy_animation.h"

namespace rr {

namespace {
// Seconds as scene data writes them: 0.5, not 0.500000.
std::string num(float v) {
    char buf[32];
    std::snprintf(buf, sizeof buf, "%g", static_cast<double>(v));
    return buf;
}
} // namespace

void AnimClip::describe(Describe<AnimClip>& d) {
    d.field("clipName", &AnimClip::clipName);
    d.field("length", &AnimClip::length);
    d.field("loop", &AnimClip::loop);
    d.field("target", &AnimClip::target);
    d.field("times", &AnimClip::times).nonEmpty();
    d.field("positions", &AnimClip::positions);
    d.field("rotations", &AnimClip::rotations);
    d.field("scales", &AnimClip::scales);
}
RR_REGISTER_COMPONENT(AnimClip)

Entity* AnimClip::animatedEntity() const {
    // The search begins at the clip's own entity, so a player there wins over one higher up.
    // ClipSet's collect stops at nested players, which gives the same owner from the other
    // direction.
    for (Entity* e = &entity(); e; e = e->parent())
        if (e->getComponent<Animator>() || e->getComponent<LegacyAnimation>()) return e;
    return nullptr;
}

// The player keeps handles resolved from the clips, so it gathers them again after any change.
void AnimClip::tellOwner() const {
    Entity* owner = animatedEntity();
    if (!owner) return;
    if (auto* a = owner->getComponent<Animator>()) a->clipsChanged();
    if (auto* l = owner->getComponent<LegacyAnimation>()) l->clipsChanged();
}

void AnimClip::onEnable() {
    tellOwner();
}

void AnimClip::onDisable() {
    tellOwner();
}

void AnimClip::validate(std::vector<std::string>& problems) const {
    if (clipName.empty()) problems.push_back("\"clipName\" is empty");
    // The negated test also catches NaN, which a plain length <= 0 would let through.
    if (!(length > 0)) problems.push_back("\"length\" must be above 0, got " + num(length));
    // Equal neighbours count as not rising, and only the first breach is told: 0, 0.5, 0.5, 0.4
    // reports entry 2 and stops.
    for (size_t i = 1; i < times.size(); ++i)
        if (!(times[i] > times[i - 1])) {
            problems.push_back("\"times\" must rise: entry " + std::to_string(i) + " (" + num(times[i]) +
                               ") is not after the one before it");
            break;
        }
    // The upper bound is tested only for a positive length, so a bad length is not reported again
    // through its keys.
    for (size_t i = 0; i < times.size(); ++i)
        if (times[i] < 0 || (length > 0 && times[i] > length)) {
            problems.push_back("\"times\" entry " + std::to_string(i) + " (" + num(times[i]) +
                               ") lies outside 0.." + num(length));
            break;
        }
    auto matches = [&](const char* name, size_t n) {
        if (n != 0 && n != times.size())
            problems.push_back("\"" + std::string(name) + "\" has " + std::to_string(n) +
                               " entries but \"times\" has " + std::to_string(times.size()) +
                               " (give one per key, or none)");
    };
    matches("positions", positions.size());
    matches("rotations", rotations.size());
    matches("scales", scales.size());
    if (positions.empty() && rotations.empty() && scales.empty())
        problems.push_back("keys no \"positions\", \"rotations\" or \"scales\"");
    // A target can be checked only against the owner, because its name is looked up below the
    // playing entity and not below the clip's own.
    Entity* owner = animatedEntity();
    if (!owner)
        problems.push_back("no Animator or LegacyAnimation on its entity or above it plays it");
    else if (!target.empty() && !owner->findChild(target))
        problems.push_back("\"target\" names no child \"" + target + "\" below " + owner->name);
}

} // namespace rr
