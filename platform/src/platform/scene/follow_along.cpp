/*
 * Moves its entity to the position of a tagged entity, on the switched-on axes only, at start and
 * at each update.
 */
#include "platform/scene/follow_along.h"

#include "platform/core/scene.h"

namespace rr {

void FollowAlong::describe(Describe<FollowAlong>& d) {
    d.field("targetTag", &FollowAlong::targetTag);
    d.field("axes", &FollowAlong::axes);
}
RR_REGISTER_COMPONENT(FollowAlong)

void FollowAlong::start() {
    follow();
}

void FollowAlong::update() {
    follow();
}

void FollowAlong::follow() {
    // The target may be cloned after this starts (the vehicle is), or replaced by another.
    if (!target_ || !target_->activeInHierarchy()) target_ = EntityRef(scene().findWithTag(targetTag));
    Entity* t = target_.get();
    // With no target found the entity stays put, and the next update searches again.
    if (!t) return;
    Vec3 p = entity().position();
    Vec3 to = t->position();
    // Axes true, false, true take x and z and keep the entity's own y. A missing entry counts as
    // false.
    if (axes.size() > 0 && axes[0]) p.x = to.x;
    if (axes.size() > 1 && axes[1]) p.y = to.y;
    if (axes.size() > 2 && axes[2]) p.z = to.z;
    entity().setPosition(p);
}

void FollowAlong::validate(std::vector<std::string>& problems) const {
    if (axes.size() != 3) problems.push_back("axes needs three entries, for x, y and z");
}

} // namespace rr
