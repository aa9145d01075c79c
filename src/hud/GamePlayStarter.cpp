/*
 * Schedules Show_Info, which swaps the panels and sets isGameStarted on the GameController.
 */
#include "hud/GamePlayStarter.h"

#include "gameplay/GameController.h"
#include "progress/StoredKeys.h"

using namespace rr;

void GamePlayStarter::describe(Describe<GamePlayStarter>& d) {
    d.field("hud", &GamePlayStarter::hud);
    d.field("tutorial_info", &GamePlayStarter::tutorial_info);
    d.op("Show_Info", &GamePlayStarter::Show_Info);
}
RR_REGISTER_COMPONENT(GamePlayStarter)

void GamePlayStarter::start() {
    invoke("Show_Info", kStartDelay);
    // Counted as the scene starts, not when Show_Info runs, so a run left during the delay is
    // included.
    StoredKeys::Infocount.set(int64_t{StoredKeys::Infocount.get()} + 1);
}

void GamePlayStarter::Show_Info() {
    if (Entity* h = hud.get()) h->setActive(true);
    if (GameController* gc = GameController::Static.need("GamePlayStarter.Show_Info"))
        gc->isGameStarted = true;
    if (Entity* t = tutorial_info.get()) t->setActive(false);
}
