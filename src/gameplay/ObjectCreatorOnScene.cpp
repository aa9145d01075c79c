/*
 * Places clones of randomly picked templates around a moving owner. start looks the owner up by
 * tag, but nothing is created until StartCreatingObjects schedules CreateObject at a fixed
 * interval. Each call then adds OffsetPosition and a fresh random spread to the owner's position
 * at that moment, and onDisable ends the schedule.
 */
#include "gameplay/ObjectCreatorOnScene.h"

#include "platform/core/log.h"
#include "platform/core/random.h"
#include "platform/core/scene.h"
#include "progress/StoredKeys.h"

using namespace rr;

void ObjectCreatorOnScene::describe(Describe<ObjectCreatorOnScene>& d) {
    d.field("OwerTag", &ObjectCreatorOnScene::OwerTag);
    d.field("ObjectName", &ObjectCreatorOnScene::ObjectName);
    d.field("TemplatesToCreate", &ObjectCreatorOnScene::TemplatesToCreate).nonEmpty();
    d.field("OffsetPosition", &ObjectCreatorOnScene::OffsetPosition);
    d.field("startAtCreationTime", &ObjectCreatorOnScene::startAtCreationTime);
    d.field("TimeDifferenceBetweenEachCreation", &ObjectCreatorOnScene::TimeDifferenceBetweenEachCreation);
    d.field("RandomizeOffsetAxis", &ObjectCreatorOnScene::RandomizeOffsetAxis);
    d.field("RandomizeLastValueForX", &ObjectCreatorOnScene::RandomizeLastValueForX);
    d.field("X_multipler", &ObjectCreatorOnScene::X_multipler);
    d.field("RandomizeLastValueForY", &ObjectCreatorOnScene::RandomizeLastValueForY);
    d.field("Y_multipler", &ObjectCreatorOnScene::Y_multipler);
    d.field("RandomizeLastValueForZ", &ObjectCreatorOnScene::RandomizeLastValueForZ);
    d.field("Z_multipler", &ObjectCreatorOnScene::Z_multipler);
    d.field("Owner", &ObjectCreatorOnScene::Owner);
    d.op("StartCreatingObjects", &ObjectCreatorOnScene::StartCreatingObjects);
    // invokeRepeating and cancelInvoke below use this same string, so a rename has to change all
    // of them together.
    d.op("CreateObject", &ObjectCreatorOnScene::CreateObject);
}
RR_REGISTER_COMPONENT(ObjectCreatorOnScene)

void ObjectCreatorOnScene::validate(std::vector<std::string>& problems) const {
    // A shorter list does not break creation: GetRandomizeValues treats a missing entry as
    // switched off.
    if (RandomizeOffsetAxis.size() < 3)
        problems.push_back("RandomizeOffsetAxis needs three entries, for x, y and z");
}

void ObjectCreatorOnScene::start() {
    // The lookup happens once, so an entity that gets the tag later is not picked up. ObjectName
    // serves only to tell creators apart in the log.
    Owner = scene().findWithTag(OwerTag);
    if (!Owner) logLine("UNABLE TO FIND PLAYER FOR OBJECT CREATOR" + ObjectName);
}

// Enabling the component again does not resume creation; StartCreatingObjects has to be called
// again.
void ObjectCreatorOnScene::onDisable() {
    cancelInvoke("CreateObject");
}

void ObjectCreatorOnScene::StartCreatingObjects() {
    invokeRepeating("CreateObject", startAtCreationTime, TimeDifferenceBetweenEachCreation);
}

void ObjectCreatorOnScene::CreateObject() {
    // Without an owner there is nowhere to put anything.
    Entity* owner = Owner.get();
    if (!owner || TemplatesToCreate.empty()) return;
    // Read at each creation, so a change in the pause thins the road from the next one on.
    if (calls_++ % 2 == 1 && StoredKeys::Quality.get() == StoredKeys::kQualityLow) return;
    // The upper bound is the last index, exclusive: with two or more templates the last one is
    // never chosen. Scenery lists are authored with that in mind.
    int32_t i = Random::global().range(0, static_cast<int32_t>(TemplatesToCreate.size()) - 1);
    // With five templates i is 0 to 3.
    Entity* t = TemplatesToCreate[static_cast<size_t>(i)].get();
    // An unset entry creates nothing, yet its call has been counted.
    if (!t) return;
    // The offset is not turned by the owner's rotation, and the clone takes the template's own
    // rotation, so scenery stays aligned when the vehicle swerves.
    scene().instantiate(*t, owner->position() + OffsetPosition + GetRandomizeValues(), t->localRotation());
}

// The multiplier scales the drawn value and its sign picks the side: a last value of 10 with
// multiplier -1 spreads x between -10 and 0. A number is drawn only for the axes switched on.
Vec3 ObjectCreatorOnScene::GetRandomizeValues() const {
    Vec3 v;
    auto axis = [&](size_t i) { return i < RandomizeOffsetAxis.size() && RandomizeOffsetAxis[i]; };
    Random& r = Random::global();
    if (axis(0)) v.x = r.range(0.0f, RandomizeLastValueForX) * static_cast<float>(X_multipler);
    if (axis(1)) v.y = r.range(0.0f, RandomizeLastValueForY) * static_cast<float>(Y_multipler);
    if (axis(2)) v.z = r.range(0.0f, RandomizeLastValueForZ) * static_cast<float>(Z_multipler);
    return v;
}
