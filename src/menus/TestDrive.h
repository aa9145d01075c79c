#pragma once
// The test-drive yard: shows the car chosen on the 3D car-selection screen (carSelection.carIndex)
// and hides the others.
#include <vector>

#include "platform/scene/describe.h"

class TestDrive : public rr::ComponentOf<TestDrive> {
    RR_COMPONENT(TestDrive)
  public:
    std::vector<rr::EntityRef> cars;

    void awake() override;
};
