// The immediate-mode GUI pass: callbacks run for owners that are alive, active and enabled, in the
// order they were added, and what they draw is kept for the renderer.
#include <gtest/gtest.h>

#include "ui/ui_fixture.h"

using namespace rr;

namespace {

// Covers who runs in a pass and what survives it. The callbacks log to a local vector while their
// drawing goes to the command list, so the order of calls and the order of commands are checked
// separately.
TEST_F(UiTest, ImmediateGuiRunsLiveOwnersInOrderAndKeepsTheirDrawing) {
    std::vector<std::string> ran;
    auto* splash = scene.createEntity("Splash")->addComponent<Probe>();
    auto* overlay = scene.createEntity("Overlay")->addComponent<Probe>();
    ImmediateGui::add(splash, [&] {
        ran.push_back("splash");
        // The width is read inside the callback, so it is that of the pass being run: 800 here,
        // checked below as rect.width.
        ImmediateGui::box({0, 0, static_cast<float>(ImmediateGui::screenWidth()), 40});
    });
    ImmediateGui::add(overlay, [&] {
        ran.push_back("overlay");
        ImmediateGui::label({10, 10, 300, 30}, "FPS 60", 20);
    });
    ImmediateGui::run(800, 600);
    EXPECT_EQ(ran, (std::vector<std::string>{"splash", "overlay"}));
    ASSERT_EQ(ImmediateGui::commands().size(), 2u);
    EXPECT_EQ(ImmediateGui::commands()[0].kind, ImmediateGui::Command::Box);
    EXPECT_EQ(ImmediateGui::commands()[0].rect.width, 800);
    EXPECT_EQ(ImmediateGui::commands()[1].text, "FPS 60");

    // The vector belongs to the test and has to be emptied by hand; the command list restarts with
    // the pass.
    ran.clear();
    splash->setEnabled(false);
    ImmediateGui::run(800, 600);
    EXPECT_EQ(ran, (std::vector<std::string>{"overlay"})) << "a disabled owner is skipped";
    EXPECT_EQ(ImmediateGui::commands().size(), 1u) << "each pass starts afresh";

    ran.clear();
    // Enabled again first, so that its silence below can come from remove() and not from the
    // earlier setEnabled(false).
    splash->setEnabled(true);
    scene.destroy(&overlay->entity());
    scene.processRemovals();
    ImmediateGui::remove(splash);
    ImmediateGui::run(800, 600);
    EXPECT_TRUE(ran.empty()) << "a removed owner and a destroyed one are gone";
}

TEST_F(UiTest, ACallbackRemovingAnotherStopsItInTheSamePass) {
    std::vector<std::string> ran;
    auto* first = scene.createEntity("First")->addComponent<Probe>();
    auto* second = scene.createEntity("Second")->addComponent<Probe>();
    ImmediateGui::add(first, [&] {
        ran.push_back("first");
        // The second owner is still alive and enabled, and its turn comes later in this same pass,
        // so a pass working from a copy of the list taken at the start would still run it.
        ImmediateGui::remove(second);
    });
    ImmediateGui::add(second, [&] { ran.push_back("second"); });
    ImmediateGui::run(100, 100);
    EXPECT_EQ(ran, (std::vector<std::string>{"first"}));
}

} // namespace
