// The browser's animation frames drive the run: emscripten's main loop at the display's rate
// (requestAnimationFrame), with main returning at once and the runtime kept alive (the page is
// linked without EXIT_RUNTIME). Nothing blocks: a step that has no frame to make returns, and the
// browser comes back at its next frame.
#include "platform/web/web_loop.h"

#include <emscripten.h>

#include "platform/core/check.h"
#include "platform/web/web_store.h"

namespace rr::web {
namespace {

// The run being stepped, while there is one.
SteppedRun* gRun = nullptr;

void stepOnce(void*) {
    // A commit is durable before the game goes on: a step waits, frames long if need be, for the
    // sync it started. A tab closed meanwhile loses no more than one closed during that sync.
    if (storeSyncPending()) return;
    if (gRun->step()) return;
    emscripten_cancel_main_loop();
    std::unique_ptr<SteppedRun> run(gRun);
    gRun = nullptr;
    // A page has no exit status to give: what ended the run is in the log already.
    (void)run->finish();
}

} // namespace

void driveSteps(std::unique_ptr<SteppedRun> run) {
    RR_ASSERT(!gRun, "one run at a time is stepped by the browser");
    gRun = run.release();
    emscripten_set_main_loop_arg(stepOnce, nullptr, 0, 0);
}

} // namespace rr::web
