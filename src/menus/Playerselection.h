#pragma once
// The vehicle showroom: pages through the three vehicles a run can drive on a turning showcase,
// shows each one's name, top speed and price, and sells the locked ones through the buy pop-up. It
// opens on the vehicle selected and chooses nothing by opening; paging onto a free or owned vehicle,
// "Select", "Back" and buying one choose it. Its watch-ad button pays 50 coins.
#include <string>
#include <vector>

#include "platform/scene/describe.h"
#include "platform/ui/text.h"

class Playerselection : public rr::ComponentOf<Playerselection> {
    RR_COMPONENT(Playerselection)
  public:
    static constexpr int kRewardCoins = 50;

    rr::EntityRef buyButton;
    rr::EntityRef playButton;
    rr::EntityRef buyPopUp;
    rr::EntityRef vehicleSelectionMenu;
    // The insufficient-coins panel of this showroom; the scene shows it, the code never does.
    rr::EntityRef UnsufficentCoinsForPlayerselection;
    rr::EntityRef currentequpmentmenu;
    rr::EntityRef vehicleMeshObjectParent;
    rr::EntityRef gunMeshObjectParent;
    // The notice that the coins do not suffice (ShowroomStock::kNoticeSeconds).
    rr::EntityRef NotHAveCoins;
    rr::EntityRef playerModels;
    // Turns about its vertical axis at carRotationSpeed degrees a second while it is active.
    rr::EntityRef Showcase;
    float carRotationSpeed = 10;
    // The showroom's coin display, written when a rewarded ad pays out.
    rr::Ref<rr::Text> coins;
    // The vehicle shown; each opening starts it at the stored selection. Never stored itself.
    static inline int vehicleIndex = 0;
    // One 3D vehicle per index; the vehicles to browse are those of them a run can drive.
    std::vector<rr::EntityRef> vehicleMeshObjs;
    // One nitrous display per vehicle, shown with it.
    std::vector<rr::EntityRef> Nitrous;
    rr::Ref<rr::Text> vehicleNameText;
    rr::Ref<rr::Text> vehiclePriceDisplayText;
    rr::Ref<rr::Text> headingText;

    void start() override;
    void onEnable() override;
    void onDisable() override;
    void update() override;
    void validate(std::vector<std::string>& problems) const override;

    void OnButtonClick(const std::string& ButtonName);
    // Asks the ads manager for a rewarded ad; plays no click.
    void ShowRewarded();
    // Shows the vehicle in view on the page and, if it is free or owned, chooses it.
    void showvehicleINFO();
    // Shows the vehicle in view on the page, choosing nothing (the buy pop-up's refresh).
    void showPage();
    void showNextvehicle();
    void showPreviousvehicle();
    void purchaseVehicle();
    // The rewarded ad's payout: 50 coins into the store, and the wallet and the texts refreshed.
    void RewardComplete();

  private:
    size_t browsable() const;
    void showOnStage();
    void showVehicle(int step);
};
