/*
 * Switches between the main menu and the panels it leads to by activating one entity and
 * deactivating another, and passes the ad and link buttons on to AdsManager and Application.
 * OnButtunClick picks the action by the button's name, and a name it does not know does nothing
 * and plays no click. The ad calls are skipped when there is no manager.
 */
#include "menus/MainMenu.h"

#include "ads/AdsManager.h"
#include "platform/app/application.h"
#include "platform/core/time.h"
#include "platform/ui/immediate_gui.h"
#include "presentation/SoundController.h"

using namespace rr;

void MainMenu::describe(Describe<MainMenu>& d) {
    d.field("MainMenuParent", &MainMenu::MainMenuParent);
    d.field("StoreMunuParent", &MainMenu::StoreMunuParent);
    d.field("PlayerSelectionmenuParent", &MainMenu::PlayerSelectionmenuParent);
    d.field("currentequpmentmenu", &MainMenu::currentequpmentmenu);
    d.field("playerModels", &MainMenu::playerModels);
    d.op("OnButtunClick", &MainMenu::OnButtunClick);
    d.op("RateUS", &MainMenu::RateUS);
    d.op("MoreGames", &MainMenu::MoreGames);
}
RR_REGISTER_COMPONENT(MainMenu)

void MainMenu::start() {
    // The showroom's models start hidden here; Playerselection shows them when it starts.
    setActive(playerModels, false);
    if (AdsManager* ads = AdsManager::Instance()) ads->ShowBanner();
    // The driving scene's pause stops time, and its Home button comes here without restarting it.
    Time::setTimeScale(1);
}

void MainMenu::onEnable() {
    // Registered under this component, the key by which onDisable removes it, so the callback does
    // not outlast the enabled menu.
    ImmediateGui::add(Ref<Component>(this), [] {
        if (AdsManager* ads = AdsManager::Instance()) ads->ShowSplashAd();
    });
}

void MainMenu::onDisable() {
    ImmediateGui::remove(this);
}

void MainMenu::OnButtunClick(const std::string& ButtonName) {
    if (ButtonName == "Play") {
        SoundController::Click("MainMenu");
        setActive(MainMenuParent, false);
        setActive(currentequpmentmenu, true);
    } else if (ButtonName == "More" || ButtonName == "Review") {
        Application::openUrl(kDeveloperPage);
        SoundController::Click("MainMenu");
    } else if (ButtonName == "Store") {
        setActive(StoreMunuParent, true);
        setActive(MainMenuParent, false);
        SoundController::Click("MainMenu");
    }
}

void MainMenu::RateUS() {
    if (AdsManager* ads = AdsManager::need("MainMenu.RateUS")) ads->RateUs();
}

void MainMenu::MoreGames() {
    // The address comes from the ads manager, so without one the button opens nothing.
    if (AdsManager* ads = AdsManager::need("MainMenu.MoreGames")) Application::openUrl(ads->moreFun);
}
