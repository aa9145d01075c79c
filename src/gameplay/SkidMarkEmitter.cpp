/*
 * Tracks one current mark per wheel, with laying_ running parallel to wheels by index. update
 * creates a mark on the first sliding frame, moves it while the slide lasts and hands it over
 * through detach when it ends.
 */
#include "gameplay/SkidMarkEmitter.h"

#include "platform/core/entity.h"
#include "platform/core/scene.h"
#include "platform/render/trail_renderer.h"

using namespace rr;

void SkidMarkEmitter::describe(Describe<SkidMarkEmitter>& d) {
    d.field("wheels", &SkidMarkEmitter::wheels).nonEmpty();
    d.field("skidMark", &SkidMarkEmitter::skidMark);
    d.field("threshold", &SkidMarkEmitter::threshold);
}
RR_REGISTER_COMPONENT(SkidMarkEmitter)

void SkidMarkEmitter::validate(std::vector<std::string>& problems) const {
    if (!skidMark) problems.push_back("skidMark needs a template");
}

void SkidMarkEmitter::update() {
    auto& laying = laying_.value;
    laying.resize(wheels.size());
    for (size_t i = 0; i < wheels.size(); ++i) {
        WheelCollider* w = wheels[i].get();
        Vec3 point, normal;
        // point is filled by getGroundHit, the last test, so it may be read only when sliding is
        // true.
        bool sliding = w && w->skid() > threshold && w->getGroundHit(point, normal);
        if (!sliding) {
            detach(i);
            continue;
        }
        if (!laying[i] && skidMark)
            laying[i] = scene().instantiate(*skidMark, point, Quat::identity(), &entity());
        if (Entity* mark = laying[i].get()) mark->setPosition(point);
    }
}

// Marks left as children would keep their SkidTrail waiting, so they are all released here.
void SkidMarkEmitter::onDisable() {
    for (size_t i = 0; i < laying_.value.size(); ++i)
        detach(i);
}

void SkidMarkEmitter::detach(size_t wheel) {
    auto& laying = laying_.value;
    if (wheel >= laying.size()) return;
    // A mark already due for removal is left alone; only its slot is cleared.
    if (Entity* mark = laying[wheel].get(); mark && !mark->isPendingRemoval()) {
        mark->setParent(nullptr);
        // It lies where it was left; its points fade as its SkidTrail says.
        if (auto* trail = mark->getComponent<TrailRenderer>()) trail->setEnabled(false);
    }
    // The empty slot makes the next slide start a new mark instead of dragging this one along.
    laying[wheel] = nullptr;
}
