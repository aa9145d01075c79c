/*
 * Applies one fixed turn to the referenced emblem on every update; while the reference resolves to
 * no entity, the update does nothing.
 */
#include "presentation/LoadingRotation.h"

using namespace rr;

void LoadingRotation::describe(Describe<LoadingRotation>& d) {
    d.field("LoadinBg", &LoadingRotation::LoadinBg);
}
RR_REGISTER_COMPONENT(LoadingRotation)

void LoadingRotation::validate(std::vector<std::string>& problems) const {
    if (!LoadinBg) problems.push_back("needs \"LoadinBg\", the emblem to spin");
}

void LoadingRotation::update() {
    if (Entity* e = LoadinBg.get()) e->rotateLocal({0, 0, kDegreesPerFrame});
}
