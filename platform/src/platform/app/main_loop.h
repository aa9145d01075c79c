#pragma once
// The app's one main loop: frames of the game loop through a backend until the run is over (the
// player closes the window, the game or the script quits, --frames or --seconds is reached, or a
// run without a player comes to its script's end). Keeps the run's pace, its screenshots and its
// frame log. A run without a player ends with one line on stderr: how long it played, what stopped
// it, the scene it stopped on and what the game has to say of that scene (`summary`, if given).
//
// The loop goes a step at a time, so that it can be run by whoever owns the frames: the desktop's
// blocking loop steps it until it is done, a browser steps it at each of its animation frames.
#include <functional>
#include <memory>
#include <string>

#include "platform/app/app.h"
#include "platform/app/backend.h"
#include "platform/app/game_loop.h"
#include "platform/app/input_script.h"
#include "platform/app/options.h"

namespace rr {

class MainLoop {
  public:
    enum class Step { Continue, Done };
    // Who waits for the next frame's time: the loop itself (it sleeps, as the desktop's blocking
    // loop does), or the one stepping it (a browser's animation frame comes when it comes; a step
    // before the frame's time is due returns without one).
    enum class Pacing { Sleeps, Returns };

    // Everything given outlives the loop.
    MainLoop(GameLoop& loop, Backend& backend, const Options& options, InputScriptPlayer* script,
             const RunSummary& summary = {}, Pacing pacing = Pacing::Sleeps);
    ~MainLoop();
    MainLoop(const MainLoop&) = delete;
    MainLoop& operator=(const MainLoop&) = delete;

    // One turn of the loop: a frame, or none while the game cannot be seen or its time is not due.
    // Done once the run is over; not stepped again after that.
    Step step();
    // What the run's end says and closes; the run's exit status (0, or 2 when a script waited for
    // a button in vain or could not be read on). Once, after the step that was Done.
    int finish();

  private:
    struct State;
    std::unique_ptr<State> s_;
};

// The blocking loop: steps until done and finishes.
int runMainLoop(GameLoop& loop, Backend& backend, const Options& options, InputScriptPlayer* script,
                const RunSummary& summary = {});

} // namespace rr
