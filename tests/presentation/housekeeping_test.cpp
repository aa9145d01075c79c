// Scene housekeeping: the anti-aliasing switch, mesh batching, and the developer's numbered
// screenshots (their keys, names, counter and failures).
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include <unistd.h>

#include "platform/app/application.h"
#include "platform/app/game_loop.h"
#include "platform/core/engine.h"
#include "platform/core/log.h"
#include "platform/core/time.h"
#include "platform/input/input.h"
#include "platform/render/anti_aliasing.h"
#include "platform/render/screen.h"
#include "platform/render/static_batch.h"
#include "platform/scene/scene_data.h"
#include "platform/scene/scene_manager.h"
#include "platform/storage/stored_settings.h"
#include "presentation/takeScreenShot.h"
#include "progress/StoredKeys.h"
#include "support/temp_folder.h"

using namespace rr;
namespace fs = std::filesystem;

namespace {

// A test describes its scene as JSON, plays frames with keys fed in, and reads the screenshot
// requests from `shots`. `load` has to come before `frame`, because it makes the loop that `frame`
// runs.
class Housekeeping : public ::testing::Test {
  protected:
    // Made first and gone last: the test plays on an engine of its own, as a run of the app does.
    Engine engine;

    void SetUp() override {
        store = StoredSettings::inMemory();
        StoredSettings::setCurrent(store.get());
        dir = testTempPath("rr-housekeeping");
        fs::create_directories(dir);
        Application::Control::setDataFolder((dir / "data").string());
    }
    void TearDown() override {
        // The loop and its scene go while the settings are still current. The current pointer is
        // then cleared before `store` frees what it points to.
        loop.reset();
        StoredSettings::setCurrent(nullptr);
        fs::remove_all(dir);
    }
    void load(const std::string& entities) {
        // The temporary stream is closed at the end of this statement, so the file is complete
        // when the scene is read from it below.
        std::ofstream(dir / "T.json") << R"({"entities": [)" << entities << "]}";
        loop = std::make_unique<GameLoop>();
        SceneLoadResult r = loadSceneFile(loop->scene(), dir / "T.json");
        ASSERT_TRUE(r.ok()) << (r.errors.empty() ? "" : r.errors[0]);
    }
    // One frame with these keys pressed, then the end-of-frame captures by `capture`.
    void frame(std::vector<const char*> keys = {}) {
        // Two loop frames run: the keys go down in the first and up in the second, so the same key
        // counts as a new press in the next call. Captures requested in either one are taken after
        // both.
        loop->frame(1.0f / 60, [&] {
            for (const char* k : keys)
                Input::Feed::keyDown(k);
        });
        loop->frame(1.0f / 60, [&] {
            for (const char* k : keys)
                Input::Feed::keyUp(k);
        });
        Screen::Control::takeCaptures(capture);
    }

    struct Shot {
        std::string file;
        int factor;
    };
    std::vector<Shot> shots;
    bool failWrites = false;
    // Records the request and writes no image. `failWrites` is read at each call, so a test can
    // switch failures on and off between frames.
    Screen::Control::Capturer capture = [this](const std::string& file, int factor) -> Status {
        if (failWrites) return fail("no space left on the device");
        shots.push_back({file, factor});
        return {};
    };

    std::unique_ptr<StoredSettings> store;
    std::unique_ptr<GameLoop> loop;
    fs::path dir;
};

TEST_F(Housekeeping, AntiAliasDisableSwitchesTheMainCamerasPassOff) {
    // The switch is given no camera in the scene data and has to find the main one itself. The
    // untagged camera at depth -1 must keep its pass.
    load(
        R"({"name": "Cam", "tag": "MainCamera", "components": [{"type": "Camera"}, {"type": "AntiAliasing"}]},
            {"name": "Other", "components": [{"type": "Camera", "depth": -1}, {"type": "AntiAliasing"}]},
            {"name": "Switch", "components": [{"type": "AntiAliasDisable"}]})");
    frame();
    EXPECT_FALSE(loop->scene().find("/Cam")->getComponent<AntiAliasing>()->enabled());
    EXPECT_TRUE(loop->scene().find("/Other")->getComponent<AntiAliasing>()->enabled()) << "only the main one";
}

TEST_F(Housekeeping, AntiAliasDisableWithoutACameraDoesNothing) {
    // A pass tagged for the main camera, on an entity whose camera is off or missing: no camera draws
    // it, so nothing is the main one and the pass is left as it was.
    LogCapture log;
    load(R"({"name": "Cam", "tag": "MainCamera", "components": [{"type": "AntiAliasing"}]},
            {"name": "Off", "tag": "MainCamera", "components": [{"type": "Camera", "enabled": false},
                                                                {"type": "AntiAliasing"}]},
            {"name": "Switch", "components": [{"type": "AntiAliasDisable"}]})");
    frame();
    EXPECT_TRUE(loop->scene().find("/Cam")->getComponent<AntiAliasing>()->enabled());
    EXPECT_TRUE(loop->scene().find("/Off")->getComponent<AntiAliasing>()->enabled());
    EXPECT_NE(loop->scene().find("/Switch"), nullptr);
    // The streamed text is evaluated only when the check fails, so front() is not called on an
    // empty list.
    EXPECT_TRUE(log.lines().empty()) << log.lines().front();
}

TEST_F(Housekeeping, MeshCombinerBatchesTheMeshesBelowIt) {
    load(R"({"name": "Scenery", "components": [{"type": "MeshCombiner"}], "children": [
            {"name": "Post", "components": [{"type": "MeshRenderer"}]},
            {"name": "Sign", "position": [3, 0, 0], "components": [{"type": "MeshRenderer"}],
             "children": [{"name": "Board", "components": [{"type": "MeshRenderer"}]}]}]})");
    frame();
    // The scene data has no StaticBatch; it is there once the combiner has had its frame. Post,
    // Sign and Sign's child Board make the three members, so the batch reaches below the direct
    // children.
    auto* batch = loop->scene().find("/Scenery")->getComponent<StaticBatch>();
    ASSERT_NE(batch, nullptr);
    batch->refresh();
    EXPECT_EQ(batch->memberCount(), 3);
}

