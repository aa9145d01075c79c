// Fifteen minutes as a newcomer plays them: from a fresh store, short runs that end at the first car,
// a pause in each, every ad closed as soon as it lets itself be, and the next run at once. The
// full-screen ads that reach the player are counted.
#include <gtest/gtest.h>

#include <cstdio>
#include <vector>

#include "gameplay/GameController.h"
#include "platform/ads/ad_overlay.h"
#include "platform/ui/button.h"
#include "support/game_fixture.h"

using namespace rr;

namespace {

class Newcomer : public GameFixture {
  protected:
    void SetUp() override {
        ASSERT_NO_FATAL_FAILURE(GameFixture::SetUp());
        adsOn(); // the fixture's 1/60 s frames: the quarter hour plays in about two seconds
    }
    // One frame as the player lives it: a full-screen ad that has just come is counted, and closed
    // as soon as its countdown lets it.
    void step() {
        frames(1);
        played += frameTime;
        const bool covered = AdOverlay::covering();
        if (covered && !coveredBefore) shownAt.push_back(played);
        coveredBefore = covered;
        if (covered) AdOverlay::clickByName("CloseAd");
    }
    // Steps until `done` holds (asked once a frame) or `limit` seconds have gone; whether it held.
    bool stepUntil(const std::function<bool()>& done, double limit) {
        for (double t = 0; t < limit; t += frameTime) {
            if (done()) return true;
            step();
        }
        return false;
    }
    // Presses a button of the game's scene as soon as a player could: shown, and no ad over it.
    bool press(const char* button, double limit) {
        return stepUntil([&] { return !AdOverlay::covering() && Button::clickByName(scene(), button); },
                         limit);
    }

    double played = 0;
    bool coveredBefore = false;
    std::vector<double> shownAt; // play seconds at each full-screen ad
};

TEST_F(Newcomer, FifteenMinutesOfShortRunsMeetAtMostOneFullScreenAdEveryThreeMinutesAndNoneAtFirst) {
    constexpr double kPlay = 15 * 60, kGrace = 5 * 60, kGap = 3 * 60;
    // The menu first, as the app starts: the place of the splash ad.
    ASSERT_TRUE(load("Mainmenu"));
    stepUntil([] { return false; }, 3);
    ASSERT_TRUE(load("GamePlay"));
    int runs = 0;
    while (played < kPlay) {
        ++runs;
        GameController* gc = GameController::Static.get();
        ASSERT_NE(gc, nullptr);
        ASSERT_TRUE(press("Pause", 10)) << "run " << runs;
        ASSERT_TRUE(press("Resume", 10)) << "run " << runs;
        ASSERT_TRUE(stepUntil([&] { return gc->isgameOver; }, 60))
            << "nobody steers: the first car ends run " << runs;
        ASSERT_TRUE(press("PlayAgain", 10)) << "run " << runs;
        ASSERT_TRUE(stepUntil(
            [&] {
                return scene().name == "GamePlay" && GameController::Static.get() &&
                       !GameController::Static.get()->isgameOver;
            },
            10));
    }
    std::printf("[ newcomer ] %d runs in %.0f s of play: %zu full-screen ads", runs, played, shownAt.size());
    for (double t : shownAt)
        std::printf(" %.0f", t);
    std::printf("\n");
    EXPECT_GT(runs, 20) << "short runs, as a newcomer's are";
    EXPECT_LE(shownAt.size(), static_cast<size_t>(kPlay / kGap));
    for (size_t i = 0; i < shownAt.size(); ++i) {
        EXPECT_GE(shownAt[i], kGrace) << "ad " << i << " came in the newcomer's first minutes";
        if (i > 0) {
            EXPECT_GE(shownAt[i] - shownAt[i - 1], kGap - 1) << "ad " << i;
        }
    }
}

} // namespace
