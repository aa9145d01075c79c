/*
 * Keeps one index, vehicleIndex, and draws both the 3D stage and the text page from it. Paging
 * moves the index, then updates the stage, then the page, and last offers the vehicle to the
 * stored selection. Opening takes the index from that stored selection and stops short of
 * choosing. A purchase hands its price to the buy pop-up through a static and leaves the sale to
 * it. The index is static too, so it outlives the component.
 */
#include "menus/Playerselection.h"

#include <array>

#include "ads/AdsManager.h"
#include "menus/ShowroomStock.h"
#include "menus/buyPopUPForVehicles.h"
#include "platform/core/log.h"
#include "platform/core/time.h"
#include "presentation/SoundController.h"
#include "progress/StoredKeys.h"
#include "progress/TotalCoins.h"

using namespace rr;

void Playerselection::describe(Describe<Playerselection>& d) {
    d.field("buyButton", &Playerselection::buyButton);
    d.field("playButton", &Playerselection::playButton);
    d.field("buyPopUp", &Playerselection::buyPopUp);
    d.field("vehicleSelectionMenu", &Playerselection::vehicleSelectionMenu);
    d.field("UnsufficentCoinsForPlayerselection", &Playerselection::UnsufficentCoinsForPlayerselection);
    d.field("currentequpmentmenu", &Playerselection::currentequpmentmenu);
    d.field("vehicleMeshObjectParent", &Playerselection::vehicleMeshObjectParent);
    d.field("gunMeshObjectParent", &Playerselection::gunMeshObjectParent);
    d.field("NotHAveCoins", &Playerselection::NotHAveCoins);
    d.field("playerModels", &Playerselection::playerModels);
    d.field("Showcase", &Playerselection::Showcase);
    d.field("carRotationSpeed", &Playerselection::carRotationSpeed);
    d.field("coins", &Playerselection::coins);
    d.staticField("vehicleIndex", &Playerselection::vehicleIndex);
    d.field("vehicleMeshObjs", &Playerselection::vehicleMeshObjs).nonEmpty();
    d.field("Nitrous", &Playerselection::Nitrous);
    d.field("vehicleNameText", &Playerselection::vehicleNameText);
    d.field("vehiclePriceDisplayText", &Playerselection::vehiclePriceDisplayText);
    d.field("headingText", &Playerselection::headingText);
    d.op("OnButtonClick", &Playerselection::OnButtonClick);
    d.op("ShowRewarded", &Playerselection::ShowRewarded);
}
RR_REGISTER_COMPONENT(Playerselection)

namespace {

// Read by vehicleIndex, so the order must match vehicleMeshObjs: index 2 is "Max Rig" and the
// third mesh.
const std::array<std::string, ShowroomStock::kItems> kNames = {
    "vintage cutlass ::   Speed 80km/h", "Miltry car  ::   Speed 90km/h", "Max Rig  ::   Speed 110km/h"};

} // namespace

// Only a Nitrous list that is too short is a problem: two displays for three vehicles are
// reported, four pass.
void Playerselection::validate(std::vector<std::string>& problems) const {
    if (Nitrous.size() < vehicleMeshObjs.size())
        problems.push_back("Nitrous needs a display for each of the " +
                           std::to_string(vehicleMeshObjs.size()) + " vehicles of vehicleMeshObjs");
}

void Playerselection::start() {
    setActive(playerModels, true);
}

void Playerselection::onEnable() {
    // Subscribed ahead of the early return below, so that a reward still pays after a return from
    // the pop-up. The callback holds this component, so onDisable has to drop it under the same
    // id.
    AdsManager::OnRewardedVideoCompleted.subscribe(id(), [this] { RewardComplete(); });
    // The showroom opens on the vehicle the player drives, and opening it chooses nothing: a visit
    // that only looks leaves the choice as it was. Back from the pop-up, the vehicle in view stays.
    if (ShowroomStock::returningFrom(buyPopUp)) return;
    // Step 0 asks for the stored vehicle itself, not a neighbour.
    vehicleIndex = ShowroomStock::browse(StoredKeys::selectedVehicle(), 0, browsable());
    showOnStage();
    showPage();
}

