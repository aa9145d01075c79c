#pragma once
// The SDL2 window backend: a resizable window with an OpenGL 3.3 core context, real input, the
// renderer, and a frame cap. It runs the same main loop as the headless backend.
#include <string>

#include "platform/app/game_loop.h"
#include "platform/app/input_script.h"
#include "platform/app/options.h"

namespace rr {

struct WindowRun {
    // False when no window could be made at all (no display, no OpenGL 3.3): `error` says why, in
    // one line, and nothing has run.
    bool started = false;
    std::string error;
    // The build has no window backend at all: the app says so and runs headless instead.
    bool noBackend = false;
    int status = 0;
};

// Runs frames until the player closes the window, the script quits, or --frames/--seconds is
// reached. `script` may be null.
WindowRun runWindow(GameLoop& loop, const Options& options, InputScriptPlayer* script);

} // namespace rr
