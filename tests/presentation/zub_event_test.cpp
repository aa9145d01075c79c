// The scene trigger on small scenes: its countdown and repeat, each of its actions, the enable
// and disable triggers, a collider entering its volume, and Trigger chains that reach themselves.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <functional>

#include <unistd.h>

#include "platform/anim/legacy_animation.h"
#include "platform/app/game_loop.h"
#include "platform/core/engine.h"
#include "platform/core/log.h"
#include "platform/core/time.h"
#include "platform/input/input.h"
#include "platform/scene/scene_data.h"
#include "platform/scene/scene_manager.h"
#include "platform/storage/stored_settings.h"
#include "presentation/Zub_Event.h"
#include "support/temp_folder.h"

using namespace rr;
namespace fs = std::filesystem;

// Counts the DoActivateTrigger messages that reach it.
class TriggerCounter : public ComponentOf<TriggerCounter> {
    RR_COMPONENT(TriggerCounter)
  public:
    int count = 0;
    // Counts even while the component is disabled, which the tests use: the counters on On and Off
    // start disabled and still have to see messages.
    void DoActivateTrigger() { ++count; }
};
// The message is sent by name, so the method must be listed here under exactly that name to be
// reached.
void TriggerCounter::describe(Describe<TriggerCounter>& d) {
    d.op("DoActivateTrigger", &TriggerCounter::DoActivateTrigger);
}
// Lets the scene JSON below create the component from its "type" name.
RR_REGISTER_COMPONENT(TriggerCounter)

namespace {

// Runs each test on a small scene written as JSON to a temporary folder and loaded by the real
// loader, so targets, action names and defaults go through the same path as game data. A test
// calls load once, then triggers the event by hand or by frames and looks at the entities.
class ZubEvent : public ::testing::Test {
  protected:
    // Made first and gone last: the test plays on an engine of its own, as a run of the app does.
    Engine engine;

    void SetUp() override {
        store = StoredSettings::inMemory();
        StoredSettings::setCurrent(store.get());
        dir = testTempPath("rr-zub");
        fs::create_directories(dir);
    }
    // The loop goes first, while the settings store is still current, so nothing in the scene is
    // torn down against a missing store. The current pointer is cleared before the fixture's store
    // is destroyed, as it does not own it.
    void TearDown() override {
        loop.reset();
        StoredSettings::setCurrent(nullptr);
        fs::remove_all(dir);
    }
    // The scene: `Event` (carrying the Zub_Event given), the entities `On` (active) and `Off`
    // (inactive), both with a disabled TriggerCounter, a template `#Wreck`, and `extra`.
    void load(const std::string& event, const std::string& extra = "") {
        // Written before T.json is loaded because that scene includes it; the template is what
        // "#Wreck" refers to.
        std::ofstream(dir / "Wreck.json") << R"({"templates": [{"name": "Wreck"}]})";
        // The event text is pasted into the component list, so it may hold several components
        // separated by commas. The extra text follows the last entity, so it has to begin with a
        // comma of its own.
        std::ofstream(dir / "T.json") << R"({"include": ["Wreck.json"], "entities": [
            {"name": "Event", "components": [)" +
                                             event + R"(]},
            {"name": "On", "position": [1, 2, 3], "rotation": [0, 90, 0],
             "components": [{"type": "TriggerCounter", "enabled": false}]},
            {"name": "Off", "active": false, "components": [{"type": "TriggerCounter", "enabled": false}]})" +
                                             extra + "]}";
        loop = std::make_unique<GameLoop>();
        SceneLoadResult r = loadSceneFile(loop->scene(), dir / "T.json");
        ASSERT_TRUE(r.ok()) << (r.errors.empty() ? "" : r.errors[0]);
        // One frame passes before the test's first step, so a test begins with a scene that has
        // already run.
        frame();
    }
    // A fixed step and no input, so the result does not depend on the speed of the machine.
    void frame() { loop->frame(1.0f / 60, {}); }
    Entity* find(const char* path) { return loop->scene().find(path); }
    Zub_Event* event() { return find("/Event")->getComponent<Zub_Event>(); }
    TriggerCounter* counter(const char* path) { return find(path)->getComponent<TriggerCounter>(); }

