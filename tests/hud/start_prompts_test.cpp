// The start prompt, the tutorial skip, tutorial button chains and the best-distance banner.
#include <gtest/gtest.h>

#include "gameplay/GameController.h"
#include "hud/BestDistanceUIMover.h"
#include "hud/TutorialButtonSequencer.h"
#include "support/game_fixture.h"

using namespace rr;

namespace {

// Each test drives the fixture by simulated seconds, so the checks hang on sums of the waits
// before them.
class StartTest : public GameFixture {};

struct RunsCase {
    int storedRuns;
    bool atOnce;
};

class TutorialByRuns : public StartTest, public ::testing::WithParamInterface<RunsCase> {};

TEST_P(TutorialByRuns, FromTheSixthRunOnTheTutorialGivesWayAtOnce) {
    const RunsCase& c = GetParam();
    store->setInt("Infocount", c.storedRuns);
    ASSERT_TRUE(load());
    frames(1);
    EXPECT_EQ(GameController::Static->isGameStarted, c.atOnce);
    EXPECT_EQ(scene().find("/Canvas/HudMenu")->activeSelf(), c.atOnce);
    EXPECT_EQ(store->getInt("Infocount", 0), c.storedRuns + 1);
    seconds(2.6);
    EXPECT_TRUE(GameController::Static->isGameStarted) << "the start prompt comes all the same";
}

INSTANTIATE_TEST_SUITE_P(RunsBefore, TutorialByRuns,
                         ::testing::Values(RunsCase{0, false}, RunsCase{4, false}, RunsCase{6, true},
                                           RunsCase{20, true}),
                         [](const ::testing::TestParamInfo<RunsCase>& info) {
                             return std::to_string(info.param.storedRuns) + "Runs";
                         });

TEST_F(StartTest, APressedTutorialButtonAdvancesTheChainOnce) {
    Entity* a = scene().createEntity("A");
    Entity* b = scene().createEntity("B");
    Entity* c = scene().createEntity("C");
    b->setActive(false);
    c->setActive(false);
    auto* first = a->addComponent<TutorialButtonSequencer>();
    first->PresentButton = a;
    first->NextShownButton = b;
    auto* second = b->addComponent<TutorialButtonSequencer>();
    second->PresentButton = b;
    second->NextShownButton = c;
    frames(1);
    seconds(1);
    // A is left about 1 s into its wait, and B's own 2.5 s begin here, when B is shown.
    first->Buttonenabled(); // pressed before its 2.5 s were up
    EXPECT_FALSE(a->activeSelf());
    EXPECT_TRUE(b->activeSelf());
    // This is 3 s after A was shown, when A's timer would have run out, but only 2 s after B was.
    seconds(2.0);
    EXPECT_TRUE(b->activeSelf()) << "the cancelled timer of the first button does not advance the chain";
    seconds(0.6);
    EXPECT_FALSE(b->activeSelf());
    EXPECT_TRUE(c->activeSelf()) << "the shown button's own timer does, 2.5 s after it was shown";
}

TEST_F(StartTest, TheBannerSlidesInHoldsAndSlidesOutThenGoes) {
    Entity* e = scene().createEntity("Banner");
    e->setPosition({100, 0, 0});
    auto* m = e->addComponent<BestDistanceUIMover>();
    m->curve = Curve({{0, 0.2f, 0, 0}, {1, 1, 0, 0}});
    m->move_delay_time = 0.5f;
    frames(1);
    EXPECT_EQ(e->position(), (Vec3{-100, 0, 0})) << "it starts 200 to the left";
    seconds(0.3);
    EXPECT_EQ(e->position().x, -100) << "waiting for its delay";
    seconds(1.5);
    EXPECT_NEAR(e->position().x, 100, 0.1);
    // The reference is taken while the banner still exists, since the plain pointer can't tell
    // that the entity is gone.
    EntityRef ref(e);
    seconds(3.1);
    seconds(1);
    EXPECT_GT(e->position().x, 500) << "sliding out to the right";
    seconds(4.5);
    EXPECT_FALSE(ref) << "removed 5 s after it began to leave";
}

// With no position set the banner starts from 0 and is put at -200. Twenty seconds is well past
// the ten or so in which the moving banner above came, left and was removed.
TEST_F(StartTest, ABannerWhoseCurveIsZeroNeverMovesAndStays) {
    Entity* e = scene().createEntity("Banner");
    auto* m = e->addComponent<BestDistanceUIMover>();
    m->curve = Curve::constant(0);
    EntityRef ref(e);
    frames(1);
    seconds(20);
    EXPECT_EQ(e->position(), (Vec3{-200, 0, 0}));
    EXPECT_TRUE(ref);
}

} // namespace
