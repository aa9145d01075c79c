#include "hud/Zub_IngameUiControl.h"

#include "gameplay/GameController.h"

using namespace rr;

void Zub_IngameUiControl::describe(Describe<Zub_IngameUiControl>& d) {
    d.singleton("Static", &Zub_IngameUiControl::Static);
    d.field("doOnce", &Zub_IngameUiControl::doOnce);
    d.op("GameEnd", &Zub_IngameUiControl::GameEnd);
}
RR_REGISTER_COMPONENT(Zub_IngameUiControl)

void Zub_IngameUiControl::start() {
    Static.set(this);
}

void Zub_IngameUiControl::GameEnd() {
    if (doOnce) return;
    doOnce = true;
    if (GameController* gc = GameController::Static.need("Zub_IngameUiControl.GameEnd"))
        gc->isgameOver = true;
}
