#pragma once
// The gun showroom: pages through the three guns a run can fire, shows each one's name and price with
// its info entity, and sells the locked ones through the buy pop-up. It opens on the gun selected and
// chooses nothing by opening; paging onto a free or owned gun, "Select", "Back" and buying one choose
// it.
#include <string>
#include <vector>

#include "platform/scene/describe.h"
#include "platform/ui/text.h"

class Gunselection : public rr::ComponentOf<Gunselection> {
    RR_COMPONENT(Gunselection)
  public:
    rr::EntityRef buyButton;
    rr::EntityRef playButton;
    // The info entities of gun 0, 1 and 2.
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
    // The notice that the coins do not suffice (ShowroomStock::kNoticeSeconds).
    rr::EntityRef NotHAveCoins;
    rr::EntityRef playerModels;
    // The gun shown; each opening starts it at the stored selection. Never stored itself.
    static inline int GunIndex = 0;
    // One 3D gun per index; the guns to browse are those of them a run can fire.
    std::vector<rr::EntityRef> GunMeshObjs;
    rr::Ref<rr::Text> GunNameText;
    rr::Ref<rr::Text> GunPriceDisplayText;
    rr::Ref<rr::Text> headingText;

    void start() override;
    void onEnable() override;

    void OnButtonClick(const std::string& ButtonName);
    // Shows the gun in view on the page and, if it is free or owned, chooses it.
    void showGunINFO();
    // Shows the gun in view on the page, choosing nothing (the buy pop-up's refresh).
    void showPage();
    void showNextcar();
    void showPreviouscar();
    void purchasePlayer();

  private:
    size_t browsable() const;
    void showGun(int step);
};