void Playerselection::onDisable() {
    AdsManager::OnRewardedVideoCompleted.unsubscribe(id());
}

void Playerselection::update() {
    // Scaled by the frame's time to turn at the same rate whatever the frame rate: at speed 10, a
    // frame of 0.02 seconds turns it 0.2 degrees.
    if (Entity* s = Showcase.get(); s && s->activeInHierarchy())
        s->rotateLocal({0, carRotationSpeed * Time::deltaTime(), 0});
}

void Playerselection::OnButtonClick(const std::string& ButtonName) {
    if (ButtonName == "Previous") {
        SoundController::Click("Playerselection");
        showPreviousvehicle();
    } else if (ButtonName == "Next") {
        SoundController::Click("Playerselection");
        showNextvehicle();
    } else if (ButtonName == "Buy") {
        SoundController::Click("Playerselection");
        purchaseVehicle();
    } else if (ButtonName == "Select" || ButtonName == "Back") {
        SoundController::Click("Playerselection");
        // Runs before the equipment panel shows, so that panel opens with the choice already made.
        // "Back" chooses just as "Select" does.
        showvehicleINFO();
        setActive(vehicleSelectionMenu, false);
        setActive(currentequpmentmenu, true);
        setActive(vehicleMeshObjectParent, false);
        setActive(gunMeshObjectParent, false);
        setActive(playerModels, false);
    }
}

void Playerselection::ShowRewarded() {
    // Without an ads manager the press does nothing. With one, the coins come later, through the
    // subscription made in onEnable.
    if (AdsManager* ads = AdsManager::need("Playerselection.ShowRewarded")) ads->ShowRewarded();
}

void Playerselection::showvehicleINFO() {
    showPage();
    ShowroomStock::select(vehicleIndex, StoredKeys::VehicleIndex);
}

void Playerselection::showPage() {
    // Guards the array read below: a negative index cast to size_t would land far past the end of
    // kNames.
    if (!ShowroomStock::known(vehicleIndex)) return;
    ShowroomStock::show(
        vehicleIndex, kNames[static_cast<size_t>(vehicleIndex)],
        {headingText.get(), vehicleNameText.get(), vehiclePriceDisplayText.get(), playButton, buyButton});
}

size_t Playerselection::browsable() const {
    return ShowroomStock::browsable(vehicleMeshObjs.size());
}

void Playerselection::showOnStage() {
    ShowroomStock::showOnly(vehicleMeshObjs, vehicleIndex);
    // The scene check holds Nitrous at least as long; a shorter one only lacks its displays.
    ShowroomStock::showOnly(Nitrous, vehicleIndex);
}

void Playerselection::showNextvehicle() {
    showVehicle(1);
}

void Playerselection::showPreviousvehicle() {
    showVehicle(-1);
}

void Playerselection::showVehicle(int step) {
    // The index moves first, because the stage and the page both read it.
    vehicleIndex = ShowroomStock::browse(vehicleIndex, step, browsable());
    showOnStage();
    showvehicleINFO();
}

void Playerselection::purchaseVehicle() {
    // Vehicle 0 is never sold, so of the three only 1 and 2 go on to the price check.
    if (vehicleIndex < 1 || vehicleIndex >= ShowroomStock::kItems) return;
    int price = ShowroomStock::price(vehicleIndex);
    if (!ShowroomStock::affordable(price)) {
        if (vehicleIndex == 1) logLine("Not Have Coins");
        startSequence(ShowroomStock::DelyText(NotHAveCoins));
        return;
    }
    // Set before the pop-up shows, so the price is in place when it opens.
    buyPopUPForVehicles::PlayerCost = price;
    // The showroom stays behind the pop-up.
    setActive(buyPopUp, true);
}

void Playerselection::RewardComplete() {
    TotalCoins::addToStored(kRewardCoins);
    // The wallet follows the store at once, so the next price check sees the reward.
    if (TotalCoins* wallet = TotalCoins::Static.get()) wallet->UpdateCoins();
    // Read from the store, not the wallet, so it is right even with no wallet present: 120 coins
    // plus the reward show as 170.
    if (Text* t = coins.get()) t->text = std::to_string(StoredKeys::TotalCoins.get());
}
