#pragma once
// The main loop. One thread; each frame, in this order:
//   1. Input: the backend's events (SDL, or the headless input script) become this frame's key,
//      pointer and sensor state; the UI delivers pointer presses, releases and shortcut clicks.
//   2. Physics: while the accumulated scaled time holds a fixed step (0.02 s): every enabled
//      component's fixedUpdate, then the physics world steps, then contact begins and ends and
//      trigger entries are delivered. At time scale 0 no physics step runs. (A component's start
//      runs before its first physics step or frame step, whichever comes first.)
//   3. start for every component that has not started yet, then every enabled component's update.
//   4. Downloads that finished on the network's worker reach their handles; then due DelayedCalls,
//      then TimedSequences whose wait is over (game time).
//   5. Every enabled component's lateUpdate (the chase camera).
//   6. Removals that came due: each component's onDisable, then its entity is gone.
//   7. Visibility: renderers no camera sees any more tell their components.
//   8. Render: cameras, then the canvas, then the immediate-mode GUI pass, then ad overlays;
//      then the sound sources take this frame's settings.
// Then a scene load that was asked for is carried out. Frame steps run on at time scale 0.
// Before step 1 the ad SDKs deliver their events (platform/ads); after step 6 the ad overlays
// count down. While a full-screen ad covers the screen, a frame is only: the ad's input, its
// countdown, the render, the sound (silenced); the scene is suspended (no steps, game time stands
// still).
#include <functional>
#include <memory>

#include "platform/core/scene.h"

namespace rr {

class PhysicsWorld;

class GameLoop {
  public:
    GameLoop();
    ~GameLoop();
    GameLoop(const GameLoop&) = delete;
    GameLoop& operator=(const GameLoop&) = delete;

    Scene& scene() { return scene_; }
    PhysicsWorld& physics() { return *physics_; }

    // Runs one frame of `unscaledDt` seconds. `poll` feeds this frame's input (step 1), `render`
    // draws it (steps 7 and 8); either may be empty (tests, headless).
    void frame(float unscaledDt, const std::function<void()>& poll = {},
               const std::function<void()>& render = {});

    // The most physics steps one frame may run; a longer stall drops the rest rather than spiral.
    static constexpr int kMaxStepsPerFrame = 8;
    int64_t physicsSteps() const { return physicsSteps_; }

  private:
    std::unique_ptr<PhysicsWorld> physics_;
    Scene scene_; // after physics_: its components unregister from the world as they go
    double accumulator_ = 0;
    int64_t physicsSteps_ = 0;
};

} // namespace rr