    std::unique_ptr<StoredSettings> store;
    std::unique_ptr<GameLoop> loop;
    fs::path dir;
};

// One row: the event's JSON, how many times it is triggered, and, after each trigger, whether
// the action should have run by then (1-based trigger numbers in `runsOn`).
struct CountCase {
    const char* name;
    const char* event;
    int triggers;
    std::vector<int> runsOn;
};

class ZubEventCount : public ZubEvent, public ::testing::WithParamInterface<CountCase> {};

// Each trigger takes one from triggerCount and the action runs when it arrives at 0. A count of 3
// goes 2, 1, 0 and runs on the third trigger; the fourth and fifth take it below 0 and run
// nothing. A count of 0 goes straight to -1 and so never runs. With repeatTrigger the count does
// not hold the action back.
TEST_P(ZubEventCount, TheCountdownAndRepeatDecideWhichTriggersRunTheAction) {
    const CountCase& c = GetParam();
    load(c.event);
    for (int k = 1; k <= c.triggers; ++k) {
        // Off is put back to inactive before each trigger, so its being active afterwards can only
        // come from this trigger. The rows name no action, which means they use the default,
        // activating the target.
        find("/Off")->setActive(false);
        event()->DoActivateTrigger();
        bool ran = std::find(c.runsOn.begin(), c.runsOn.end(), k) != c.runsOn.end();
        EXPECT_EQ(find("/Off")->activeSelf(), ran) << "trigger " << k;
    }
}

INSTANTIATE_TEST_SUITE_P(
    Cases, ZubEventCount,
    ::testing::Values(
        CountCase{"defaults_run_once", R"({"type": "Zub_Event", "target": "/Off"})", 4, {1}},
        CountCase{"count_three_runs_on_the_third",
                  R"({"type": "Zub_Event", "target": "/Off", "triggerCount": 3})",
                  5,
                  {3}},
        CountCase{"repeat_runs_every_time",
                  R"({"type": "Zub_Event", "target": "/Off", "repeatTrigger": true})",
                  3,
                  {1, 2, 3}},
        CountCase{"repeat_ignores_the_count",
                  R"({"type": "Zub_Event", "target": "/Off", "triggerCount": 3, "repeatTrigger": true})",
                  3,
                  {1, 2, 3}},
        CountCase{
            "count_zero_never_runs", R"({"type": "Zub_Event", "target": "/Off", "triggerCount": 0})", 3, {}}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(ZubEvent, TheCountKeepsFallingBelowZeroAndLastsThroughDisableAndEnable) {
    load(R"({"type": "Zub_Event", "target": "/Off"})");
    for (int k = 0; k < 3; ++k)
        event()->DoActivateTrigger();
    // The default count of 1 goes to 0, -1 and then -2. Going on below 0 is what keeps a spent
    // event from firing again.
    EXPECT_EQ(event()->triggerCount, -2);
    event()->setEnabled(false);
    event()->setEnabled(true);
    EXPECT_EQ(event()->triggerCount, -2);
}

// One row per action: the event, and what must hold after one trigger.
struct ModeCase {
    const char* name;
    const char* event;
    // Takes the base fixture because ZubEventMode is declared later and itself needs this struct
    // as its parameter type; self() casts back.
    std::function<void(ZubEvent&)> check;
    // More entities for the scene, beginning with a comma, or nothing.
    const char* extra = "";
};

// The fixture's lookups are protected; the using lines make them public so the check lambdas,
// which are not members, can call them.
class ZubEventMode : public ZubEvent, public ::testing::WithParamInterface<ModeCase> {
  public:
    using ZubEvent::counter;
    using ZubEvent::find;
};

// Every row also gets an Anim entity whose clip does not play by itself, so a playing animation in
// the animate row can only come from the trigger.
TEST_P(ZubEventMode, OneTriggerPerformsTheAction) {
    load(GetParam().event, R"(, {"name": "Anim", "components": [
        {"type": "LegacyAnimation", "defaultClip": "Fall", "playAutomatically": false},
        {"type": "AnimClip", "clipName": "Fall", "times": [0, 1], "positions": [[0, 0, 0], [0, -1, 0]]}]})" +
                               std::string(GetParam().extra));
    event()->DoActivateTrigger();
    // The check looks at the scene after one more frame, so an effect has to outlast the trigger
    // call itself.
    frame();
    GetParam().check(*this);
}

// The cast is valid only because the test passes itself, a ZubEventMode. Handing in a fixture of
// any other class would be undefined behaviour.
ZubEventMode* self(ZubEvent& t) {
    return static_cast<ZubEventMode*>(&t);
}

