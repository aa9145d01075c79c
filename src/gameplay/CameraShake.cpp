/*
 * Draws a fresh random offset from the rest position each frame while shake time remains, then
 * puts the target back exactly at rest.
 */
#include "gameplay/CameraShake.h"

#include "platform/core/random.h"
#include "platform/core/time.h"

using namespace rr;

void CameraShake::describe(Describe<CameraShake>& d) {
    d.field("camTransform", &CameraShake::camTransform);
    d.field("shake", &CameraShake::shake);
    d.field("shakeAmount", &CameraShake::shakeAmount);
    d.field("decreaseFactor", &CameraShake::decreaseFactor);
    d.field("originalPos", &CameraShake::originalPos);
    d.singleton("Static", &CameraShake::Static);
}
RR_REGISTER_COMPONENT(CameraShake)

void CameraShake::awake() {
    // Settled before onEnable, which reads the rest position from this entity.
    if (!camTransform) camTransform = &entity();
    Static.set(this);
}

void CameraShake::onEnable() {
    if (Entity* t = camTransform.get()) originalPos = t->localPosition();
}

void CameraShake::update() {
    Entity* t = camTransform.get();
    if (!t) return;
    if (shake > 0) {
        // Added to the stored rest position, not the current one, so offsets never accumulate.
        t->setLocalPosition(originalPos + Random::global().insideUnitSphere() * shakeAmount);
        // With decreaseFactor 2, a shake of 1 lasts half a second.
        shake = shake - Time::deltaTime() * decreaseFactor;
    } else {
        shake = 0;
        t->setLocalPosition(originalPos);
    }
}
