/*
 * Sells nitrous upgrades on three lines, one per vehicle. Counts, prices and coins are read from
 * the store whenever they are needed, so update() redraws the price texts from it and a purchase
 * has no text to refresh. A press goes from OnButtonClick() to buyUpgrade(), which checks,
 * charges, raises the price and stores the new count. start() shows the markers of earlier
 * upgrades, and buyUpgrade() adds just the new one.
 */
#include "menus/StoreMenu.h"

#include "menus/PurchaseCelebration.h"
#include "menus/ShowroomStock.h"
#include "platform/app/application.h"
#include "platform/core/log.h"
#include "platform/input/input.h"
#include "presentation/SoundController.h"
#include "progress/StoredKeys.h"
#include "progress/TotalCoins.h"

using namespace rr;

void StoreMenu::describe(Describe<StoreMenu>& d) {
    d.field("Nitrous1", &StoreMenu::Nitrous1);
    d.field("Nitrous2", &StoreMenu::Nitrous2);
    d.field("Nitrous3", &StoreMenu::Nitrous3);
    d.field("Nitrous1Cost", &StoreMenu::Nitrous1Cost);
    d.field("Nitrous2Cost", &StoreMenu::Nitrous2Cost);
    d.field("Nitrous3Cost", &StoreMenu::Nitrous3Cost);
    d.field("unSufficentCoinsParent", &StoreMenu::unSufficentCoinsParent);
    d.field("mainMenuParent", &StoreMenu::mainMenuParent);
    d.field("StoreMenuParent", &StoreMenu::StoreMenuParent);
    d.field("Nitrous1cost_text", &StoreMenu::Nitrous1cost_text);
    d.field("Nitrous2cost_text", &StoreMenu::Nitrous2cost_text);
    d.field("Nitrous3cost_text", &StoreMenu::Nitrous3cost_text);
    d.field("priceCoins", &StoreMenu::priceCoins);
    d.field("celebrations", &StoreMenu::celebrations);
    d.op("OnButtonClick", &StoreMenu::OnButtonClick);
}
RR_REGISTER_COMPONENT(StoreMenu)

void StoreMenu::validate(std::vector<std::string>& problems) const {
    const char* names[] = {"Nitrous1", "Nitrous2", "Nitrous3"};
    // `names` follows the order of markers(), so entry v names the line being checked. A line with
    // too few markers would have nothing to show for its last upgrades.
    for (int v = 0; v < StoredKeys::kSelectableItems; ++v)
        if (markers(v).size() < static_cast<size_t>(StoredKeys::kMaxNitrousUpgrades))
            problems.push_back(std::string(names[v]) + " needs a marker for each of the " +
                               std::to_string(StoredKeys::kMaxNitrousUpgrades) + " upgrades");
}

// Any index other than 0 or 1 gets the third line, so callers must keep to 0 to 2.
const std::vector<EntityRef>& StoreMenu::markers(int vehicle) const {
    return vehicle == 0 ? Nitrous1 : vehicle == 1 ? Nitrous2 : Nitrous3;
}

// With two upgrades bought, a stored 300 is used as it stands, while a stored 0 gives 100 * (2 +
// 1) = 300.
int32_t StoreMenu::nextPrice(int vehicle) {
    int32_t stored = StoredKeys::NitrousCost(vehicle).get();
    // A price below the first one (a damaged store) would sell for nothing or pay the player.
    return stored >= kPriceStep ? stored : kPriceStep * (StoredKeys::nitrousUpgrades(vehicle) + 1);
}

void StoreMenu::start() {
    for (int v = 0; v < StoredKeys::kSelectableItems; ++v) {
        const std::vector<EntityRef>& line = markers(v);
        // Stops at the end of the count or of the list, whichever comes first. Markers past the
        // count are not touched, so they keep the state the scene gave them.
        for (int i = 0; i < StoredKeys::nitrousUpgrades(v) && static_cast<size_t>(i) < line.size(); ++i)
            setActive(line[static_cast<size_t>(i)], true);
    }
}

