#pragma once
// The vehicle showroom: pages through the vehicles on a turning showcase, shows each one's name,
// top speed and price, sells the locked ones through the buy pop-up, and stores a free or owned
// vehicle 0 to 2 as the selection the moment it is shown. Its watch-ad button pays 50 coins.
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
    // The 1 s notice that the coins do not suffice.
    rr::EntityRef NotHAveCoins;
    rr::EntityRef playerModels;
    // Turns about its vertical axis at carRotationSpeed degrees a second while it is active.
    rr::EntityRef Showcase;
    float carRotationSpeed = 10;
    // The showroom's coin display, written when a rewarded ad pays out.
    rr::Ref<rr::Text> coins;
    // The vehicle shown: kept for the app's whole run, never stored.
    static inline int vehicleIndex = 0;
    // One 3D vehicle per index; its length is the number of vehicles to browse.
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
    void showvehicleINFO();
    void showNextvehicle();
    void showPreviousvehicle();
    void purchaseVehicle();
    // The rewarded ad's payout: 50 coins into the store, and the wallet and the texts refreshed.
    void RewardComplete();

  private:
    void showVehicle(int step);
};
