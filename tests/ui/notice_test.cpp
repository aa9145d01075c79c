#include "platform/core/engine.h"
#include "platform/ui/notice.h"

#include <gtest/gtest.h>

#include "platform/core/time.h"
#include "platform/ui/immediate_gui.h"

namespace rr {
namespace {

class NoticeTest : public ::testing::Test {
  protected:
    // Made first and gone last: the test plays on an engine of its own, as a run of the app does.
    Engine engine;

    static std::vector<std::string> labels() {
        std::vector<std::string> out;
        for (const auto& c : ImmediateGui::commands())
            if (c.kind == ImmediateGui::Command::Label) out.push_back(c.text);
        return out;
    }
};

TEST_F(NoticeTest, IsDrawnOverTheTopOfTheScreenForItsSeconds) {
    Notice::show("Progress is not being saved: the disk is full");
    for (auto [w, h] : {std::pair{1280, 720}, std::pair{720, 1280}}) {
        ImmediateGui::run(w, h);
        EXPECT_EQ(labels(), std::vector<std::string>{"Progress is not being saved: the disk is full"});
        const auto& band = ImmediateGui::commands().front();
        EXPECT_EQ(band.kind, ImmediateGui::Command::Box);
        EXPECT_EQ(band.rect.y, 0);
        EXPECT_EQ(band.rect.width, static_cast<float>(w));
        EXPECT_GT(band.rect.height, 20);
    }
    // Frame time runs on while the game is paused, so the notice goes even on a frozen scene.
    Time::setTimeScale(0);
    Time::Control::beginFrame(Notice::kSeconds * 0.5);
    EXPECT_FALSE(Notice::text().empty());
    Time::Control::beginFrame(Notice::kSeconds * 0.5 + 0.01);
    EXPECT_TRUE(Notice::text().empty());
    ImmediateGui::run(1280, 720);
    EXPECT_TRUE(ImmediateGui::commands().empty());
}

TEST_F(NoticeTest, ANewerNoticeReplacesTheOneShowing) {
    Notice::show("first", 3);
    Notice::show("second", 3);
    ImmediateGui::run(1280, 720);
    EXPECT_EQ(labels(), std::vector<std::string>{"second"});
}

} // namespace
} // namespace rr
