/*
 * Moves Way along its own z axis when a player collider enters the trigger; a Distance of 50 moves
 * it 100.
 */
#include "gameplay/Waygenerator.h"

#include "platform/physics/collider.h"

using namespace rr;

void Waygenerator::describe(Describe<Waygenerator>& d) {
    d.field("Distance", &Waygenerator::Distance);
    d.field("Way", &Waygenerator::Way);
    d.field("isMove", &Waygenerator::isMove);
}
RR_REGISTER_COMPONENT(Waygenerator)

void Waygenerator::onTriggerEnter(Collider& other) {
    // Any tag that contains "Player" counts, not just an exact match.
    if (other.entity().tag.find("Player") == std::string::npos) return;
    if (Entity* way = Way.get()) way->translateLocal({0, 0, Distance * 2});
}
