#pragma once
// The nitrous store: up to four upgrades per vehicle, each one more boost a run and 100 coins dearer
// than the one before. All its state is in the store; the markers show the upgrades bought.
#include <string>
#include <vector>

#include "platform/scene/describe.h"
#include "platform/ui/text.h"

class StoreMenu : public rr::ComponentOf<StoreMenu> {
    RR_COMPONENT(StoreMenu)
  public:
    static constexpr int kPriceStep = 100;

    // The upgrade markers of vehicle 0, 1 and 2: marker i shows once i + 1 upgrades are bought.
    std::vector<rr::EntityRef> Nitrous1;
    std::vector<rr::EntityRef> Nitrous2;
    std::vector<rr::EntityRef> Nitrous3;
    // Declared for the scene data; the prices come from the store.
    int32_t Nitrous1Cost = 100;
    int32_t Nitrous2Cost = 100;
    int32_t Nitrous3Cost = 100;
    // The notice that the coins do not suffice (ShowroomStock::kNoticeSeconds).
    rr::EntityRef unSufficentCoinsParent;
    // Declared for the scene data; the way back is the back key's or a button's own.
    rr::EntityRef mainMenuParent;
    rr::EntityRef StoreMenuParent;
    rr::Ref<rr::Text> Nitrous1cost_text;
    rr::Ref<rr::Text> Nitrous2cost_text;
    rr::Ref<rr::Text> Nitrous3cost_text;
    // The coin beside each line's price, hidden once the line is full and its price reads kMaxed.
    std::vector<rr::EntityRef> priceCoins;
    // Each line's PurchaseCelebration host, celebrating an upgrade sold there.
    std::vector<rr::EntityRef> celebrations;
    // What a full line shows instead of a price: nothing more is for sale there.
    static inline const std::string kMaxed = "MAX";

    void start() override;
    void update() override;
    void validate(std::vector<std::string>& problems) const override;

    // "Nitrous1" to "Nitrous3" buy the next upgrade of vehicle 0 to 2.
    void OnButtonClick(const std::string& ButtonName);
    void IncraseNitrousforVehicle1();
    void IncraseNitrousforVehicle2();
    void IncraseNitrousforVehicle3();

  private:
    const std::vector<rr::EntityRef>& markers(int vehicle) const;
    // The price of vehicle `vehicle`'s next upgrade as the store holds it, or as its upgrade count
    // makes it when the stored price is not a price at all.
    static int32_t nextPrice(int vehicle);
    // The line's price text: its price, or kMaxed once it has all its upgrades.
    void showPrice(int vehicle, const rr::Ref<rr::Text>& text, const char* prefix);
    void buyUpgrade(int vehicle);
};
