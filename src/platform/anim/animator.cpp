/*
 * Looks parameters up without creating them: a bool never set reads as false, and a trigger never
 * set counts as 0.
 */
#include "platform/anim/animator.h"

namespace rr {

void Animator::describe(Describe<Animator>&) {}
RR_REGISTER_COMPONENT(Animator)

bool Animator::getBool(const std::string& name) const {
    auto it = bools_.value.find(name);
    return it != bools_.value.end() && it->second;
}

int Animator::triggerCount(const std::string& name) const {
    auto it = triggers_.value.find(name);
    return it == triggers_.value.end() ? 0 : it->second;
}

} // namespace rr
