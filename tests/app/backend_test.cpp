// Backends: the one main loop runs its frames through whichever backend it is given, and what loads
// game data (scenes, the build order, the house ads) reads it through the run's assets.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>

#include "core/probe.h"
#include "platform/ads/house_ad_catalogue.h"
#include "platform/app/application.h"
#include "platform/app/data_folder.h"
#include "platform/app/frame_pacing.h"
#include "platform/app/game_loop.h"
#include "platform/app/main_loop.h"
#include "platform/core/engine.h"
#include "platform/core/log.h"
#include "platform/render/screen.h"
#include "platform/scene/scene_manager.h"
#include "support/memory_assets.h"
#include "support/temp_folder.h"

using namespace rr;
namespace fs = std::filesystem;

namespace {

// Binary mode keeps the bytes as they are on disk. A file that cannot be opened gives an empty
// string, because the stream iterator is at its end from the start.
std::string readFile(const fs::path& file) {
    std::ifstream in(file, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

class AssetsTest : public ::testing::Test {
  protected:
    // The journal is shared by the tests of the process, so it is emptied first. The current
    // assets are set as a plain pointer to a member of this fixture, which is why TearDown must
    // unset it before the member is destroyed.
    void SetUp() override {
        journal().clear();
        Assets::setCurrent(&memory);
    }
    void TearDown() override { Assets::setCurrent(nullptr); }
    static std::string joined(const SceneLoadResult& r) {
        std::string s;
        for (const auto& e : r.errors)
            s += e + "\n";
        return s;
    }
    Engine engine;
    MemoryAssets memory;
};

TEST_F(AssetsTest, ScenesLoadFromWhatTheRunsAssetsServe) {
    // The three files form a chain: the build order names Yard, Yard includes
    // templates/parts.json, and Gate's Probe refers to #Post, which only the included file
    // declares. A scene that loads without error has therefore followed each link.
    memory.files = {
        {"build.json", R"({"scenes": ["Yard"]})"},
        {"Yard.json", R"({"include": ["templates/parts.json"],
                          "entities": [{"name": "Gate", "components": [{"type": "Probe", "label": "gate",
                                                                         "other": "#Post"}]}]})"},
        {"templates/parts.json", R"({"templates": [{"name": "Post"}]})"},
    };
    ASSERT_TRUE(SceneManager::configure("").ok());
    EXPECT_EQ(SceneManager::buildOrder(), std::vector<std::string>{"Yard"});
    GameLoop loop;
    // By another letter case, as a player's --scene may name it: found in the assets' listing.
    ASSERT_TRUE(SceneManager::loadNow(loop.scene(), "yard"));
    EXPECT_EQ(loop.scene().name, "Yard");
    Entity* gate = loop.scene().find("/Gate");
    ASSERT_NE(gate, nullptr);
    EXPECT_NE(gate->getComponent<Probe>(), nullptr);
    EXPECT_NE(loop.scene().findTemplate("Post"), nullptr);
    // Finding the entities shows that the data was right; the list of reads shows where it came
    // from. Each of the three names must have been asked of the memory assets.
    for (const char* name : {"build.json", "Yard.json", "templates/parts.json"})
        EXPECT_NE(std::find(memory.reads.begin(), memory.reads.end(), name), memory.reads.end()) << name;
}

TEST_F(AssetsTest, MissingAssetsGetTheMessagesMissingFilesGet) {
    {
        // No files are set yet, so even build.json is missing, and that gives a single error.
        SceneLoadResult r = SceneManager::configure("");
        ASSERT_EQ(r.errors.size(), 1u);
        EXPECT_EQ(r.errors[0], "build.json: cannot read the build order");
    }
    // Two different gaps: Absent is named in the build order but has no file, while Yard exists
    // and includes a file that does not.
    memory.files = {
        {"build.json", R"({"scenes": ["Yard", "Absent"]})"},
        {"Yard.json", R"({"include": ["templates/gone.json"], "entities": []})"},
    };
    SceneLoadResult r = SceneManager::configure("");
    ASSERT_EQ(r.errors.size(), 1u) << joined(r);
    // The place in the message counts from zero, so /scenes/1 is the second entry, Absent. Yard's
    // missing include is not reported here; it comes out only when the scene is loaded.
    EXPECT_EQ(r.errors[0], "build.json: /scenes/1: no scene file Absent.json");

    GameLoop loop;
    LogCapture log;
    EXPECT_FALSE(SceneManager::loadNow(loop.scene(), "Yard"));
    EXPECT_TRUE(log.contains("gone.json: /: cannot read the file")) << log.lines().size();
    // Emptied so that the next check sees only what the second load logs.
    log.clear();
    EXPECT_FALSE(SceneManager::loadNow(loop.scene(), "Nowhere"));
    EXPECT_TRUE(log.contains("Scene Nowhere does not exist; staying in the current scene"));
}

TEST_F(AssetsTest, TheHouseAdsComeFromTheAssetsToo) {
    // The real catalogue is copied into memory under the name the loader asks for, so the content
    // parsed is the game's own while the read still goes through the assets.
    memory.files["ads/house_ads.json"] = readFile(fs::path(ROADROT_SCENES_DIR) / "ads/house_ads.json");
    std::vector<std::string> problems;
    HouseAdCatalogue cat = HouseAdCatalogue::load("ads/house_ads.json", problems);
    // The message after << is evaluated only when the check fails, so problems[0] is read only
    // when there is a problem to show.
    EXPECT_TRUE(problems.empty()) << problems[0];
    EXPECT_FALSE(cat.interstitial.empty());
    memory.files.clear();
    // The same list of problems is passed again. The first load added nothing to it, so the one
    // entry belongs to this load, which still returns a catalogue, with no ads in it.
    cat = HouseAdCatalogue::load("ads/house_ads.json", problems);
    ASSERT_EQ(problems.size(), 1u);
    EXPECT_EQ(problems[0], "house_ads.json: cannot be read: no house ads");
    EXPECT_TRUE(cat.interstitial.empty());
}

// The desktop's data: the scenes folder first, then the game's own assets.
TEST(DataFolderTest, ReadsEachNameFromTheFirstFolderThatHasIt) {
    TempFolder temp{"rr-data-folder"};
    const fs::path first = temp.path() / "scenes", second = temp.path() / "assets";
    fs::create_directories(first / "sub");
    fs::create_directories(second / "fonts");
    // Each stream is a temporary that closes at the end of its statement, so the bytes are on disk
    // before the data folder reads them.
    std::ofstream(first / "both.json") << "first";
    std::ofstream(second / "both.json") << "second";
    std::ofstream(second / "fonts/only.ttf") << "font";
    // Creates a file with no bytes, to tell an empty asset from a missing one.
    std::ofstream(first / "empty.json");
    DataFolder data({first, second});
    struct Case {
        const char* name;
        const char* bytes;     // null: not read
        const char* errorPart; // in the error when not read
    };
    for (const Case& c :
         {Case{"both.json", "first", nullptr}, Case{"fonts/only.ttf", "font", nullptr},
          Case{"empty.json", "", nullptr}, Case{"none.json", nullptr, "none.json cannot be read"},
          Case{"sub", nullptr, "it is a folder"}}) {
        AssetData a = data.readAsset(c.name);
        // This tests the pointer, not the text: empty.json has "" as its bytes, which is not null,
        // so it must be read with success and give nothing.
        if (c.bytes) {
            EXPECT_TRUE(a.ok()) << c.name << ": " << a.error;
            EXPECT_EQ(a.bytes, c.bytes) << c.name;
            EXPECT_TRUE(data.hasAsset(c.name)) << c.name;
        } else {
            EXPECT_FALSE(a.ok()) << c.name;
            EXPECT_NE(a.error.find(c.errorPart), std::string::npos) << a.error;
            EXPECT_FALSE(data.hasAsset(c.name)) << c.name;
        }
    }
    std::vector<std::string> top = data.listAssets("");
    // Sorted because the order of a folder's listing is not part of what is checked.
    std::sort(top.begin(), top.end());
    EXPECT_EQ(top, (std::vector<std::string>{"both.json", "empty.json"})) << "each name once, no folders";
    // Names come back relative to the folder asked for: only.ttf, not fonts/only.ttf.
    EXPECT_EQ(data.listAssets("fonts"), std::vector<std::string>{"only.ttf"});
}

// A backend of the test's own, as a phone's would be one more: what the main loop asks of it.
class CountingBackend : public Backend {
  public:
    explicit CountingBackend(bool realTime) : realTime_(realTime) {}
    // The callback is empty when the run has no script, and calling an empty std::function throws,
    // hence the check. Calling it inside the poll puts scripted input into the same frame as the
    // device's.
    void pollInput(float, const std::function<void()>& moreInput) override {
        ++polls;
        if (moreInput) moreInput();
    }
    void draw() override { ++draws; }
    // The request is recorded and then refused, so a test can see both what the loop asked for and
    // how it handles a failed capture.
    Status capture(const std::string& file, int) override {
        captures.push_back(file);
        return fail("the test draws nothing");
    }
    void present() override { ++presents; }
    void drawableSize(int& w, int& h) const override { w = h = 0; }
    bool realTime() const override { return realTime_; }
    // With -1 the backend stays open. With 3 it reports closed once the third frame has been
    // presented.
    bool closed() const override { return closeAfter >= 0 && presents >= closeAfter; }
    // Counts down as it answers: from 2 it returns true twice, then false at 0, and it stays false
    // as the counter goes below zero.
    bool sleepWhileHidden() override { return hiddenWaits-- > 0; }
    void waitForDisplay(bool on) override { displayWaits.push_back(on); }
    AssetData readAsset(const std::string& name) override { return memory.readAsset(name); }
    bool hasAsset(const std::string& name) override { return memory.hasAsset(name); }
    std::vector<std::string> listAssets(const std::string& folder) override {
        return memory.listAssets(folder);
    }
    FontFile findFont(const std::string& family, bool bold) override { return memory.findFont(family, bold); }

    MemoryAssets memory;
    int polls = 0, draws = 0, presents = 0, closeAfter = -1, hiddenWaits = 0;
    std::vector<std::string> captures;
    std::vector<bool> displayWaits;

  private:
    bool realTime_;
};

class MainLoopTest : public ::testing::Test {
  protected:
    // Declared before the loop, so the engine is built first and destroyed last.
    Engine engine;
    GameLoop loop;
};

TEST_F(MainLoopTest, EachFrameIsPolledDrawnAndShownThroughTheBackend) {
    CountingBackend backend(false);
    Options o;
    o.frames = 5;
    // Time 0.0 is due from the very first frame, so an empty list of captures shows that the
    // request was passed over, not that its time never came.
    o.screenshots = {{0.0, "never.png"}};
    // Only the second run is given this script, so its quit has no part in the five frames of the
    // first.
    InputScriptPlayer script(parseInputScript(std::string("0 quit\n")).events);
    EXPECT_EQ(runMainLoop(loop, backend, o, nullptr), 0);
    EXPECT_EQ(backend.polls, 5);
    EXPECT_EQ(backend.draws, 5);
    EXPECT_EQ(backend.presents, 5);
    EXPECT_TRUE(backend.captures.empty()) << "--screenshot needs a player's backend, as before";
    EXPECT_TRUE(backend.displayWaits.empty());
    // The script is fed inside the poll, and its quit ends the run after that frame.
    CountingBackend scripted(false);
    EXPECT_EQ(runMainLoop(loop, scripted, o, &script), 0);
    // The options still allow five frames, so a single poll means that the quit ended the run and
    // not the frame limit.
    EXPECT_EQ(scripted.polls, 1);
}

TEST_F(MainLoopTest, APlayersBackendRunsUntilClosedAndTakesTheScreenshotsAskedFor) {
    CountingBackend backend(true);
    backend.closeAfter = 3;
    backend.hiddenWaits = 2;
    Options o;
    o.fpsGiven = true;
    o.fps = 0; // no cap: no waiting between frames, nor for the display
    FramePacing::Control::setCommandLine(0);
    o.screenshots = {{0.0, "first.png"}, {100.0, "late.png"}};
    LogCapture log;
    bool heard = false, written = true;
    // Asked for before the loop starts and answered during the run. The flag for success starts as
    // true, so finding it false proves that the callback carried the failure.
    Screen::captureScreenshot("asked.png", 1, [&](const Status& w) {
        heard = true;
        written = w.ok();
    });
    EXPECT_EQ(runMainLoop(loop, backend, o, nullptr), 0);
    EXPECT_EQ(backend.presents, 3) << "two hidden waits are no frames";
    EXPECT_EQ(backend.polls, 3);
    EXPECT_EQ(backend.displayWaits, std::vector<bool>{false});
    // A screenshot the game asked for is taken before one from the command line that is due in the
    // same frame.
    EXPECT_EQ(backend.captures, (std::vector<std::string>{"asked.png", "first.png"}));
    EXPECT_TRUE(heard);
    EXPECT_FALSE(written);
    EXPECT_TRUE(log.contains("screenshot first.png failed: the test draws nothing"));
    // Three frames come nowhere near 100 seconds, and a screenshot whose time never came is logged
    // when the run ends.
    EXPECT_TRUE(log.contains("screenshot late.png not taken: the run ended at"));
}

// A browser steps the loop at its animation frames: a step never sleeps, makes no frame before the
// frame's time is due nor while the game cannot be seen, and the run ends as the blocking loop's does.
TEST_F(MainLoopTest, ASteppedLoopReturnsWithoutAFrameUntilOneIsDue) {
    CountingBackend backend(true);
    backend.closeAfter = 2;
    Options o;
    FramePacing::Control::setCommandLine(2); // a frame each half second
    // With this pacing a step that is too early returns to its caller instead of sleeping, so the
    // test can call it again and again and count the frames between calls.
    MainLoop main(loop, backend, o, nullptr, {}, MainLoop::Pacing::Returns);
    EXPECT_EQ(main.step(), MainLoop::Step::Continue);
    EXPECT_EQ(backend.presents, 1);
    // Called straight after the first frame, long before the half second is over, so the loop goes
    // on but nothing is presented.
    EXPECT_EQ(main.step(), MainLoop::Step::Continue);
    EXPECT_EQ(backend.presents, 1) << "the next frame is not due yet, and the step did not wait for it";
    EXPECT_EQ(backend.polls, 1);
    // One hidden step: the next call uses this up, and the one after it finds the game in view
    // again.
    backend.hiddenWaits = 1;
    EXPECT_EQ(main.step(), MainLoop::Step::Continue);
    EXPECT_EQ(backend.presents, 1) << "no frame while hidden";
    // Back in view, the clock starts afresh: the frame is due at once.
    EXPECT_EQ(main.step(), MainLoop::Step::Continue);
    EXPECT_EQ(backend.presents, 2);
    // The close is noticed at the start of a further step, so this one ends the run without a
    // third frame.
    EXPECT_EQ(main.step(), MainLoop::Step::Done) << "closed after its second frame";
    EXPECT_EQ(main.finish(), 0);
    // The choice is handed to the backend once over five steps, not with each frame. It is true
    // here, where a frame rate of 0 gave false.
    EXPECT_EQ(backend.displayWaits, std::vector<bool>{true});
}

} // namespace
