/*
 * Drives the gun showroom: one index, GunIndex, decides which model stands on the stage, which
 * info entity shows and what the page says. Opening and the arrow buttons set it through
 * ShowroomStock::browse(), then refresh stage and page. Being static, it keeps the gun in view
 * while the buy pop-up replaces the showroom, and onEnable() relies on that when the pop-up
 * closes.
 */
#include "menus/Gunselection.h"

#include <array>

#include "menus/ShowroomStock.h"
#include "menus/buyPopUPForGun.h"
#include "presentation/SoundController.h"
#include "progress/StoredKeys.h"

using namespace rr;

void Gunselection::describe(Describe<Gunselection>& d) {
    d.field("buyButton", &Gunselection::buyButton);
    d.field("playButton", &Gunselection::playButton);
    d.field("s1", &Gunselection::s1);
    d.field("s2", &Gunselection::s2);
    d.field("s3", &Gunselection::s3);
    d.field("buyPopUp", &Gunselection::buyPopUp);
    d.field("GunSelectionMenu", &Gunselection::GunSelectionMenu);
    d.field("UnsufficentCoinsForPlayerselection", &Gunselection::UnsufficentCoinsForPlayerselection);
    d.field("currentequpmentmenu", &Gunselection::currentequpmentmenu);
    d.field("vehicleMeshObjectParent", &Gunselection::vehicleMeshObjectParent);
    d.field("gunMeshObjectParent", &Gunselection::gunMeshObjectParent);
    d.field("NotHAveCoins", &Gunselection::NotHAveCoins);
    d.field("playerModels", &Gunselection::playerModels);
    d.staticField("GunIndex", &Gunselection::GunIndex);
    d.field("GunMeshObjs", &Gunselection::GunMeshObjs).nonEmpty();
    d.field("GunNameText", &Gunselection::GunNameText);
    d.field("GunPriceDisplayText", &Gunselection::GunPriceDisplayText);
    d.field("headingText", &Gunselection::headingText);
    d.op("OnButtonClick", &Gunselection::OnButtonClick);
}
RR_REGISTER_COMPONENT(Gunselection)

namespace {

const std::array<std::string, ShowroomStock::kItems> kNames = {"Shot Gun", "Refill Gun", "Sniper Gun"};

} // namespace

void Gunselection::start() {
    setActive(playerModels, false);
}

void Gunselection::onEnable() {
    // As in the vehicle showroom: it opens on the gun selected and chooses nothing by opening. This
    // showroom hides itself behind its pop-up, and comes back to the gun in view.
    if (ShowroomStock::returningFrom(buyPopUp)) return;
    // A step of 0 asks for no move but puts the stored selection through the same call as
    // browsing.
    GunIndex = ShowroomStock::browse(StoredKeys::selectedGun(), 0, browsable());
    ShowroomStock::showOnly(GunMeshObjs, GunIndex);
    showPage();
}

void Gunselection::OnButtonClick(const std::string& ButtonName) {
    if (ButtonName == "Previous") {
        SoundController::Click("Gunselection");
        showPreviouscar();
    } else if (ButtonName == "Next") {
        SoundController::Click("Gunselection");
        showNextcar();
    } else if (ButtonName == "Buy") {
        SoundController::Click("Gunselection");
        purchasePlayer();
    } else if (ButtonName == "Select" || ButtonName == "Back") {
        SoundController::Click("Gunselection");
        // Both ways out hand the gun in view to select(), so "Back" is not a cancel.
        showGunINFO();
        setActive(GunSelectionMenu, false);
        setActive(currentequpmentmenu, true);
        // "Select" leaves the 3D guns as they are; "Back" clears both stages.
        if (ButtonName == "Back") {
            setActive(vehicleMeshObjectParent, false);
            setActive(gunMeshObjectParent, false);
        }
    }
}

// Browsing and leaving come through here, so the gun in view goes to select() with the gunindex
// key at every step; opening calls showPage() alone.
void Gunselection::showGunINFO() {
    showPage();
    ShowroomStock::select(GunIndex, StoredKeys::gunindex);
}

void Gunselection::showPage() {
    // An unknown index must stop here, as the lookup in kNames below has no bounds check.
    if (!ShowroomStock::known(GunIndex)) return;
    // Each gun shows its own info entity.
    setActive(s1, GunIndex == 0);
    setActive(s2, GunIndex == 1);
    setActive(s3, GunIndex == 2);
    ShowroomStock::show(
        GunIndex, kNames[static_cast<size_t>(GunIndex)],
        {headingText.get(), GunNameText.get(), GunPriceDisplayText.get(), playButton, buyButton});
}

size_t Gunselection::browsable() const {
    return ShowroomStock::browsable(GunMeshObjs.size());
}

void Gunselection::showNextcar() {
    showGun(1);
}

void Gunselection::showPreviouscar() {
    showGun(-1);
}

// The index moves first, because the stage and the page both read it.
void Gunselection::showGun(int step) {
    GunIndex = ShowroomStock::browse(GunIndex, step, browsable());
    ShowroomStock::showOnly(GunMeshObjs, GunIndex);
    showGunINFO();
}

void Gunselection::purchasePlayer() {
    // Gun 0 never reaches the purchase, and the upper bound keeps price() to indexes within the
    // stock.
    if (GunIndex < 1 || GunIndex >= ShowroomStock::kItems) return;
    int price = ShowroomStock::price(GunIndex);
    if (!ShowroomStock::affordable(price)) {
        // Too little cash starts the notice and leaves the showroom open, with the pop-up
        // untouched.
        startSequence(ShowroomStock::DelyText(NotHAveCoins));
        return;
    }
    // The price is set before the pop-up is activated, so it is in place when the pop-up's own
    // enable code runs.
    buyPopUPForGun::PlayerCost = price;
    setActive(buyPopUp, true);
    setActive(GunSelectionMenu, false);
}
