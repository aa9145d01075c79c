// The draw statistics: --stats asks for them, the overlay is drawn only while they are asked for (or
// the developer's F3 has shown it), and their text says "n/a" for a GPU time the driver cannot give.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/app/application.h"
#include "platform/app/options.h"
#include "platform/core/engine.h"
#include "platform/input/input.h"
#include "platform/render/draw_stats.h"
#include "platform/ui/immediate_gui.h"
#include "platform/ui/stats_overlay.h"

using namespace rr;

namespace {

TEST(StatsOption, StatsIsOffUnlessAskedForAndTheHelpNamesIt) {
    EXPECT_FALSE(parseOptions({"--headless"}).options.stats);
    // The option takes no value of its own: --frame-log right after it is still read as an option
    // and gets its file name.
    ParsedOptions p = parseOptions({"--stats", "--frame-log", "frames.txt"});
    EXPECT_TRUE(p.error.empty()) << p.error;
    EXPECT_TRUE(p.options.stats);
    EXPECT_EQ(p.options.frameLog, "frames.txt");
    EXPECT_NE(usageText().find("--stats"), std::string::npos);
}

class StatsOverlayTest : public ::testing::Test {
  protected:
    // One frame of the interface's pass, with `key` going down in it if given; true when the
    // overlay's panel was drawn.
    bool frame(const char* key = nullptr) {
        // The press is fed between the start and the end of the poll, so it counts in this frame.
        // The release is fed after the poll has ended, which makes a key given to the next call a
        // new press and not one still held.
        Input::Feed::beginFrame();
        if (key) Input::Feed::keyDown(key);
        Input::Feed::endPoll(1.0f / 60);
        if (key) Input::Feed::keyUp(key);
        ImmediateGui::run(1280, 720);
        // The search is limited to position 0, so this is a test for a prefix: the overlay's text
        // is known by starting with "draws ".
        for (const ImmediateGui::Command& c : ImmediateGui::commands())
            if (c.kind == ImmediateGui::Command::Label && c.text.rfind("draws ", 0) == 0) return true;
        return false;
    }
    Engine engine;
};

TEST_F(StatsOverlayTest, TheOverlayIsDrawnOnlyWhileTheStatisticsAreShown) {
    EXPECT_FALSE(frame());
    EXPECT_TRUE(ImmediateGui::commands().empty()) << "nothing at all is drawn for it";
    DrawStats::setShown(true);
    EXPECT_TRUE(frame());
    // The panel comes first in the list and the text second, so the text is drawn over its
    // background.
    ASSERT_EQ(ImmediateGui::commands().size(), 2u) << "a panel and its text";
    const ImmediateGui::Command& panel = ImmediateGui::commands()[0];
    EXPECT_EQ(panel.kind, ImmediateGui::Command::Box);
    EXPECT_EQ(panel.rect.x, 0);
    EXPECT_EQ(panel.rect.y, 0);
    // Integer division makes the limit 426, so the panel must be narrower than a third of the 1280
    // wide screen.
    EXPECT_LT(panel.rect.width, 1280 / 3) << "a small corner of the screen";
    EXPECT_GE(ImmediateGui::commands()[1].fontSize, 11) << "still readable";
    EXPECT_EQ(ImmediateGui::commands()[1].text, DrawStats::last().overlayText());
    DrawStats::setShown(false);
    EXPECT_FALSE(frame());
}

TEST_F(StatsOverlayTest, F3ShowsAndHidesTheOverlayInDeveloperModeOnly) {
    EXPECT_FALSE(frame(StatsOverlay::kToggleKey)) << "a player's F3 does nothing";
    Application::Control::setDevMode(true);
    // The press takes effect before the interface is drawn, so the overlay is already there in the
    // frame of the press. A frame without the key leaves it as it is, and the next press hides it.
    EXPECT_TRUE(frame(StatsOverlay::kToggleKey));
    EXPECT_TRUE(frame()) << "it stays until the key comes again";
    EXPECT_FALSE(frame(StatsOverlay::kToggleKey));
    EXPECT_FALSE(DrawStats::shown());
}

TEST(FrameStatsText, EveryFigureIsWrittenAndAGpuTimeThatIsNotInReadsNotAvailable) {
    FrameStats f;
    // Each count is different, so two figures swapped in the text would show. The state changes
    // are the sum of binds and toggles: 3 + 4 + 5 + 6 = 18.
    f.counts = {.drawCalls = 12,
                .triangles = 3456,
                .programBinds = 3,
                .textureBinds = 4,
                .bufferBinds = 5,
                .stateToggles = 6,
                .fullScreenPasses = 2};
    f.cpuMs = 1.234;
    // The GPU time has not been set yet, so it reads n/a. The CPU time keeps three decimals in the
    // log, 1.234, and two in the overlay, 1.23.
    EXPECT_EQ(f.logColumns(), "draws=12 triangles=3456 state=18 programs=3 textures=4 buffers=5 toggles=6 "
                              "passes=2 cpu_ms=1.234 gpu_ms=n/a");
    EXPECT_EQ(f.overlayText(), "draws 12  triangles 3456\nfull-screen passes 2\nstate changes 18\n"
                               "programs 3  textures 4\nbuffers 5  toggles 6\ncpu 1.23 ms  gpu n/a");
    // Once a GPU time is in, both texts give it with two decimals, and only the overlay adds the
    // unit.
    f.gpuMs = 2.5;
    EXPECT_NE(f.logColumns().find(" gpu_ms=2.50"), std::string::npos);
    EXPECT_NE(f.overlayText().find("gpu 2.50 ms"), std::string::npos);
}

} // namespace
