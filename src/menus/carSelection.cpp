/*
 * Lets the player page through cars by casting rays from the pointer at 3D button colliders. A
 * press gives the button under the pointer its pressed look; a release restores the looks and acts
 * on whatever is then under the pointer. Paging moves the static carIndex, turns on that one mesh
 * and ends in showcarINFO, which fills the texts and picks the play or buy button. carIndex serves
 * both the scene's mesh list and the fixed kCarTable, so it is checked against the one about to be
 * indexed. Buying here only opens a panel; no coins are taken.
 */
#include "menus/carSelection.h"

#include <array>
#include <string_view>

#include "platform/app/application.h"
#include "platform/core/entity.h"
#include "platform/core/log.h"
#include "platform/input/input.h"
#include "platform/ui/canvas.h"
#include "presentation/SoundController.h"
#include "progress/StoredKeys.h"
#include "progress/TotalCoins.h"

using namespace rr;

void carSelection::describe(Describe<carSelection>& d) {
    d.field("uiCamera", &carSelection::uiCamera);
    d.field("buttonRenders", &carSelection::buttonRenders);
    d.field("buttonTexture", &carSelection::buttonTexture);
    d.field("buyButton", &carSelection::buyButton);
    d.field("playButton", &carSelection::playButton);
    d.field("buyPopUp", &carSelection::buyPopUp);
    d.field("InAPPMenu", &carSelection::InAPPMenu);
    d.field("loadingLevelObj", &carSelection::loadingLevelObj);
    d.field("menuObj", &carSelection::menuObj);
    d.staticField("carIndex", &carSelection::carIndex);
    d.field("carMeshObjs", &carSelection::carMeshObjs).nonEmpty();
    d.field("carSpeedDisplayText", &carSelection::carSpeedDisplayText);
    d.field("carPriceDisplayText", &carSelection::carPriceDisplayText);
    d.field("headingText", &carSelection::headingText);
    d.op("showNextcar", &carSelection::showNextcar);
    d.op("showPreviouscar", &carSelection::showPreviouscar);
    d.op("showcarINFO", &carSelection::showcarINFO);
    d.op("purchasecars", &carSelection::purchasecars);
}
RR_REGISTER_COMPONENT(carSelection)

namespace {

// The price is display text and is never parsed; the purchase check reads coinsForPopUp alone.
struct CarInfo {
    const char* heading;
    const char* speed;
    const char* price;
    int coinsForPopUp; // 0: always owned
};

// The texts are the screen's own, spaces included; the last car opens its pop-up below the price
// it shows.
constexpr std::array<CarInfo, carSelection::kCars> kCarTable = {{
    {"MODEL : Hunter ", "Top speed : 120 kmh", "PRice  :    FREE ", 0},
    {"MODEL : Eagle", "Top speed : 130 kmh", "PRice  :     1000 ", 1000},
    {"MODEL : Racer ", "Top speed : 130 kmh", "PRice  :     3000 ", 3000},
    {"MODEL : Racer-X", "Top speed : 140 kmh", "PRice  :     4000 ", 4000},
    {"MODEL : F1-Bike", "Top speed : 160 kmh", "PRice  :     5000 ", 5000},
    {"MODEL : Truck", "Top speed : 180 kmh", "PRice  :     7000 ", 6000},
}};

// Entry i is the entity name whose renderer is buttonRenders[i], so both lists must keep the same
// order.
constexpr std::array<std::string_view, 5> kButtonNames = {"next", "previous", "play", "buycar", "wwq"};
constexpr int kDebugCoins = 999999;

// A reference that resolves to nothing is skipped, so a scene without one of the texts still shows
// the others.
void setText(const Ref<TextMesh>& t, const char* text) {
    if (TextMesh* m = t.get()) m->text = text;
}

void setTexture(const Ref<MeshRenderer>& r, const TextureName& look) {
    if (MeshRenderer* m = r.get()) m->setTexture(look.name);
}

} // namespace

// These are reports only; the pointer handlers keep their own size and null checks and run with
// shorter lists too.
void carSelection::validate(std::vector<std::string>& problems) const {
    if (buttonRenders.size() < kButtonNames.size())
        problems.push_back(
            "buttonRenders needs the five buttons' renderers (next, previous, play, buycar, wwq)");
    if (buttonTexture.size() < 2) problems.push_back("buttonTexture needs the normal and the pressed look");
    if (!uiCamera) problems.push_back("uiCamera needs the camera the pointer looks through");
}

void carSelection::start() {
    logLine("carSelection is Attached to " + entity().name);
}

void carSelection::onEnable() {
    // The index outlives the scene: coming back shows the car it points at, with its texts, rather
    // than the scene's first car under another car's index.
    if (carIndex < 0 || carIndex >= static_cast<int32_t>(carMeshObjs.size())) carIndex = 0;
    // Every mesh is set, on or off, so exactly one shows whatever state the meshes were in before.
    for (size_t i = 0; i < carMeshObjs.size(); ++i)
        setActive(carMeshObjs[i], static_cast<int32_t>(i) == carIndex);
    if (carIndex != 0) showOwnership();
    showcarINFO();
}

