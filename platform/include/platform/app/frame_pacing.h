#pragma once
// How the window paces its frames: a frame cap (frames a second, 0 for none) and whether each swap
// waits for the display's refresh. The player picks both in the settings; a --fps on the command
// line wins over the player's choice for the whole run (benchmarks and tests need their own pace).
// The window reads the choice every frame, so a change shows from the next frame on.
#include <optional>

namespace rr {

class FramePacing {
  public:
    // The player's choice: `cap` frames a second (0: no cap; anything below 0 counts as none).
    static void choose(int cap, bool vsync);
    // The cap in force: the command line's when it gave one, else the player's.
    static int cap();
    // Whether swaps wait for the display. With --fps the command line decides this too: a cap
    // waits, none (--fps 0) does not.
    static bool vsync();
    // Seconds from one frame's start to the next one's: 1 / cap, or 0 without a cap.
    static double interval();

    struct Control {
        // Back to 60 frames a second with the display's refresh, and no command line.
        static void reset();
        // --fps N, or nothing when it was not given.
        static void setCommandLine(std::optional<int> fps);
    };
};

} // namespace rr
