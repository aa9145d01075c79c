/*
 * Keeps a menu wallet in step with the stored coin total. Both amount changes write the store
 * through addToStored() and then call UpdateCoins(), which reads the store again into the cached
 * total and the text. update() compares store and cache, so it also catches writes that did not
 * come through this component.
 */
#include "progress/TotalCoins.h"

#include "platform/app/application.h"
#include "platform/input/input.h"
#include "presentation/SoundController.h"
#include "progress/StoredKeys.h"

using namespace rr;

void TotalCoins::describe(Describe<TotalCoins>& d) {
    d.field("MainMenuParent", &TotalCoins::MainMenuParent);
    d.field("LoadingMenuParent", &TotalCoins::LoadingMenuParent);
    d.field("PlayerSelectionParent", &TotalCoins::PlayerSelectionParent);
    d.field("ControlselectionMenuParent", &TotalCoins::ControlselectionMenuParent);
    d.field("ByPopupMenuParent", &TotalCoins::ByPopupMenuParent);
    d.field("UnSufficentCoinsMenuParent", &TotalCoins::UnSufficentCoinsMenuParent);
    d.field("LevelSelectionMenuParent", &TotalCoins::LevelSelectionMenuParent);
    d.field("StoreMenuParent", &TotalCoins::StoreMenuParent);
    d.field("InnAppMenuParent", &TotalCoins::InnAppMenuParent);
    d.field("UnsufficentCoinsForPlayerselectionMenu", &TotalCoins::UnsufficentCoinsForPlayerselectionMenu);
    d.singleton("Static", &TotalCoins::Static);
    d.field("TotalCoinstext", &TotalCoins::TotalCoinstext);
    d.field("totalCoins", &TotalCoins::totalCoins);
    d.op("UpdateCoins", &TotalCoins::UpdateCoins);
    d.op("ClearCoins", &TotalCoins::ClearCoins);
    d.op("OnButtonClic", &TotalCoins::OnButtonClic);
    d.op("DeActive", &TotalCoins::DeActive);
}
RR_REGISTER_COMPONENT(TotalCoins)

void TotalCoins::start() {
    // The refresh comes before publishing, so whoever finds the wallet through Static already sees
    // a filled cache.
    UpdateCoins();
    Static.set(this);
}

void TotalCoins::update() {
    if (StoredKeys::TotalCoins.get() != totalCoins) UpdateCoins();
    // Everything below this return is for developer mode; work every player needs belongs above
    // it.
    if (!Application::isDevMode()) return;
    if (Input::getKeyDown("P")) AddCoins(kDebugCoins);
    if (Input::getKeyDown("Q")) StoredKeys::deleteAll();
}

void TotalCoins::UpdateCoins() {
    totalCoins = StoredKeys::TotalCoins.get();
    if (Text* t = TotalCoinstext.get()) t->text = std::to_string(StoredKeys::TotalCoins.get());
}

// The sum is formed in 64 bits and clamped by the key: 2147483000 plus 10000 gives 2147493000,
// which is stored as 2147483647.
void TotalCoins::addToStored(int64_t delta) {
    // Saturates at the ends of the int range: a wallet that wrapped round from the top to a large debt
    // would lose the player everything they earned.
    StoredKeys::TotalCoins.set(int64_t{StoredKeys::TotalCoins.get()} + delta);
}

void TotalCoins::AddCoins(int AddingCoins) {
    addToStored(AddingCoins);
    UpdateCoins();
}

void TotalCoins::SubtractCoins(int SubtractingCoins) {
    // Widened before negating, because the lowest int has no positive counterpart in 32 bits. The
    // balance is not checked: 100 less 300 stores -200.
    addToStored(-static_cast<int64_t>(SubtractingCoins));
    UpdateCoins();
}

int TotalCoins::getCoinCount() const {
    return StoredKeys::TotalCoins.get();
}

void TotalCoins::ClearCoins() {
    StoredKeys::deleteAll();
}

void TotalCoins::OnButtonClic(const std::string& ButtonName) {
    if (ButtonName != "BuyCoins") return;
    // The coin shop is among the panels hidden here, so it must be shown afterwards.
    DeActive();
    if (Entity* e = InnAppMenuParent.get()) e->setActive(true);
    SoundController::Click("TotalCoins");
}

void TotalCoins::DeActive() {
    for (const EntityRef* panel :
         {&MainMenuParent, &LoadingMenuParent, &PlayerSelectionParent, &ControlselectionMenuParent,
          &ByPopupMenuParent, &UnSufficentCoinsMenuParent, &LevelSelectionMenuParent, &StoreMenuParent,
          &InnAppMenuParent, &UnsufficentCoinsForPlayerselectionMenu})
        if (Entity* e = panel->get()) e->setActive(false);
}
