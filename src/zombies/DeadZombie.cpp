/*
 * Gives a fresh corpse its camera shake, a random turn and its impulses, all once in start().
 */
#include "zombies/DeadZombie.h"

#include "gameplay/CameraShake.h"
#include "platform/core/random.h"

using namespace rr;

void DeadZombie::describe(Describe<DeadZombie>& d) {
    d.field("Force", &DeadZombie::Force);
    d.field("rb", &DeadZombie::rb);
}
RR_REGISTER_COMPONENT(DeadZombie)

void DeadZombie::start() {
    if (CameraShake* shake = CameraShake::Static.need("DeadZombie.start")) shake->shake = kShake;
    // Turns by 0, 60 and so on up to 300 degrees. This precedes the impulses because each child
    // body is pushed along its own forward direction.
    entity().rotateLocal({0, 60.0f * static_cast<float>(Random::global().range(0, 6)), 0});
    if (Rigidbody* body = rb.get())
        body->addForce(Vec3::forward() * (Force * static_cast<float>(Random::global().range(4, 7))),
                       ForceMode::Impulse);
    std::vector<Rigidbody*> bodies;
    entity().getComponentsInChildren(bodies);
    for (Rigidbody* b : bodies)
        if (b->entity().activeInHierarchy()) b->addForce(b->entity().forward() * Force, ForceMode::Impulse);
}
