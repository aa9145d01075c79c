/*
 * Turns the live HUD's counters and the game controller's state flags into one line of text, or an
 * empty string when either singleton is missing.
 */
#include "hud/RunSummary.h"

#include <cstdint>

#include "gameplay/GameController.h"
#include "hud/Zub_IngameUiControl.h"

std::string describeRun(const rr::Scene&) {
    const Zub_IngameUiControl* hud = Zub_IngameUiControl::Static.get();
    const GameController* game = GameController::Static.get();
    if (!hud || !game) return {};
    // Over is tested first because GameEnd() leaves isGameStarted as it was.
    const char* state = game->isgameOver      ? "run over at "
                        : game->isGameStarted ? "on the road at "
                                              : "waiting to start at ";
    const int32_t kills = hud->inGameKillsCount;
    return state + std::to_string(hud->inGameDistance) + " m, " + std::to_string(kills) +
           (kills == 1 ? " kill, " : " kills, ") + std::to_string(hud->inGameCashCount) + " cash";
}