TEST_F(Housekeeping, ScreenshotKeysWorkOnlyInDeveloperMode) {
    load(R"({"name": "Shots", "components": [{"type": "takeScreenShot"}]})");
    Screen::Control::setSize(640, 1136);
    frame({"G"});
    EXPECT_TRUE(shots.empty());
    // Switched on after loading, and the next press already works, so the mode is not fixed when
    // the scene loads. The ignored first G took no number either: the file name ends in 0.
    Application::Control::setDevMode(true);
    frame({"G"});
    ASSERT_EQ(shots.size(), 1u);
    EXPECT_EQ(fs::path(shots[0].file).filename(), "ScreenShot-640X1136-0.png");
    EXPECT_EQ(fs::path(shots[0].file).parent_path(), dir / "data" / "screenshots");
    // The test's capturer creates nothing on disk, so the folder comes from the screenshot code
    // itself.
    EXPECT_TRUE(fs::is_directory(dir / "data" / "screenshots"));
    EXPECT_EQ(loop->scene().find("/Shots")->getComponent<takeScreenShot>()->resolution, "640X1136");
}

struct KeyCase {
    std::vector<const char*> keys;
    // 0 means that the keys must not give a shot.
    int factor;
};

TEST_F(Housekeeping, EachKeyGivesItsFactorAndTheFirstInOrderWins) {
    Application::Control::setDevMode(true);
    load(R"({"name": "Shots", "components": [{"type": "takeScreenShot"}]})");
    Screen::Control::setSize(100, 50);
    // With two keys down the component's own order decides, not the order they are fed in: L and
    // then J gives J's factor 3, and a single shot.
    const KeyCase cases[] = {{{"G"}, 1}, {{"H"}, 2},      {{"J"}, 3},      {{"K"}, 4},
                             {{"L"}, 5}, {{"G", "L"}, 1}, {{"L", "J"}, 3}, {{"Q"}, 0}};
    for (const KeyCase& c : cases) {
        shots.clear();
        frame(c.keys);
        if (c.factor == 0) {
            EXPECT_TRUE(shots.empty());
            continue;
        }
        ASSERT_EQ(shots.size(), 1u) << c.keys[0];
        EXPECT_EQ(shots[0].factor, c.factor) << c.keys[0];
    }
}

TEST_F(Housekeeping, ShotsInARowGetConsecutiveNumbersAndAFailedOneTakesNone) {
    Application::Control::setDevMode(true);
    load(R"({"name": "Shots", "components": [{"type": "takeScreenShot"}]})");
    Screen::Control::setSize(320, 200);
    // The stored number is the one the next shot gets, and it moves on only with a shot that
    // succeeds: G takes 41, H 42, the failed J none and K 43, which leaves 44.
    StoredKeys::number.set(41);
    frame({"G"});
    frame({"H"});
    failWrites = true;
    {
        LogCapture log;
        frame({"J"});
        ASSERT_EQ(log.lines().size(), 1u);
        EXPECT_TRUE(log.contains("not written: no space left")) << log.lines()[0];
    }
    failWrites = false;
    frame({"K"});
    ASSERT_EQ(shots.size(), 3u);
    EXPECT_EQ(fs::path(shots[0].file).filename(), "ScreenShot-320X200-41.png");
    EXPECT_EQ(fs::path(shots[1].file).filename(), "ScreenShot-320X200-42.png");
    EXPECT_EQ(fs::path(shots[2].file).filename(), "ScreenShot-320X200-43.png");
    EXPECT_EQ(StoredKeys::number.get(), 44);
}

TEST_F(Housekeeping, AScreenshotWithoutAWindowIsOneLogLineAndTheGameGoesOn) {
    Application::Control::setDevMode(true);
    load(R"({"name": "Shots", "components": [{"type": "takeScreenShot"}]})");
    // With an empty capturer the request fails like a failed write: one log line, and the counter
    // stays at 0. The plain frame at the end shows that the loop still runs afterwards.
    capture = {};
    LogCapture log;
    frame({"G"});
    EXPECT_EQ(log.lines().size(), 1u);
    EXPECT_EQ(StoredKeys::number.get(), 0);
    frame();
}

TEST_F(Housekeeping, AHugeFactorIsLoweredToFitTheLargestCapture) {
    // The screen is asked directly, so no scene is loaded. Factor 5 would make the longer side
    // 20000 pixels; the expected factor is the limit divided by 4000 in whole numbers, rounded
    // down.
    Screen::Control::setSize(4000, 2000);
    int factor = 0;
    Screen::captureScreenshot("x.png", 5, {});
    Screen::Control::takeCaptures([&](const std::string&, int f) -> Status {
        factor = f;
        return {};
    });
    EXPECT_EQ(factor, Screen::kMaxCaptureSide / 4000);
}

} // namespace
