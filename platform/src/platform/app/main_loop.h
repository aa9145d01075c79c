#pragma once
// The app's one main loop: frames of the game loop through a backend until the run is over (the
// player closes the window, the game or the script quits, --frames or --seconds is reached, or a
// run without a player comes to its script's end). Keeps the run's pace, its screenshots and its
// frame log. A run without a player ends with one line on stderr: how long it played, what stopped
// it, the scene it stopped on and what the game has to say of that scene (`summary`, if given).
// Returns the run's exit status (0, or 2 when a script waited for a button in vain).
#include <functional>
#include <string>

#include "platform/app/app.h"
#include "platform/app/backend.h"
#include "platform/app/game_loop.h"
#include "platform/app/input_script.h"
#include "platform/app/options.h"

namespace rr {

int runMainLoop(GameLoop& loop, Backend& backend, const Options& options, InputScriptPlayer* script,
                const RunSummary& summary = {});

} // namespace rr
