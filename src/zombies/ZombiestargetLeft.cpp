/*
 * Fills each side's static list of hold points from the tagged entities of the component's scene.
 * Both components delegate to one helper, and the header calls it on enabling.
 */
#include "zombies/ZombiestargetLeft.h"

#include "platform/core/scene.h"

using namespace rr;

void collectHoldPoints(Scene& scene, const char* tag, std::vector<EntityRef>& list) {
    // Clearing first makes a repeated call a rebuild: the static list outlives a scene, so old
    // entries would otherwise stay beside the new.
    list.clear();
    for (Entity* e : scene.findAllWithTag(tag))
        list.emplace_back(e);
}

void ZombiestargetLeft::describe(Describe<ZombiestargetLeft>& d) {
    d.staticField("Avalabletargets", &ZombiestargetLeft::Avalabletargets);
    d.op("AddAllEnemies", &ZombiestargetLeft::AddAllEnemies);
}
RR_REGISTER_COMPONENT(ZombiestargetLeft)

void ZombiestargetLeft::AddAllEnemies() {
    collectHoldPoints(scene(), "ZombiePositionLeft", Avalabletargets);
}

void ZombiestargetRight::describe(Describe<ZombiestargetRight>& d) {
    d.staticField("Avalabletargets", &ZombiestargetRight::Avalabletargets);
    d.op("AddAllEnemies", &ZombiestargetRight::AddAllEnemies);
}
RR_REGISTER_COMPONENT(ZombiestargetRight)

void ZombiestargetRight::AddAllEnemies() {
    collectHoldPoints(scene(), "ZombiePositionRight", Avalabletargets);
}
