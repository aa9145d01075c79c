#include "menus/gunInfo.h"

#include <limits>

using namespace rr;

void gunInfo::describe(Describe<gunInfo>& d) {
    d.field("S1", &gunInfo::S1);
    d.field("S2", &gunInfo::S2);
    d.field("S3", &gunInfo::S3);
    d.field("a", &gunInfo::a);
    d.op("GunInfoFunction", &gunInfo::GunInfoFunction);
}
RR_REGISTER_COMPONENT(gunInfo)

void gunInfo::start() {
    setActive(S1, true);
}

void gunInfo::GunInfoFunction() {
    // Calls past the third change nothing on screen; the count goes on, short of wrapping round.
    if (a < std::numeric_limits<int32_t>::max()) ++a;
    if (a == 1) setActive(S1, true);
    if (a == 2) setActive(S2, true);
    if (a == 3) setActive(S3, true);
}
