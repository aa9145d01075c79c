#pragma once
// Clones templates at regular intervals near an owner entity (by default the vehicle), with an
// optional random spread per axis: roadside scenery that keeps coming as the vehicle drives on. At
// the low quality setting every other creation is passed over: half the scenery to draw.
#include <string>
#include <vector>

#include "platform/scene/describe.h"

class ObjectCreatorOnScene : public rr::ComponentOf<ObjectCreatorOnScene> {
    RR_COMPONENT(ObjectCreatorOnScene)
  public:
    std::string OwerTag = "Player";
    std::string ObjectName;
    std::vector<rr::EntityRef> TemplatesToCreate;
    rr::Vec3 OffsetPosition;
    float startAtCreationTime = 0;
    float TimeDifferenceBetweenEachCreation = 1;
    std::vector<rr::Flag> RandomizeOffsetAxis{false, false, false};
    float RandomizeLastValueForX = 0;
    int32_t X_multipler = 1;
    float RandomizeLastValueForY = 0;
    int32_t Y_multipler = 1;
    float RandomizeLastValueForZ = 0;
    int32_t Z_multipler = 1;

    void start() override;
    void onDisable() override;
    void validate(std::vector<std::string>& problems) const override;

    void StartCreatingObjects();
    void CreateObject();
    rr::Vec3 GetRandomizeValues() const;

    // How many times CreateObject has been called (created or, at low quality, passed over).
    int64_t creationCalls() const { return calls_; }

  private:
    rr::EntityRef Owner;
    int64_t calls_ = 0;
};
