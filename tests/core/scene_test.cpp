// Entities, handles, cloning, removal and scheduling, driven phase by phase.
#include <gtest/gtest.h>

#include <limits>

#include <algorithm>
#include <set>

#include "core/probe.h"
#include "platform/core/engine.h"
#include "platform/core/log.h"
#include "platform/core/math.h"
#include "platform/core/random.h"
#include "platform/core/time.h"

using namespace rr;

namespace {

// Drives the scene's phases by hand instead of through the game loop. No physics step is run, so
// the journals here hold no "fixed" entries.
class SceneTest : public ::testing::Test {
  protected:
    // Made first and gone last: the test plays on an engine of its own, as a run of the app does.
    Engine engine;

    // The journal is one static list for the whole process, so entries from an earlier test would
    // otherwise show up in this one's comparison.
    void SetUp() override { journal().clear(); }
    // One frame of the loop's non-physics phases.
    void frame(float dt = 1.0f / 60.0f) {
        // The clock moves first, so the phases see this frame's time. Scheduled calls and
        // sequences come between updates and late updates, and removals come last, which is why
        // something destroyed before a frame still takes part in it.
        Time::Control::beginFrame(dt);
        scene.runStarts();
        scene.runUpdates();
        scene.runScheduled();
        scene.runLateUpdates();
        scene.processRemovals();
    }
    // The label is set only after addComponent has returned. On an active entity, awake and enable
    // have then already been journaled under the default label "probe"; later calls carry the
    // given one.
    Probe* probe(const std::string& label, Entity* parent = nullptr) {
        Entity* e = scene.createEntity(label, parent);
        auto* p = e->addComponent<Probe>();
        p->label = label;
        return p;
    }
    Scene scene;
};

TEST_F(SceneTest, AddedComponentAwakesAndEnablesAtOnceThenStartsBeforeItsFirstFrame) {
    Entity* e = scene.createEntity("a");
    auto* p = e->addComponent<Probe>(); // label is still the default when awake runs
    p->label = "a";
    frame();
    frame();
    EXPECT_EQ(journal(), (std::vector<std::string>{"probe.awake", "probe.enable", "a.start", "a.update",
                                                   "a.late", "a.update", "a.late"}));
}

// Start is owed once per component, and it waits for as long as the component is switched off.
TEST_F(SceneTest, ComponentsSwitchedOffWaitForTheirStartAndStartInJoinOrderOnceEnabled) {
    Probe* first = probe("first");
    Probe* second = probe("second");
    Probe* third = probe("third");
    Entity* late = scene.createEntity("late");
    late->setActive(false);
    auto* lateProbe = late->addComponent<Probe>();
    lateProbe->label = "late";
    first->setEnabled(false);
    second->setEnabled(false);
    // These frames let the third probe start and run while the other two stay pending, so its
    // start falls before the journal is cleared.
    for (int i = 0; i < 5; ++i)
        frame();
    journal().clear();
    // Enabled between passes, the later joiner first: they start in the order they joined.
    second->setEnabled(true);
    // The enable entries follow the order of these calls, second before first. The starts in the
    // next frame follow joining order instead, first before second.
    first->setEnabled(true);
    frame();
    // This entity was inactive before its component was added, so even awake has been held back.
    // Activation runs awake and enable at once, and start follows in the next frame.
    late->setActive(true);
    frame();
    EXPECT_EQ(journal(), (std::vector<std::string>{
                             "second.enable", "first.enable", "first.start", "second.start", "first.update",
                             "second.update", "third.update", "first.late",  "second.late",  "third.late",
                             "late.awake",    "late.enable",  "late.start",  "first.update", "second.update",
                             "third.update",  "late.update",  "first.late",  "second.late",  "third.late",
                             "late.late"}));
    EXPECT_TRUE(third->started());
}

// The frame run while the parent is inactive must add nothing to the journal. The child is never
// switched off itself; it follows its parent both ways, after the parent each time.
TEST_F(SceneTest, DeactivatingAParentDisablesChildrenAndStopsTheirFrames) {
    Probe* parent = probe("parent");
    probe("child", &parent->entity());
    frame();
    journal().clear();
    parent->entity().setActive(false);
    frame();
    parent->entity().setActive(true);
    EXPECT_EQ(journal(),
              (std::vector<std::string>{"parent.disable", "child.disable", "parent.enable", "child.enable"}));
}

// Destroying the parent takes the child along. Both still get a full frame, then their disable
// calls, parent first.
TEST_F(SceneTest, RemovalRunsTheDisableStepAtTheEndOfTheFrameAndEmptiesHandles) {
    Probe* p = probe("doomed");
    Probe* child = probe("kid", &p->entity());
    EntityRef ref(&p->entity());
    Ref<Probe> childRef(child);
    frame();
    journal().clear();
    scene.destroy(&p->entity());
    EXPECT_TRUE(ref) << "removal waits for the end of the frame";
    frame();
    EXPECT_EQ(journal(), (std::vector<std::string>{"doomed.update", "kid.update", "doomed.late", "kid.late",
                                                   "doomed.disable", "kid.disable"}));
    EXPECT_FALSE(ref);
    EXPECT_FALSE(childRef);
    EXPECT_EQ(ref.get(), nullptr);
}

// The 60 frames make 1 s, and the 120 at scale zero add nothing, though they would be 2 s of real
// time. Another 31 frames bring the total to about 1.517 s, one frame past the 1.5 s delay, so
// rounding cannot decide the result.
TEST_F(SceneTest, DelayedRemovalCountsGameTimeAndStandsStillAtTimeScaleZero) {
    Probe* p = probe("bullet");
    EntityRef ref(&p->entity());
    scene.destroy(&p->entity(), 1.5f);
    for (int i = 0; i < 60; ++i)
        frame(); // 1 s
    EXPECT_TRUE(ref);
    Time::setTimeScale(0);
    for (int i = 0; i < 120; ++i)
        frame();
    EXPECT_TRUE(ref);
    Time::setTimeScale(1);
    for (int i = 0; i < 31; ++i)
        frame();
    EXPECT_FALSE(ref);
}

// Two components of the same type share the entity, which shows that the removal takes the one it
// was given and not whatever the type finds.
TEST_F(SceneTest, DelayedComponentRemovalTakesTheComponentOnlyAtTheFramesEndAfterGameTime) {
    Probe* going = probe("going");
    Entity& host = going->entity();
    auto* staying = host.addComponent<Probe>();
    staying->label = "staying";
    Ref<Probe> goingRef(going);
    EntityRef hostRef(&host);
    frame();
    host.removeComponent(going, 0.5f);
    for (int i = 0; i < 15; ++i)
        frame(); // 0.25 s
    Time::setTimeScale(0);
    for (int i = 0; i < 60; ++i)
        frame();
    EXPECT_TRUE(goingRef) << "the delay counts game time";
    Time::setTimeScale(1);
    // Together with the first 15 frames this makes 29/60 s, just short of the delay. The next
    // frame reaches 0.5 s, so the component still updates in it and is disabled at its end.
    for (int i = 0; i < 14; ++i)
        frame(); // 0.4833 s
    EXPECT_TRUE(goingRef);
    EXPECT_EQ(host.getComponent<Probe>(), going) << "it goes on as before until then";
    journal().clear();
    // Two frames are journaled: the last one with both components, then one in which only the
    // staying one runs.
    frame();
    frame();
    EXPECT_EQ(journal(),
              (std::vector<std::string>{"going.update", "staying.update", "going.late", "staying.late",
                                        "going.disable", "staying.update", "staying.late"}));
    EXPECT_FALSE(goingRef);
    EXPECT_TRUE(hostRef) << "its entity stays";
    EXPECT_EQ(host.getComponent<Probe>(), staying);
}

// The pending removal must go with its entity. If it outlived it, it would fall due after half a
// second and could strike a newcomer in the same slot; the 60 frames run well past that moment.
TEST_F(SceneTest, DelayedComponentRemovalOfAnEntityRemovedFirstIsForgotten) {
    Probe* p = probe("p");
    p->entity().removeComponent(p, 0.5f);
    scene.destroy(&p->entity());
    frame();
    Probe* q = probe("q"); // may reuse the slots
    for (int i = 0; i < 60; ++i)
        frame();
    EXPECT_NE(q->entity().getComponent<Probe>(), nullptr);
}

TEST_F(SceneTest, HandleOfARemovedEntityStaysEmptyWhenItsSlotIsReused) {
    Probe* p = probe("first");
    EntityRef ref(&p->entity());
    scene.destroy(&p->entity());
    frame();
    Probe* q = probe("second");
    EXPECT_FALSE(ref);
    EXPECT_NE(ref.get(), &q->entity());
}

TEST_F(SceneTest, CloneOfATemplatePointsItsInnerHandlesAtTheCopies) {
    Entity* t = scene.createTemplate("Car");
    // A child made under a template does not wake either: the journal is still empty after both
    // components have been added.
    Entity* wheel = scene.createEntity("Wheel", t);
    auto* p = t->addComponent<Probe>();
    p->label = "car";
    // This handle points inside the copied tree, so the clone's copy must point at the clone's own
    // wheel. The wheel's handle below points outside the tree and must keep its target.
    p->other = wheel;
    Entity* outside = scene.createEntity("Outside");
    auto* q = wheel->addComponent<Probe>();
    q->other = outside;
    EXPECT_TRUE(journal().empty()) << "a template never wakes";

    Entity* clone = scene.instantiate(*t, {1, 2, 3}, Quat::euler(0, 90, 0));
    auto* cp = clone->getComponent<Probe>();
    ASSERT_NE(cp, nullptr);
    EXPECT_EQ(cp->label, "car");
    EXPECT_EQ(cp->other.get(), clone->findChild("Wheel"));
    EXPECT_EQ(clone->findChild("Wheel")->getComponent<Probe>()->other.get(), outside);
    EXPECT_EQ(clone->position(), (Vec3{1, 2, 3}));
    EXPECT_NEAR(clone->eulerAngles().y, 90, 1e-3);
    EXPECT_FALSE(clone->isTemplate());
    // The entries read "car.awake" and not "probe.awake", so the fields are copied before awake
    // runs. The wheel's probe never had its label changed and journals under the default one.
    EXPECT_EQ(journal(),
              (std::vector<std::string>{"car.awake", "car.enable", "probe.awake", "probe.enable"}));
}

TEST_F(SceneTest, DelayedCallsRunByNameOnceOrRepeatingAndCancelByName) {
    Probe* p = probe("p");
    p->invoke("Ping", 0.5f);
    p->invokeRepeating("Named", 0.25f, 0.25f);
    // The single call falls due at 0.5 s, the repeating one at 0.25, 0.5, 0.75 and 1 s. The fourth
    // repeat lands on the sixtieth frame, so the clock must not fall short there.
    for (int i = 0; i < 60; ++i)
        frame(); // 1 s of game time
    EXPECT_EQ(p->calls, 1);
    EXPECT_EQ(std::count(journal().begin(), journal().end(), "p.Named:"), 4);
    p->cancelInvoke("Named");
    EXPECT_FALSE(p->isInvoking("Named"));
    // Another second would bring four more repeats if the call were still pending.
    for (int i = 0; i < 60; ++i)
        frame();
    EXPECT_EQ(std::count(journal().begin(), journal().end(), "p.Named:"), 4);
}

TEST_F(SceneTest, DelayedCallsAndSequencesStandStillAtTimeScaleZeroWhileFramesGoOn) {
    Probe* p = probe("p");
    int resumed = 0, frames = 0;
    p->invoke("Ping", 0.1f);
    // The counter is passed as a parameter, not captured. A coroutine keeps its parameters in its
    // own frame, while captures live in the lambda object, here a temporary that is gone before
    // the first resumption.
    p->startSequence([](int& r) -> TimedSequence {
        co_await WaitSeconds{0.1f};
        ++r;
    }(resumed));
    p->startSequence([](int& f) -> TimedSequence {
        for (;;) {
            co_await NextFrame{};
            ++f;
        }
    }(frames));
    Time::setTimeScale(0);
    for (int i = 0; i < 100; ++i)
        frame();
    EXPECT_EQ(p->calls, 0);
    EXPECT_EQ(resumed, 0);
    EXPECT_EQ(frames, 100) << "a one-frame wait ends every frame even when time stands still";
    Time::setTimeScale(1);
    // Six frames make 0.1 s, right at the delay; the seventh leaves room for rounding.
    for (int i = 0; i < 7; ++i)
        frame();
    EXPECT_EQ(p->calls, 1);
    EXPECT_EQ(resumed, 1);
}

// The sequence never ends by itself, so only the removal of its entity can stop it.
TEST_F(SceneTest, SequenceEndsWithItsEntity) {
    Probe* p = probe("p");
    int steps = 0;
    p->startSequence([](int& s) -> TimedSequence {
        for (;;) {
            ++s;
            co_await WaitSeconds{0.05f};
        }
    }(steps));
    EXPECT_EQ(steps, 1) << "a sequence runs at once up to its first wait";
    for (int i = 0; i < 10; ++i)
        frame();
    int before = steps;
    scene.destroy(&p->entity());
    for (int i = 0; i < 10; ++i)
        frame();
    // One more step is allowed because the entity lives until the end of the next frame and the
    // sequence may resume in it. Left running, it would take at least two in these ten frames.
    EXPECT_LE(steps, before + 1);
}

TEST_F(SceneTest, FramesVisitComponentsInTheOrderTheyJoinedWhateverCameAndWent) {
    probe("a");
    Probe* b = probe("b");
    probe("c");
    frame();
    scene.destroy(&b->entity());
    frame(); // b still has this frame; it goes at the frame's end
    // The newcomer may take over storage that the removed probe left, yet it must run after "c",
    // as the last to join.
    probe("d");
    journal().clear();
    frame();
    EXPECT_EQ(journal(), (std::vector<std::string>{"d.start", "a.update", "c.update", "d.update", "a.late",
                                                   "c.late", "d.late"}));
}

TEST_F(SceneTest, SequencesResumeInTheOrderTheirComponentsJoined) {
    // "late" joined last but starts its sequence first: the resumptions still follow joining order.
    Probe* early = probe("early");
    Probe* late = probe("late");
    auto ticker = [](Probe* p) -> TimedSequence {
        for (;;) {
            // The wait is shorter than a frame of 1/60 s, so each sequence ticks once per frame.
            co_await WaitSeconds{0.01f};
            p->note("tick");
        }
    };
    late->startSequence(ticker(late));
    early->startSequence(ticker(early));
    // This frame gets the starts out of the way, so the journal compared below holds only the
    // repeating phases.
    frame();
    journal().clear();
    frame();
    EXPECT_EQ(journal(), (std::vector<std::string>{"early.update", "late.update", "early.tick", "late.tick",
                                                   "early.late", "late.late"}));
    early->stopAllSequences();
    journal().clear();
    frame();
    frame();
    EXPECT_EQ(std::count(journal().begin(), journal().end(), "late.tick"), 2) << "the other one goes on";
    EXPECT_EQ(std::count(journal().begin(), journal().end(), "early.tick"), 0);
}

// Stopping must work from inside a sequence that is itself among those being stopped.
TEST_F(SceneTest, SequenceThatStopsItsComponentsSequencesEndsWithThemAndFreesEveryFrame) {
    // Counts the coroutine frames that are gone: each sequence holds one of these across its waits.
    struct Held {
        int* gone;
        // Runs when the coroutine frame is destroyed, whether its body finished or was dropped at
        // a wait.
        ~Held() { ++*gone; }
    };
    Probe* p = probe("p");
    int gone = 0, afterStop = 0, others = 0, restarted = 0;
    auto waiter = [](int* gone, int& steps) -> TimedSequence {
        Held held{gone};
        for (;;) {
            co_await NextFrame{};
            ++steps;
        }
    };
    // The order of the three starts matters. The first waiter resumes ahead of the stopping
    // sequence and counts once; the last one is stopped before its turn comes.
    p->startSequence(waiter(&gone, others));
    p->startSequence([](Probe* p, int* gone, int& afterStop, int& restarted) -> TimedSequence {
        Held held{gone};
        co_await NextFrame{};
        // The caller is running at this moment, and a coroutine may be destroyed only while
        // suspended. Its code therefore continues to the next co_await, which it never gets past.
        p->stopAllSequences();
        // What it starts after the stop goes on; it itself does not.
        p->startSequence([](int& r) -> TimedSequence {
            for (;;) {
                co_await NextFrame{};
                ++r;
            }
        }(restarted));
        co_await NextFrame{};
        ++afterStop;
    }(p, &gone, afterStop, restarted));
    p->startSequence(waiter(&gone, others));
    frame();
    EXPECT_EQ(gone, 3) << "the stopping sequence and both others are freed";
    EXPECT_EQ(others, 1) << "the first resumed before the stop; the last one never again";
    for (int i = 0; i < 5; ++i)
        frame();
    EXPECT_EQ(afterStop, 0);
    EXPECT_EQ(others, 1);
    // It began to wait during the frame of the stop and was not resumed in that same frame, so the
    // five frames after it give exactly five.
    EXPECT_EQ(restarted, 5);
    p->stopAllSequences();
    frame();
    EXPECT_EQ(restarted, 5);
}

TEST_F(SceneTest, FindByTagAndNameSkipsInactiveEntities) {
    Probe* a = probe("a");
    a->entity().tag = "Player";
    Probe* b = probe("b");
    b->entity().tag = "Player";
    a->entity().setActive(false);
    // Both entities carry the tag and the inactive one was created first, so returning the other
    // shows that it was skipped and not merely found later.
    EXPECT_EQ(scene.findWithTag("Player"), &b->entity());
    EXPECT_EQ(scene.findAllWithTag("Player").size(), 1u);
    EXPECT_EQ(scene.find("a"), nullptr);
    EXPECT_EQ(scene.find("/a"), &a->entity()) << "a path finds inactive entities too";
    EXPECT_EQ(scene.findWithTag("player"), nullptr) << "tags are exact";
}

TEST_F(SceneTest, UnloadKeepsEntitiesKeptAcrossLoads) {
    Probe* kept = probe("kept");
    Probe* gone = probe("gone");
    scene.keepAcrossLoads(&kept->entity());
    Ref<Probe> keptRef(kept), goneRef(gone);
    // Unloading takes effect at once: the handle is empty without a frame being run, unlike after
    // destroy.
    scene.unload();
    EXPECT_TRUE(keptRef);
    EXPECT_FALSE(goneRef);
}

TEST_F(SceneTest, CallingAMissingOperationLogsAndDoesNothing) {
    Probe* p = probe("p");
    // The capture has to exist before the call in order to catch its message.
    LogCapture log;
    EXPECT_FALSE(p->callOperation("Pong"));
    EXPECT_TRUE(log.contains("Probe has no operation Pong"));
}

struct RoundCase {
    float in;
    int32_t out;
};
// GoogleTest finds this by argument lookup and names a failing case by its input; without it, it
// would print the struct's raw bytes.
void PrintTo(const RoundCase& c, std::ostream* os) {
    *os << c.in;
}
class RoundTest : public ::testing::TestWithParam<RoundCase> {};
// Ties go to the even side, so 2.5 gives 2 but 3.5 gives 4, and -2.5 gives -2. An input such as
// 2.4999 is no tie and goes to the nearest integer.
TEST_P(RoundTest, HalvesGoToTheEvenNeighbour) {
    EXPECT_EQ(roundToInt(GetParam().in), GetParam().out);
}
INSTANTIATE_TEST_SUITE_P(Numbers, RoundTest,
                         ::testing::Values(RoundCase{2.5f, 2}, RoundCase{3.5f, 4}, RoundCase{-2.5f, -2},
                                           RoundCase{0.5f, 0}, RoundCase{1.5f, 2}, RoundCase{2.4999f, 2},
                                           RoundCase{2.6f, 3}, RoundCase{-0.4f, 0}));
// Beyond the int range a float saturates at its end, and what is no number at all is 0.
INSTANTIATE_TEST_SUITE_P(OutOfRange, RoundTest,
                         ::testing::Values(RoundCase{3e9f, 2147483647}, RoundCase{2147483648.0f, 2147483647},
                                           RoundCase{-3e9f, -2147483647 - 1}, RoundCase{1e38f, 2147483647},
                                           RoundCase{std::numeric_limits<float>::infinity(), 2147483647},
                                           RoundCase{std::numeric_limits<float>::quiet_NaN(), 0}));

// Without clamping, the factor 1.5 would give 15 and -1 would give -10. Inside the range, 2 + (4 -
// 2) * 0.25 = 2.5.
TEST(NumberConventions, LerpClampsItsFactor) {
    EXPECT_EQ(lerp(0.0f, 10.0f, 1.5f), 10.0f);
    EXPECT_EQ(lerp(0.0f, 10.0f, -1.0f), 0.0f);
    EXPECT_FLOAT_EQ(lerp(2.0f, 4.0f, 0.25f), 2.5f);
}

TEST(NumberConventions, IntegerRangeExcludesTheSecondBoundEitherWay) {
    Random r(7);
    std::set<int> seenUp, seenDown;
    // With at most six possible values, 2000 draws leave practically no chance of missing one, and
    // the fixed seed makes the outcome repeatable.
    for (int i = 0; i < 2000; ++i) {
        seenUp.insert(r.range(-2, 3));
        seenDown.insert(r.range(3, -3));
    }
    EXPECT_EQ(seenUp, (std::set<int>{-2, -1, 0, 1, 2}));
    EXPECT_EQ(seenDown, (std::set<int>{3, 2, 1, 0, -1, -2}));
    // Equal bounds leave no value once the second is excluded; the bound itself is returned.
    EXPECT_EQ(r.range(4, 4), 4);
}

TEST(NumberConventions, FloatRangeIncludesBothEnds) {
    Random r(1);
    // The extremes start the wrong way round, so the draws themselves must set them. Of 200000
    // even draws about 20 fall within 1e-4 of each end.
    float lo = 1, hi = 0;
    for (int i = 0; i < 200000; ++i) {
        float v = r.range(0.0f, 1.0f);
        ASSERT_GE(v, 0.0f);
        ASSERT_LE(v, 1.0f);
        lo = std::min(lo, v);
        hi = std::max(hi, v);
    }
    EXPECT_LT(lo, 1e-4f);
    EXPECT_GT(hi, 1 - 1e-4f);
}

TEST(NumberConventions, SameSeedSameDraws) {
    Random a(42), b(42), c(43);
    bool differs = false;
    for (int i = 0; i < 100; ++i) {
        uint32_t x = a.nextU32();
        EXPECT_EQ(x, b.nextU32());
        // The operator |= does not short-circuit, so the third generator draws on every pass and
        // stays in step with the others. One differing draw is enough.
        differs |= x != c.nextU32();
    }
    EXPECT_TRUE(differs);
}

TEST(Rotation, EulerRoundTripsAndYawTurnsForwardTowardsPlusX) {
    // The pitches stay within 90 degrees either way, where the angles can be recovered uniquely,
    // and negative angles must come back negative, -45 and not 315.
    for (Vec3 e : {Vec3{10, 20, 30}, Vec3{-45, 170, 5}, Vec3{0, -16, 0}, Vec3{80, 0, -60}}) {
        Vec3 back = Quat::euler(e).eulerAngles();
        EXPECT_NEAR(back.x, e.x, 1e-3);
        EXPECT_NEAR(back.y, e.y, 1e-3);
        EXPECT_NEAR(back.z, e.z, 1e-3);
    }
    // Fixes the sense of rotation: a positive yaw of 90 degrees takes forward to +x, not to -x.
    Vec3 f = Quat::angleAxis(90, Vec3::up()) * Vec3::forward();
    EXPECT_NEAR(f.x, 1, 1e-6);
    EXPECT_NEAR(f.z, 0, 1e-6);
}

} // namespace