void StoreMenu::update() {
    // Each line shows the price it charges, or that it is full.
    showPrice(0, Nitrous1cost_text, "");
    showPrice(1, Nitrous2cost_text, " ");
    showPrice(2, Nitrous3cost_text, "");
    // Wiping the player's progress is for developers only.
    if (Application::isDevMode() && Input::getKey("D")) StoredKeys::deleteAll();
}

void StoreMenu::showPrice(int vehicle, const Ref<Text>& text, const char* prefix) {
    // At or above the limit, so a count stored too high also reads as full.
    bool full = StoredKeys::nitrousUpgrades(vehicle) >= StoredKeys::kMaxNitrousUpgrades;
    if (Text* t = text.get()) t->text = full ? kMaxed : prefix + std::to_string(nextPrice(vehicle));
    // The list of coins may be shorter than the lines; a line without one shows just its text.
    if (static_cast<size_t>(vehicle) < priceCoins.size())
        setActive(priceCoins[static_cast<size_t>(vehicle)], !full);
}

void StoreMenu::OnButtonClick(const std::string& ButtonName) {
    if (ButtonName == "Nitrous1") {
        logLine("Clicked on buy item1");
        IncraseNitrousforVehicle1();
    } else if (ButtonName == "Nitrous2") {
        logLine("Clicked on buy item2");
        IncraseNitrousforVehicle2();
    } else if (ButtonName == "Nitrous3") {
        IncraseNitrousforVehicle3();
    } else {
        // Returns before the click, so a name this menu does not handle makes no sound here.
        return;
    }
    // Reached for a refused purchase too: buyUpgrade() reports no result, and the press still
    // clicks.
    SoundController::Click("StoreMenu");
}

// The button names count from 1, the vehicle index from 0.
void StoreMenu::IncraseNitrousforVehicle1() {
    buyUpgrade(0);
}

void StoreMenu::IncraseNitrousforVehicle2() {
    buyUpgrade(1);
}

void StoreMenu::IncraseNitrousforVehicle3() {
    buyUpgrade(2);
}

void StoreMenu::buyUpgrade(int vehicle) {
    // Read once, before anything is stored, because it serves twice below: a count of 2 shows
    // marker 2, the third, and stores 3.
    int32_t count = StoredKeys::nitrousUpgrades(vehicle);
    if (count >= StoredKeys::kMaxNitrousUpgrades) return;
    int32_t price = nextPrice(vehicle);
    // The two differ only when nextPrice() rejected the stored value and worked one out from the
    // upgrade count.
    if (int32_t stored = StoredKeys::NitrousCost(vehicle).get(); stored != price)
        logLine("Stored \"" + StoredKeys::NitrousCost(vehicle).name + "\" = " + std::to_string(stored) +
                " is no price; charging " + std::to_string(price));
    TotalCoins* wallet = TotalCoins::Static.need("StoreMenu");
    // A missing wallet brings up the same notice as too few coins, and nothing has been stored
    // yet.
    if (!wallet || !ShowroomStock::affordable(price)) {
        startSequence(ShowroomStock::DelyText(unSufficentCoinsParent));
        return;
    }
    // Opened only once the sale is certain, and held to the end so that the charge, the next price
    // and the count are written within it.
    StoredKeys::Change purchase;
    // Charges the price worked out above, before the key moves on to the next one: an upgrade
    // bought for 100 leaves 200 stored. A fourth one bought for 400 still stores 500, which a full
    // line neither shows nor charges.
    wallet->SubtractCoins(price);
    // In 64 bits: the key holds the sum at the top of its range instead of wrapping round to a debt.
    StoredKeys::NitrousCost(vehicle).set(int64_t{price} + kPriceStep);
    const std::vector<EntityRef>& line = markers(vehicle);
    if (static_cast<size_t>(count) < line.size()) setActive(line[static_cast<size_t>(count)], true);
    StoredKeys::Nitrous(vehicle).set(int64_t{count} + 1);
    // A line without a celebration host still sells; it just goes uncelebrated.
    if (static_cast<size_t>(vehicle) < celebrations.size())
        PurchaseCelebration::on(celebrations[static_cast<size_t>(vehicle)]);
}
