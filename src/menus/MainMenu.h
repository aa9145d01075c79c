#pragma once
// The main menu panel: "Play" opens the equipment panel, "Store" the nitrous store, "More" and
// "Review" the maker's page on the store; RateUS and MoreGames have buttons of their own.
#include <string>

#include "platform/scene/describe.h"

class MainMenu : public rr::ComponentOf<MainMenu> {
    RR_COMPONENT(MainMenu)
  public:
    // The store's page of the maker's games; its "id" is left empty.
    static inline const std::string kDeveloperPage = "https://play.google.com/store/apps/developer?id=";

    rr::EntityRef MainMenuParent;
    rr::EntityRef StoreMunuParent;
    // The vehicle showroom panel; MainMenu only carries it for the scene data.
    rr::EntityRef PlayerSelectionmenuParent;
    rr::EntityRef currentequpmentmenu;
    rr::EntityRef playerModels;

    void start() override;
    void onEnable() override;
    void onDisable() override;

    void OnButtunClick(const std::string& ButtonName);
    void RateUS();
    void MoreGames();
};
