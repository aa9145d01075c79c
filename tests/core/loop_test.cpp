// The order of a frame, as the main loop runs it.
#include <gtest/gtest.h>

#include <algorithm>

#include "core/probe.h"
#include "platform/app/game_loop.h"
#include "platform/core/engine.h"
#include "platform/core/time.h"

using namespace rr;

namespace {

class Scheduler : public ComponentOf<Scheduler> {
    RR_COMPONENT(Scheduler)
  public:
    void start() override {
        journal().push_back("s.start");
        invoke("Tick", 0.0f);
        startSequence([]() -> TimedSequence {
            co_await NextFrame{};
            journal().push_back("s.sequence");
        }());
    }
    void update() override { journal().push_back("s.update"); }
    void lateUpdate() override { journal().push_back("s.late"); }
    void onDisable() override { journal().push_back("s.disable"); }
    void Tick() { journal().push_back("s.Tick"); }
};

} // namespace

void Scheduler::describe(Describe<Scheduler>& d) {
    d.op("Tick", &Scheduler::Tick);
}
RR_REGISTER_COMPONENT(Scheduler)

namespace {

class LoopOrder : public ::testing::Test {
  protected:
    // Made first and gone last: the test plays on an engine of its own, as a run of the app does.
    Engine engine;

    void SetUp() override { journal().clear(); }
    GameLoop loop;
};

TEST_F(LoopOrder, AFrameRunsPhysicsThenFramesThenCallsThenAfterFramesThenRemovals) {
    struct Case {
        float dt;
        std::vector<std::string> expected;
    };
    Entity* e = loop.scene().createEntity("p");
    e->addComponent<Probe>()->label = "p";
    e->addComponent<Scheduler>();
    journal().clear();
    std::vector<Case> cases = {
        // First frame, shorter than a step: starts, then the frame; the zero-delay call is due.
        {0.01f, {"p.start", "s.start", "p.update", "s.update", "s.Tick", "p.late", "s.late"}},
        // Enough for one step: the physics step comes before the frame; the sequence's frame is over.
        {0.01f, {"p.fixed", "p.update", "s.update", "s.sequence", "p.late", "s.late"}},
        // Two steps' worth of time: two physics steps.
        {0.04f, {"p.fixed", "p.fixed", "p.update", "s.update", "p.late", "s.late"}},
    };
    for (size_t i = 0; i < cases.size(); ++i) {
        journal().clear();
        loop.frame(cases[i].dt);
        EXPECT_EQ(journal(), cases[i].expected) << "frame " << i + 1;
    }
    journal().clear();
    loop.scene().destroy(e);
    loop.frame(0.001f);
    EXPECT_EQ(journal(), (std::vector<std::string>{"p.update", "s.update", "p.late", "s.late", "p.disable",
                                                   "s.disable"}));
}

TEST_F(LoopOrder, AtTimeScaleZeroNoPhysicsStepRunsButFramesDo) {
    Entity* e = loop.scene().createEntity("p");
    e->addComponent<Probe>()->label = "p";
    loop.frame(0.001f);
    Time::setTimeScale(0);
    journal().clear();
    for (int i = 0; i < 10; ++i)
        loop.frame(0.05f);
    EXPECT_EQ(std::count(journal().begin(), journal().end(), "p.fixed"), 0);
    EXPECT_EQ(std::count(journal().begin(), journal().end(), "p.update"), 10);
}

TEST_F(LoopOrder, AStallRunsABoundedNumberOfStepsInsteadOfSpiralling) {
    Entity* e = loop.scene().createEntity("p");
    e->addComponent<Probe>()->label = "p";
    loop.frame(0.001f);
    journal().clear();
    loop.frame(5.0f);
    EXPECT_EQ(std::count(journal().begin(), journal().end(), "p.fixed"), GameLoop::kMaxStepsPerFrame);
    journal().clear();
    loop.frame(0.02f);
    EXPECT_EQ(std::count(journal().begin(), journal().end(), "p.fixed"), 1) << "the backlog was dropped";
}

} // namespace
