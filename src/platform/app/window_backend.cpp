#include "platform/app/window_backend.h"

namespace rr {

// Stand-in until the SDL backend lands: there is no window to make yet.
WindowRun runWindow(GameLoop&, const Options&, InputScriptPlayer*) {
    WindowRun r;
    r.error = "this build has no window backend yet: running headless";
    r.noBackend = true;
    return r;
}

} // namespace rr