// A target is a path to an entity, or a path, a colon and a component type. Deactivate on a
// component reaches through to its entity, while Enable needs a component and leaves a plain
// entity alone. An action may be given by name or by number; 5 acts as Deactivate. The rows that
// do nothing pin down that a missing source or animation leaves the target as it was.
INSTANTIATE_TEST_SUITE_P(
    Cases, ZubEventMode,
    ::testing::Values(
        ModeCase{"activate_with_no_target_keeps_its_own_entity_active", R"({"type": "Zub_Event"})",
                 [](ZubEvent& t) { EXPECT_TRUE(self(t)->find("/Event")->activeSelf()); }},
        ModeCase{"activate", R"({"type": "Zub_Event", "action": "Activate", "target": "/Off"})",
                 [](ZubEvent& t) { EXPECT_TRUE(self(t)->find("/Off")->activeSelf()); }},
        ModeCase{"deactivate", R"({"type": "Zub_Event", "action": "Deactivate", "target": "/On"})",
                 [](ZubEvent& t) { EXPECT_FALSE(self(t)->find("/On")->activeSelf()); }},
        ModeCase{"deactivate_through_a_component",
                 R"({"type": "Zub_Event", "action": 5, "target": "/On:TriggerCounter"})",
                 [](ZubEvent& t) { EXPECT_FALSE(self(t)->find("/On")->activeSelf()); }},
        ModeCase{"enable_a_component",
                 R"({"type": "Zub_Event", "action": "Enable", "target": "/On:TriggerCounter"})",
                 [](ZubEvent& t) { EXPECT_TRUE(self(t)->counter("/On")->enabled()); }},
        ModeCase{"enable_an_entity_does_nothing",
                 R"({"type": "Zub_Event", "action": "Enable", "target": "/On"})",
                 [](ZubEvent& t) { EXPECT_FALSE(self(t)->counter("/On")->enabled()); }},
        ModeCase{"replace",
                 R"({"type": "Zub_Event", "action": "Replace", "target": "/On", "source": "#Wreck"})",
                 [](ZubEvent& t) {
                     EXPECT_EQ(self(t)->find("/On"), nullptr);
                     Entity* wreck = self(t)->find("Wreck");
                     ASSERT_NE(wreck, nullptr);
                     EXPECT_EQ(wreck->position(), (Vec3{1, 2, 3}));
                     // On is turned 90 degrees about y, which points its forward along +x. A dot
                     // product of 1 therefore shows that the wreck took over the rotation as well
                     // as the position.
                     EXPECT_NEAR(dot(wreck->forward(), Vec3{1, 0, 0}), 1, 1e-5f);
                 }},
        ModeCase{"replace_without_source_does_nothing",
                 R"({"type": "Zub_Event", "action": "Replace", "target": "/On"})",
                 [](ZubEvent& t) { EXPECT_NE(self(t)->find("/On"), nullptr); }},
        ModeCase{"animate", R"({"type": "Zub_Event", "action": "Animate", "target": "/Anim"})",
                 [](ZubEvent& t) {
                     EXPECT_TRUE(self(t)->find("/Anim")->getComponent<LegacyAnimation>()->isPlaying());
                 }},
        ModeCase{"animate_without_animation_does_nothing",
                 R"({"type": "Zub_Event", "action": "Animate", "target": "/On"})",
                 [](ZubEvent& t) { EXPECT_TRUE(self(t)->find("/On")->activeSelf()); }},
        ModeCase{
            "trigger_reaches_the_target_and_below",
            R"({"type": "Zub_Event", "action": "Trigger", "target": "/Chain"})",
            [](ZubEvent& t) {
                // The message goes to the target's own components and to those of its child, once
                // each.
                EXPECT_EQ(self(t)->counter("/Chain")->count, 1);
                EXPECT_EQ(self(t)->counter("/Chain/Below")->count, 1);
                // The event on Below receives the same message and acts on it, so one trigger can
                // set off others further down.
                EXPECT_FALSE(self(t)->find("/On")->activeSelf()) << "the chained trigger fired";
            },
            R"(, {"name": "Chain", "components": [{"type": "TriggerCounter"}], "children": [{"name": "Below",
                     "components": [{"type": "TriggerCounter"},
                     {"type": "Zub_Event", "action": "Deactivate", "target": "/On"}]}]})"}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(ZubEvent, ATriggerWithNoReceiverIsOneLogLine) {
    load(R"({"type": "Zub_Event", "action": "Trigger", "target": "/Empty"})", R"(, {"name": "Empty"})");
    LogCapture log;
    event()->DoActivateTrigger();
    // Exactly one line: the missing receiver is reported, and nothing else is said about it.
    ASSERT_EQ(log.lines().size(), 1u);
    EXPECT_TRUE(log.contains("receives DoActivateTrigger")) << log.lines()[0];
}