void carSelection::update() {
    // The press is handled before the release, so a click that starts and ends within one frame
    // still leaves the normal look.
    if (Input::getMouseButtonDown(0)) MouseDown(Input::mousePosition());
    if (Input::getMouseButtonUp(0)) MouseUp(Input::mousePosition());
    if (!Application::isDevMode()) return;
    if (Input::getKeyUp("P"))
        if (TotalCoins* w = TotalCoins::Static.need("carSelection's P key")) w->AddCoins(kDebugCoins);
    if (Input::getKeyUp("Q"))
        if (TotalCoins* w = TotalCoins::Static.need("carSelection's Q key")) w->ClearCoins();
}

// A miss leaves hit as the previous ray set it, so callers must test the result before reading
// hit.
bool carSelection::castPointer(Vec3 position) {
    Camera* cam = uiCamera.get();
    if (!cam) return false;
    Ray ray = cam->screenPointToRay(position.x, position.y, Canvas::screenWidth(), Canvas::screenHeight());
    RaycastHit found;
    if (!Physics::raycast(ray.origin, ray.direction, kRayLength, found)) return false;
    hit = found;
    return true;
}

void carSelection::MouseDown(Vec3 position) {
    if (!castPointer(position)) return;
    SoundController::Click("carSelection");
    const std::string& name = hit.entity->name;
    logLine("mouse hit on " + name);
    // The loop stops at the shorter of the two lists; a collider with another name clicks but
    // changes no look.
    for (size_t i = 0; i < kButtonNames.size() && i < buttonRenders.size(); ++i)
        if (name == kButtonNames[i] && buttonTexture.size() > 1)
            setTexture(buttonRenders[i], buttonTexture[1]);
}

void carSelection::MouseUp(Vec3 position) {
    // The looks are restored before the ray is cast, so a button pressed and then dragged off
    // returns to normal even when the release hits nothing.
    if (!buttonTexture.empty())
        for (const auto& r : buttonRenders)
            setTexture(r, buttonTexture[0]);
    if (!castPointer(position)) return;
    // Only the entity under the release counts: pressing "next" and letting go over "play" plays.
    const std::string& name = hit.entity->name;
    if (name == "next") {
        showNextcar();
    } else if (name == "previous") {
        showPreviouscar();
    } else if (name == "play") {
        setActive(loadingLevelObj, true);
        entity().setActive(false);
    } else if (name == "buycar") {
        purchasecars();
    }
}

void carSelection::showNextcar() {
    if (carMeshObjs.empty()) return;
    // Wraps at the scene's list, not at kCars: with six meshes, 4 goes to 5, and 5 goes to 0.
    carIndex = carIndex + 1 >= static_cast<int32_t>(carMeshObjs.size()) ? 0 : carIndex + 1;
    for (const auto& car : carMeshObjs)
        setActive(car, false);
    setActive(carMeshObjs[static_cast<size_t>(carIndex)], true);
    showcarINFO();
}

void carSelection::showPreviouscar() {
    if (carMeshObjs.empty()) return;
    // From 0 with six meshes this gives 5. An index left at 5 over a list of three becomes 4 here,
    // and the check below brings it to 2.
    carIndex = carIndex - 1 < 0 ? static_cast<int32_t>(carMeshObjs.size()) - 1 : carIndex - 1;
    // Beyond the scene's list (fewer cars than before) it starts again from the last one.
    if (carIndex >= static_cast<int32_t>(carMeshObjs.size()))
        carIndex = static_cast<int32_t>(carMeshObjs.size()) - 1;
    for (const auto& car : carMeshObjs)
        setActive(car, false);
    setActive(carMeshObjs[static_cast<size_t>(carIndex)], true);
    showcarINFO();
}

void carSelection::showcarINFO() {
    // A mesh beyond the table has no row; the texts and buttons then stay as they were.
    if (carIndex < 0 || carIndex >= kCars) return;
    const CarInfo& car = kCarTable[static_cast<size_t>(carIndex)];
    setText(headingText, car.heading);
    setText(carSpeedDisplayText, car.speed);
    setText(carPriceDisplayText, car.price);
    // The first car is free, so its stored flag is not consulted.
    if (carIndex == 0) {
        setActive(playButton, true);
        setActive(buyButton, false);
    } else {
        showOwnership();
    }
}

void carSelection::showOwnership() {
    // Only a stored value of exactly 1 counts as owned. The two buttons take opposite states, so
    // one replaces the other.
    bool owned = StoredKeys::iscarPurchased(carIndex).get() == 1;
    setActive(playButton, owned);
    setActive(buyButton, !owned);
}

void carSelection::purchasecars() {
    // Index 0 is refused because the first car is never for sale.
    if (carIndex < 1 || carIndex >= kCars) return;
    TotalCoins* wallet = TotalCoins::Static.need("carSelection's purchase");
    if (!wallet) return;
    // Reaching the threshold exactly is enough: for the Eagle, 1000 coins open the pop-up and 999
    // open the coin shop.
    if (wallet->totalCoins >= kCarTable[static_cast<size_t>(carIndex)].coinsForPopUp)
        setActive(buyPopUp, true);
    else
        setActive(InAPPMenu, true);
}
