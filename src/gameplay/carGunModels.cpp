/*
 * Shows one model per mount by comparing each index with the stored gun, repeated every frame so a
 * new choice appears without any notification.
 */
#include "gameplay/carGunModels.h"

#include "progress/StoredKeys.h"

using namespace rr;

void carGunModels::describe(Describe<carGunModels>& d) {
    d.field("looks", &carGunModels::looks);
}
RR_REGISTER_COMPONENT(carGunModels)

void carGunModels::validate(std::vector<std::string>& problems) const {
    if (looks.size() % StoredKeys::kSelectableItems != 0)
        problems.push_back("looks needs one model of each of the 3 guns per mount");
}

void carGunModels::start() {
    showChosen();
}

void carGunModels::update() {
    showChosen();
}

void carGunModels::showChosen() {
    // With gun 1 chosen, entries 1, 4 and 7 show, since each leaves remainder 1 when divided by 3.
    int32_t gun = StoredKeys::selectedGun();
    for (size_t i = 0; i < looks.size(); ++i)
        setActive(looks[i], static_cast<int32_t>(i % StoredKeys::kSelectableItems) == gun);
}
