/*
 * Moves the bullet along its own x axis by a step scaled with the frame time.
 */
#include "gameplay/BulletController.h"

#include "platform/core/time.h"

using namespace rr;

void BulletController::describe(Describe<BulletController>& d) {
    d.field("Speed", &BulletController::Speed);
    d.enumField("PresentMoveSide", &BulletController::PresentMoveSide, {"left", "right"});
}
RR_REGISTER_COMPONENT(BulletController)

void BulletController::update() {
    // At the default Speed of 0.5 this is 5 units per second: 0.1 units in a 0.02 s frame.
    float step = Speed * 10 * Time::deltaTime();
    switch (PresentMoveSide) {
    case BulletMove::left:
        entity().translateLocal({-step, 0, 0});
        break;
    case BulletMove::right:
        entity().translateLocal({step, 0, 0});
        break;
    }
}
