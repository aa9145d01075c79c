/*
 * Shows a cash amount as floating text that rises, shrinks to normal size, fades and is removed.
 * spawn() makes the copy, fills in its text and schedules its removal; update() then ages and
 * lifts it, and place() derives scale, alpha and rotation from that age.
 */
#include "hud/KillPopup.h"

#include <algorithm>

#include "platform/core/scene.h"
#include "platform/core/time.h"
#include "platform/render/camera.h"

using namespace rr;

void KillPopup::describe(Describe<KillPopup>& d) {
    d.field("label", &KillPopup::label);
    d.field("lifetime", &KillPopup::lifetime);
    d.field("riseSpeed", &KillPopup::riseSpeed);
    d.field("popScale", &KillPopup::popScale);
    d.field("fadeFrom", &KillPopup::fadeFrom);
}
RR_REGISTER_COMPONENT(KillPopup)

void KillPopup::validate(std::vector<std::string>& problems) const {
    if (!label) problems.push_back("needs \"label\", the text it shows");
    if (lifetime <= 0) problems.push_back("lifetime must be above 0");
}

std::string KillPopup::textFor(int cash) {
    return "+" + std::to_string(cash);
}

Entity* KillPopup::spawn(Scene& scene, const Entity& popup, Vec3 where, int cash, Entity* rider) {
    Entity* e = scene.instantiate(popup, where, Quat::identity());
    if (rider) e->setParent(rider, true);
    KillPopup* p = e->getComponent<KillPopup>();
    if (!p) {
        // Not a pop-up at all (a scene-data mistake the scene check names): nothing to show.
        scene.destroy(e);
        return e;
    }
    if (TextMesh* t = p->label.get()) t->text = textFor(cash);
    scene.destroy(e, p->lifetime);
    // Posed here already, so the copy has its starting scale and facing before its own start() or
    // update() runs.
    p->place();
    return e;
}

void KillPopup::start() {
    place();
}

void KillPopup::update() {
    float dt = Time::deltaTime();
    age_ += dt;
    entity().setPosition(entity().position() + Vec3{0, riseSpeed * dt, 0});
    place();
}

void KillPopup::place() {
    float t = std::clamp(age_ / lifetime, 0.0f, 1.0f);
    // Swells in at once, settles within the first fifth of its life.
    float settle = std::clamp(t / 0.2f, 0.0f, 1.0f);
    // Eases out from popScale to 1: with popScale 1.5 the size is 1.5 at birth, 1.125 at a tenth
    // of the lifetime and 1 from a fifth onwards.
    float size = popScale + (1 - popScale) * settle * (2 - settle);
    entity().setLocalScale({size, size, size});
    // With fadeFrom at 1 or more the text never fades, which also avoids dividing by zero.
    float fade = fadeFrom < 1 ? std::clamp((t - fadeFrom) / (1 - fadeFrom), 0.0f, 1.0f) : 0.0f;
    if (TextMesh* text = label.get()) text->alpha = 1 - fade;
    if (Camera* cam = Camera::main(scene())) entity().setRotation(cam->entity().rotation());
}
