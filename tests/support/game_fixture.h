#pragma once
// A game in a test: the main loop on the game's own scenes, an in-memory store, a fixed seed and a
// fixed frame time. Input goes in through the same feed a backend uses.
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "platform/ads/ad_overlay.h"
#include "platform/ads/ads_platform.h"
#include "platform/ads/house_ads.h"
#include "platform/app/data_folder.h"
#include "platform/app/game_loop.h"
#include "platform/core/engine.h"
#include "platform/core/log.h"
#include "platform/core/random.h"
#include "platform/core/time.h"
#include "platform/input/input.h"
#include "platform/net/download.h"
#include "platform/scene/scene_manager.h"
#include "platform/storage/stored_settings.h"
#include "platform/ui/button.h"

class GameFixture : public ::testing::Test {
  protected:
    // A fixture of its own that sets up more calls this as ASSERT_NO_FATAL_FAILURE(GameFixture::SetUp()),
    // so that it stops where the game could not start.
    void SetUp() override { newRun(); }
    // A fresh game, as a new run of the app: the old game and its engine gone, a new engine, a new
    // in-memory store and the same seeds. A test that compares two runs starts the second with
    // ASSERT_NO_FATAL_FAILURE(newRun()).
    void newRun() {
        loop.reset();
        engine.reset();
        engine.emplace();
        rr::Assets::setCurrent(&gameData);
        // No test looks up a host outside this machine (the menu asks for the maker's feed).
        rr::keepDownloadsLocal(true);
        rr::Random::global().reseed(7);
        rr::AdsPlatform::reset(7);
        // Most tests play as if no ad ever fills; those about ads turn them on with adsOn().
        rr::HouseAdsSdk::Control::failLoads(true);
        store = rr::StoredSettings::inMemory();
        rr::StoredSettings::setCurrent(store.get());
        ASSERT_TRUE(rr::SceneManager::configure(ROADROT_SCENES_DIR).ok());
        loop = std::make_unique<rr::GameLoop>();
    }
    void TearDown() override {
        rr::AdOverlay::reset();
        loop.reset();
        rr::StoredSettings::setCurrent(nullptr);
    }
    // Loads one of the game's scenes; the caller stops its test when it fails:
    // ASSERT_TRUE(load("Mainmenu")).
    [[nodiscard]] ::testing::AssertionResult load(const std::string& scene = "GamePlay") {
        if (!loop)
            return ::testing::AssertionFailure() << "the game did not start, so " << scene << " cannot load";
        if (!rr::SceneManager::loadNow(loop->scene(), scene))
            return ::testing::AssertionFailure() << "the scene " << scene << " did not load";
        return ::testing::AssertionSuccess();
    }
    // Runs frames; `input` (if given) feeds each frame's events, as a backend's poll does.
    void frames(int n, const std::function<void()>& input = {}) {
        for (int i = 0; i < n; ++i)
            loop->frame(frameTime, input);
    }
    void seconds(double s, const std::function<void()>& input = {}) {
        frames(static_cast<int>(s / frameTime + 0.5), input);
    }
    // Runs frames until `done` holds (at most `limit` seconds); the seconds it took.
    double until(const std::function<bool()>& done, double limit = 10) {
        double t = 0;
        while (!done() && t < limit) {
            frames(1);
            t += frameTime;
        }
        return t;
    }
    rr::Scene& scene() { return loop->scene(); }
    // Clicks the active button bound with that name and runs the frame that carries out what it asked.
    void click(const std::string& name) {
        ASSERT_TRUE(rr::Button::clickByName(scene(), name))
            << "no active button \"" << name << "\" in " << scene().name;
        frames(1);
    }
    // A key pressed in one frame and let go in the next.
    void key(const char* k) {
        frames(1, [k] { rr::Input::Feed::keyDown(k); });
        frames(1, [k] { rr::Input::Feed::keyUp(k); });
    }
    // Whether the entity at `path` shows; one that is not there at all fails the test.
    bool shown(rr::Scene& s, const std::string& path) {
        rr::Entity* e = s.find(path);
        EXPECT_NE(e, nullptr) << path;
        return e && e->activeInHierarchy();
    }
    bool shown(const std::string& path) { return shown(scene(), path); }
    void adsOn() { rr::HouseAdsSdk::Control::failLoads(false); }

    // The game's data as a run of the app reads it (its scenes, then its own assets): a build
    // without fontconfig draws with the game's own font. It outlives every engine that points at it.
    rr::DataFolder gameData{{ROADROT_SCENES_DIR, ROADROT_ASSETS_DIR}};
    // Before the rest, so it is gone after everything the test plays with: each test plays on an
    // engine of its own, as each run of the app does.
    std::optional<rr::Engine> engine;
    float frameTime = 1.0f / 60.0f;
    std::unique_ptr<rr::StoredSettings> store;
    std::unique_ptr<rr::GameLoop> loop;
};