// An event that never had a target acts on its own entity, so a target that is gone must be told
// apart from one never set. Deactivate is used because a wrong fallback would then switch off
// Event.
TEST_F(ZubEvent, ATargetRemovedSinceLoadingLeavesNothingToActOn) {
    load(R"({"type": "Zub_Event", "action": "Deactivate", "target": "/On"})");
    loop->scene().destroy(find("/On"));
    // Lets the removal take full effect before the event looks for its target.
    frame();
    event()->DoActivateTrigger();
    EXPECT_TRUE(find("/Event")->activeSelf()) << "not its own entity instead";
}

TEST_F(ZubEvent, ASelfReachingTriggerRunsOncePerTrigger) {
    // Its own entity is the default target, so the message comes straight back to it; with repeat
    // set, nothing but the guard would end that.
    load(R"({"type": "Zub_Event", "action": "Trigger", "repeatTrigger": true}, {"type": "TriggerCounter"})");
    auto* c = find("/Event")->getComponent<TriggerCounter>();
    event()->DoActivateTrigger();
    // The counter sits beside the event and gets the one message sent; the event gets it too,
    // while still running, and does not send again.
    EXPECT_EQ(c->count, 1);
    event()->DoActivateTrigger();
    // The second trigger works like the first, so the guard is released once a run has ended.
    EXPECT_EQ(c->count, 2);
}

// Event sends to Loop, whose event sends back to Event. Event is still in its first run and stops
// there, so Loop's counter sees one message per trigger although both events repeat.
TEST_F(ZubEvent, ATriggerLoopThroughAnotherEventEnds) {
    load(R"({"type": "Zub_Event", "action": "Trigger", "repeatTrigger": true, "target": "/Loop"})",
         R"(, {"name": "Loop", "components": [{"type": "TriggerCounter"},
              {"type": "Zub_Event", "action": "Trigger", "repeatTrigger": true, "target": "/Event"}]})");
    event()->DoActivateTrigger();
    EXPECT_EQ(counter("/Loop")->count, 1);
    event()->DoActivateTrigger();
    EXPECT_EQ(counter("/Loop")->count, 2);
}

TEST_F(ZubEvent, EnableAndDisableTriggerWhenAsked) {
    load(R"({"type": "Zub_Event", "action": "Trigger", "target": "/Off", "repeatTrigger": true,
             "RunAtOnEnable": true, "RunAtDisable": true})",
         R"(, {"name": "Quiet", "components": [{"type": "Zub_Event", "action": "Trigger", "target": "/On",
              "repeatTrigger": true}]})");
    // Enabled as the scene loaded: the first trigger. Disabled messages reach it all the same.
    EXPECT_EQ(counter("/Off")->count, 1);
    event()->setEnabled(false);
    EXPECT_EQ(counter("/Off")->count, 2);
    event()->setEnabled(true);
    EXPECT_EQ(counter("/Off")->count, 3);
    counter("/On")->setEnabled(true);
    // Switching the entity off and on disables and enables its components too, so this would
    // trigger Quiet if its flags were set.
    find("/Quiet")->setActive(false);
    find("/Quiet")->setActive(true);
    EXPECT_EQ(counter("/On")->count, 0) << "without the flags, enable and disable are no triggers";
}

TEST_F(ZubEvent, AColliderEnteringItsVolumeTriggersIt) {
    load(R"({"type": "Zub_Event", "action": "Deactivate", "target": "/On", "triggerCount": 2},
            {"type": "BoxCollider", "isTrigger": true, "size": [2, 2, 2]})",
         R"(, {"name": "Ball", "position": [0, 3, 0], "components": [{"type": "SphereCollider"},
              {"type": "Rigidbody", "useGravity": false}]})");
    // The box has sides of 2 around the origin, as Event gives no position, and the ball starts
    // outside it at a height of 3. Gravity is off, so the ball moves only when the test places it.
    Entity* ball = find("/Ball");
    ball->setPosition({0, 0, 0});
    // The ball stays inside for several frames; only the entry may count, taking the count from 2
    // to 1.
    for (int i = 0; i < 5; ++i)
        frame();
    EXPECT_EQ(event()->triggerCount, 1) << "one entry, one trigger";
    // The ball has to be seen leaving before it can enter again, so it gets two frames outside.
    ball->setPosition({0, 5, 0});
    frame();
    frame();
    ball->setPosition({0, 0, 0});
    frame();
    frame();
    EXPECT_FALSE(find("/On")->activeSelf()) << "the second entry fired it";
}

} // namespace
