#pragma once
// The gun showroom: pages through the guns, shows each one's name and price with its info entity,
// sells the locked ones through the buy pop-up, and stores a free or owned gun 0 to 2 as the
// selection the moment it is shown.
#include <string>
#include <vector>

#include "platform/scene/describe.h"
#include "platform/ui/text.h"

class Gunselection : public rr::ComponentOf<Gunselection> {
    RR_COMPONENT(Gunselection)
  public:
    rr::EntityRef buyButton;
    rr::EntityRef playButton;
    // The info entities of gun 0, of gun 1 (and 3), and of gun 2.
    rr::EntityRef s1;
    rr::EntityRef s2;
    rr::EntityRef s3;
    rr::EntityRef buyPopUp;
    rr::EntityRef GunSelectionMenu;
    // An insufficient-coins panel; the scene shows it, the code never does.
    rr::EntityRef UnsufficentCoinsForPlayerselection;
    rr::EntityRef currentequpmentmenu;
    rr::EntityRef vehicleMeshObjectParent;
    rr::EntityRef gunMeshObjectParent;
    // The 1 s notice that the coins do not suffice.
    rr::EntityRef NotHAveCoins;
    rr::EntityRef playerModels;
    // The gun shown: kept for the app's whole run, never stored.
    static inline int GunIndex = 0;
    // One 3D gun per index; its length is the number of guns to browse.
    std::vector<rr::EntityRef> GunMeshObjs;
    rr::Ref<rr::Text> GunNameText;
    rr::Ref<rr::Text> GunPriceDisplayText;
    rr::Ref<rr::Text> headingText;

    void start() override;

    void OnButtonClick(const std::string& ButtonName);
    void showGunINFO();
    void showNextcar();
    void showPreviouscar();
    void purchasePlayer();

  private:
    void showGun(int step);
};
