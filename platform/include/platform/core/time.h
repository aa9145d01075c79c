#pragma once
// Game time. The main loop advances it; components only read it (and set the time scale).
#include <cstdint>

namespace rr {

class Time {
  public:
    // The fixed physics step, in seconds of game time.
    static constexpr float fixedDeltaTime = 0.02f;

    // Seconds of game time of this frame (the physics step's length inside a physics step).
    static float deltaTime();
    // Seconds of this frame regardless of the time scale.
    static float unscaledDeltaTime();
    // Seconds of game time since the app started.
    static double time();
    // Seconds of frame time since the app started, regardless of the time scale.
    static double unscaledTime();
    // Seconds of game time since the current scene was loaded ("level time").
    static float timeSinceLevelLoad();
    static float timeScale();
    // Negative scales are taken as 0.
    static void setTimeScale(float scale);
    // Frames run since the app started.
    static int64_t frameCount();
    static bool inFixedStep();
    // True once game time has reached `t` (with a margin for the sums of frame times).
    static bool reached(double t) { return time() + 1e-6 >= t; }

    // For the main loop and tests.
    struct Control {
        static void reset();
        static void beginFrame(float unscaledDelta);
        // A frame in which the game is suspended (an ad covers it): frame time runs, game time not.
        static void beginSuspendedFrame(float unscaledDelta);
        static void beginFixedStep();
        static void endFixedStep();
        static void levelLoaded();
    };
};

} // namespace rr
