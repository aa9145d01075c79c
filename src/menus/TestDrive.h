#pragma once
// The test-drive yard: shows the car chosen on the 3D car-selection screen (carSelection.carIndex)
// and hides the others; a chase camera follows it from behind and above, turning with it, and its
// engine note rises with its speed.
#include <vector>

#include "platform/scene/describe.h"

class TestDrive : public rr::ComponentOf<TestDrive> {
    RR_COMPONENT(TestDrive)
  public:
    std::vector<rr::EntityRef> cars;
    // The camera that chases the car (none: the camera stays where the scene put it).
    rr::EntityRef chaseCamera;
    float chaseDistance = 8.5f;  // behind the car, along the ground
    float chaseHeight = 3.6f;    // above the car
    float chaseLookAhead = 4.0f; // the point looked at, ahead of the car
    float chaseSharpness = 3.5f; // how quickly the camera closes the gap, per second
    // The engine note's pitch at rest and at the car's speed limit.
    float enginePitchAtRest = 0.75f;
    float enginePitchAtLimit = 1.7f;

    void awake() override;
    void start() override;
    void update() override;
    void lateUpdate() override;

    // The car being driven; nullptr when the yard has none.
    rr::Entity* driven() const;

  private:
    void chase(float sharpness);
    int chosen_ = -1;
};
