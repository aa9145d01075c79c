/*
 * Destroys its own entity when told it became invisible, and keeps no state.
 */
#include "presentation/RemoveWhenUnseen.h"

#include "platform/core/scene.h"

using namespace rr;

void RemoveWhenUnseen::describe(Describe<RemoveWhenUnseen>&) {}
RR_REGISTER_COMPONENT(RemoveWhenUnseen)

void RemoveWhenUnseen::onBecameInvisible() {
    scene().destroy(&entity());
}
