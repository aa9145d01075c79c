#pragma once
// The page's main loop: the browser owns the frames, so the run is stepped at each of its
// animation frames (web_loop.cpp), and main returns while the game goes on.
#include <memory>

#include "platform/app/backend_registry.h"

namespace rr::web {

// Steps the run at every animation frame from now on, but never while the store's last commit is
// still on its way to IndexedDB; once a step says the run is over, finishes it (as the desktop's
// loop does) and stops the animation frames.
void driveSteps(std::unique_ptr<SteppedRun> run);

} // namespace rr::web
