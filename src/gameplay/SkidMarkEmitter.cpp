/*
 * Checks every wheel each frame and starts, moves or drops its skid mark, while the hardest slide
 * among them sets the squeal's volume. The list in laying_ runs parallel to wheels, and an empty
 * entry means that wheel is laying nothing.
 */
#include "gameplay/SkidMarkEmitter.h"

#include <algorithm>

#include "platform/core/entity.h"
#include "platform/core/scene.h"
#include "platform/core/time.h"
#include "platform/render/trail_renderer.h"

using namespace rr;

void SkidMarkEmitter::describe(Describe<SkidMarkEmitter>& d) {
    d.field("wheels", &SkidMarkEmitter::wheels).nonEmpty();
    d.field("skidMark", &SkidMarkEmitter::skidMark);
    d.field("threshold", &SkidMarkEmitter::threshold);
    d.field("squeal", &SkidMarkEmitter::squeal);
    d.field("squealVolume", &SkidMarkEmitter::squealVolume);
}
RR_REGISTER_COMPONENT(SkidMarkEmitter)

void SkidMarkEmitter::validate(std::vector<std::string>& problems) const {
    if (!skidMark) problems.push_back("skidMark needs a template");
}

void SkidMarkEmitter::update() {
    auto& laying = laying_.value;
    laying.resize(wheels.size());
    float hardest = 0;
    for (size_t i = 0; i < wheels.size(); ++i) {
        WheelCollider* w = wheels[i].get();
        Vec3 point, normal;
        // The ground test comes last and fills point, which is used only when all three conditions
        // hold.
        bool sliding = w && w->skid() > threshold && w->getGroundHit(point, normal);
        // Rescales the skid above the threshold to 0..1: with threshold 0.2, a skid of 0.6 gives
        // 0.5. The floor prevents a division by zero at threshold 1.
        if (sliding) hardest = std::max(hardest, (w->skid() - threshold) / std::max(1 - threshold, 1e-3f));
        if (!sliding) {
            detach(i);
            continue;
        }
        if (!laying[i] && skidMark)
            laying[i] = scene().instantiate(*skidMark, point, Quat::identity(), &entity());
        if (Entity* mark = laying[i].get()) mark->setPosition(point);
    }
    setSqueal(hardest);
}

void SkidMarkEmitter::setSqueal(float slide) {
    AudioSource* s = squeal.get();
    if (!s) return;
    // A slide's first moment is heard at once; its end dies away over a few frames.
    float want = squealVolume * std::clamp(slide * 2.5f, 0.0f, 1.0f);
    // The cap of 1 keeps a long frame from overshooting the wanted volume.
    float ease = want > s->volume ? 1.0f : std::min(1.0f, 8.0f * Time::deltaTime());
    s->volume += (want - s->volume) * ease;
}

void SkidMarkEmitter::onDisable() {
    if (AudioSource* s = squeal.get()) s->volume = 0;
    for (size_t i = 0; i < laying_.value.size(); ++i)
        detach(i);
}

// Does nothing harmful for a wheel without a mark. Clearing the entry makes the wheel's next slide
// start a new clone.
void SkidMarkEmitter::detach(size_t wheel) {
    auto& laying = laying_.value;
    if (wheel >= laying.size()) return;
    if (Entity* mark = laying[wheel].get(); mark && !mark->isPendingRemoval()) {
        mark->setParent(nullptr);
        // It lies where it was left; its points fade as its SkidTrail says.
        if (auto* trail = mark->getComponent<TrailRenderer>()) trail->setEnabled(false);
    }
    laying[wheel] = nullptr;
}
