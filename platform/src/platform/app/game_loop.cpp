#include "platform/app/game_loop.h"

#include "platform/ads/ad_overlay.h"
#include "platform/ads/ads_platform.h"
#include "platform/audio/audio.h"
#include "platform/core/time.h"
#include "platform/input/input.h"
#include "platform/net/download.h"
#include "platform/physics/physics_world.h"
#include "platform/render/visibility.h"
#include "platform/scene/scene_manager.h"
#include "platform/storage/stored_settings.h"
#include "platform/ui/ui.h"

namespace rr {

GameLoop::GameLoop() : physics_(std::make_unique<PhysicsWorld>()) {
    PhysicsWorld::setCurrent(physics_.get());
}

GameLoop::~GameLoop() {
    if (PhysicsWorld::current() == physics_.get()) PhysicsWorld::setCurrent(nullptr);
}

void GameLoop::frame(float unscaledDt, const std::function<void()>& poll,
                     const std::function<void()>& render) {
    // Between frames: the ad SDKs' loads complete and their events reach the game.
    AdsPlatform::beginFrame();
    const bool covered = AdsPlatform::covering();
    if (covered)
        Time::Control::beginSuspendedFrame(unscaledDt);
    else
        Time::Control::beginFrame(unscaledDt);

    // 1. input
    Input::Feed::beginFrame();
    if (poll) poll();
    Input::Feed::endPoll(unscaledDt);
    if (covered) {
        // A full-screen ad covers the game, as a phone's ad covers the app: only the ad hears the
        // input and runs; the scene stands still (no steps, no game time) and is only drawn.
        AdOverlay::processInput();
        AdsPlatform::update(unscaledDt);
        if (render) render();
        Audio::setSilenced(true);
        Audio::update();
        if (SceneManager::processPending(scene_)) Ui::sceneLoaded();
        return;
    }
    Ui::processInput(scene_);

    // 2. physics
    accumulator_ += Time::deltaTime();
    int steps = 0;
    constexpr double kEpsilon = 1e-7;
    while (accumulator_ + kEpsilon >= Time::fixedDeltaTime) {
        if (steps == kMaxStepsPerFrame) {
            accumulator_ = 0;
            break;
        }
        accumulator_ -= Time::fixedDeltaTime;
        ++steps;
        ++physicsSteps_;
        scene_.runStarts();
        Time::Control::beginFixedStep();
        scene_.runFixedUpdates();
        physics_->step(Time::fixedDeltaTime);
        physics_->deliverEvents();
        Time::Control::endFixedStep();
    }

    // 3. start, frame step
    scene_.runStarts();
    scene_.runUpdates();
    // 4. finished downloads reach their handles, then delayed calls and sequences
    deliverDownloads();
    scene_.runScheduled();
    // 5. after-frame step
    scene_.runLateUpdates();
    // 6. removals
    scene_.processRemovals();
    // The ad overlays' countdowns (frame time).
    AdsPlatform::update(unscaledDt);
    // 7, 8. visibility and render
    updateVisibility(scene_);
    if (render) render();
    // Sources take this frame's volume, pitch and switches; finished sounds free their voices.
    Audio::setSilenced(false);
    Audio::update();

    // A store that could not be written at start is tried again every few seconds, not every frame.
    StoredSettings::current().poll();

    if (SceneManager::processPending(scene_)) Ui::sceneLoaded();
}

} // namespace rr
