/*
 * Turns the referenced object by the same local step from both onEnable() and update(), so each
 * enabling adds one turn to the per-frame ones. If the reference resolves to nothing, turn() does
 * nothing.
 */
#include "presentation/ObjectRotator.h"

using namespace rr;

void ObjectRotator::describe(Describe<ObjectRotator>& d) {
    d.field("_rotation", &ObjectRotator::_rotation);
    d.field("objtransform", &ObjectRotator::objtransform);
}
RR_REGISTER_COMPONENT(ObjectRotator)

void ObjectRotator::validate(std::vector<std::string>& problems) const {
    if (!objtransform) problems.push_back("needs \"objtransform\", the object to spin");
}

void ObjectRotator::onEnable() {
    turn();
}

void ObjectRotator::update() {
    turn();
}

void ObjectRotator::turn() {
    if (Entity* e = objtransform.get()) e->rotateLocal(_rotation);
}
