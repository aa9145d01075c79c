#include "menus/TestDrive.h"

#include <algorithm>

#include "menus/carSelection.h"
#include "platform/core/entity.h"

using namespace rr;

void TestDrive::describe(Describe<TestDrive>& d) {
    d.field("cars", &TestDrive::cars).nonEmpty();
}
RR_REGISTER_COMPONENT(TestDrive)

void TestDrive::awake() {
    if (cars.empty()) return;
    // A yard with fewer cars than the screen drives the first one rather than none.
    int chosen = carSelection::carIndex;
    if (chosen < 0 || chosen >= static_cast<int>(cars.size())) chosen = 0;
    for (size_t i = 0; i < cars.size(); ++i)
        setActive(cars[i], static_cast<int>(i) == chosen);
}
