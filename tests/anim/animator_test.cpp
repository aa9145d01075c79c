// Clips, the animation controller's states and cross-fades, and the one-clip player, driven frame by
// frame on scenes built in code.
#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <fstream>
#include <functional>
#include <ostream>

#include <unistd.h>

#include "platform/anim/anim_clip.h"
#include "platform/anim/animator.h"
#include "platform/anim/legacy_animation.h"
#include "platform/app/game_loop.h"
#include "platform/core/engine.h"
#include "platform/core/log.h"
#include "platform/core/time.h"
#include "platform/scene/scene_data.h"
#include "support/rotation_checks.h"
#include "support/temp_folder.h"

using namespace rr;

namespace {

// Each argument is evaluated once, into a_ or e_, and the do/while makes the whole a single
// statement, so it can stand wherever a function call could. The preprocessor splits arguments at
// commas that are not inside parentheses, so a braced vector has to be passed as (Vec3{0, 1.5f,
// 0}), with parentheses around it.
#define EXPECT_VEC3_NEAR(actual, expected)                                                                   \
    do {                                                                                                     \
        Vec3 a_ = (actual), e_ = (expected);                                                                 \
        EXPECT_NEAR(a_.x, e_.x, 1e-3f) << "x";                                                               \
        EXPECT_NEAR(a_.y, e_.y, 1e-3f) << "y";                                                               \
        EXPECT_NEAR(a_.z, e_.z, 1e-3f) << "z";                                                               \
    } while (0)

class AnimTest : public ::testing::Test {
  protected:
    // Made first and gone last: the test plays on an engine of its own, as a run of the app does.
    Engine engine;

    // Sets the time step first, since the updates read it, then runs starts before updates. A
    // component added just before the call is therefore started and advanced by dt within the same
    // call: after one frame(0.5f) a new clip stands at 0.5 s, not at 0. The expected numbers
    // throughout the tests count on this.
    void frame(float dt) {
        Time::Control::beginFrame(dt);
        scene.runStarts();
        scene.runUpdates();
    }
    void frames(int n, float dt) {
        for (int i = 0; i < n; ++i)
            frame(dt);
    }

    // One part's keys of a clip, on `holder`.
    static AnimClip* keys(Entity& holder, const std::string& clip, const std::string& target, float length,
                          bool loop, std::vector<float> times, std::vector<Vec3> positions,
                          std::vector<Vec3> rotations = {}) {
        // Adds a new component on each call, so one entity can hold many clips, and several with
        // the same name that key different parts. An omitted or empty channel is not keyed. Scales
        // are not set here; a test that wants them writes them to the returned clip.
        auto* c = holder.addComponent<AnimClip>();
        c->clipName = clip;
        c->target = target;
        c->length = length;
        c->loop = loop;
        c->times = std::move(times);
        c->positions = std::move(positions);
        c->rotations = std::move(rotations);
        return c;
    }
    // A clip that holds `part` at x.
    static void still(Entity& holder, const std::string& clip, const std::string& part, float x) {
        // A single key at 0 in a looping clip gives the same pose at every time, so in the blend
        // tests any movement comes from the blend weight alone.
        keys(holder, clip, part, 1, true, {0}, {{x, 0, 0}});
    }
    // One transition written as a row. The component keeps transitions as parallel arrays, which
    // are hard to read in a test; animator() turns the rows into those columns. A `from` of "*"
    // stands for any state.
    struct Edge {
        std::string from, to, boolName;
        bool boolValue = true;
        std::string trigger;
        float blend = Animator::kDefaultBlend;
    };
    static Animator* animator(Entity& e, std::vector<std::string> states,
                              const std::vector<Edge>& edges = {}) {
        // defaultState is left unset, and the animator then begins in the first of `states`, so
        // the order of that list matters to the tests.
        auto* a = e.addComponent<Animator>();
        a->states = std::move(states);
        // Every edge adds one entry to each of the six arrays, which keeps them the same length;
        // entry i of all of them together describes transition i.
        for (const Edge& t : edges) {
            a->transitionFrom.push_back(t.from);
            a->transitionTo.push_back(t.to);
            a->transitionBool.push_back(t.boolName);
            a->transitionBoolValue.push_back(t.boolValue);
            a->transitionTrigger.push_back(t.trigger);
            a->transitionBlend.push_back(t.blend);
        }
        return a;
    }

    // Declared after the engine, so it is destroyed before it: members go in reverse order of
    // declaration.
    Scene scene;
};

// --- sampling ---

struct SampleCase {
    const char* name;
    bool loop;
    // May be longer than the last key's time of 2 s. With a length of 4 the loop has a stretch
    // from 2 to 4 s with no keys, in which it runs back to the first key.
    float length;
    std::vector<Vec3> rotations; // at the keys 0, 1 and 2 s
    float time;
    Vec3 position;
    Quat rotation;
};
// GoogleTest finds this overload by argument type and prints the case's name in a failure instead
// of the raw bytes of the struct.
void PrintTo(const SampleCase& c, std::ostream* os) {
    *os << c.name;
}

class ClipSampleTest : public AnimTest, public ::testing::WithParamInterface<SampleCase> {};

TEST_P(ClipSampleTest, PoseAtTimeInterpolatesBetweenKeys) {
    const SampleCase& c = GetParam();
    Entity* zombie = scene.createEntity("Zombie");
    Entity* arm = scene.createEntity("Arm", scene.createEntity("Torso", zombie));
    // The target is a path from the clip's holder down through the children, here two levels. The
    // positions move along x in the first second and along y in the next, so a wrong key pair
    // shows up in the result.
    keys(*zombie, "Wave", "Torso/Arm", c.length, c.loop, {0, 1, 2}, {{0, 0, 0}, {10, 0, 0}, {10, 20, 0}},
         c.rotations);
    animator(*zombie, {"Wave"});
    // One single step from the start to the sampled time, so a case with 8.5 s also checks that
    // several loops can pass within one frame.
    frame(c.time);
    EXPECT_VEC3_NEAR(arm->localPosition(), c.position);
    EXPECT_LT(angleBetween(arm->localRotation(), c.rotation), 0.05f)
        << "got " << arm->localRotation().eulerAngles().x << " " << arm->localRotation().eulerAngles().y
        << " " << arm->localRotation().eulerAngles().z;
}

// Turns during the first second only, then holds: 45 degrees at 0.5 s, and 90 at any time from 1
// to 2 s.
const std::vector<Vec3> kYaw{{0, 0, 0}, {0, 90, 0}, {0, 90, 0}};
// The two angles are 20 degrees apart across zero. Averaging the numbers would give 180 at the
// midpoint; the shorter way gives 0.
const std::vector<Vec3> kAcrossZero{{0, 350, 0}, {0, 10, 0}, {0, 10, 0}};
// Interpolating the angles one by one would give (45, 45, 0) at the midpoint, which is a different
// rotation from the one halfway along the arc between the two.
const std::vector<Vec3> kPitchToYaw{{90, 0, 0}, {0, 90, 0}, {0, 90, 0}};
// Works out the midpoint of a slerp without calling one: at exactly one half, the normalized sum
// of two unit quaternions equals the slerp. This needs a dot product that is not negative, or the
// sum would follow the longer way. For a 90 degree pitch and a 90 degree yaw it is cos 45 * cos 45
// = 0.5.
Quat halfway(Vec3 a, Vec3 b) {
    Quat p = Quat::euler(a), q = Quat::euler(b);
    return Quat{p.x + q.x, p.y + q.y, p.z + q.z, p.w + q.w}.normalized();
}

// How the less plain rows come about: 1.25 s is a quarter of the way from (10, 0, 0) to (10, 20,
// 0), so y is 5. With length 2, 2.5 s wraps to 0.5 s. With length 4, 8.5 s wraps to 0.5 s after
// two full loops, while 3 s lies halfway through the stretch from the last key at 2 s to the end
// at 4 s, so position and yaw are halfway back to the first key: (5, 10, 0) and 45 degrees.
INSTANTIATE_TEST_SUITE_P(
    Keys, ClipSampleTest,
    ::testing::Values(
        SampleCase{"AtFirstKey", false, 2, kYaw, 0.0f, {0, 0, 0}, Quat::euler(0, 0, 0)},
        SampleCase{"BetweenFirstKeys", false, 2, kYaw, 0.5f, {5, 0, 0}, Quat::euler(0, 45, 0)},
        SampleCase{"AtMiddleKey", false, 2, kYaw, 1.0f, {10, 0, 0}, Quat::euler(0, 90, 0)},
        SampleCase{"BetweenLastKeys", false, 2, kYaw, 1.25f, {10, 5, 0}, Quat::euler(0, 90, 0)},
        SampleCase{"PastTheEndHoldsTheLastKey", false, 2, kYaw, 7.0f, {10, 20, 0}, Quat::euler(0, 90, 0)},
        SampleCase{"LoopWrapsPastItsLength", true, 2, kYaw, 2.5f, {5, 0, 0}, Quat::euler(0, 45, 0)},
        SampleCase{"LoopRunsFromLastKeyBackToFirst", true, 4, kYaw, 3.0f, {5, 10, 0}, Quat::euler(0, 45, 0)},
        SampleCase{"LoopWrapsManyTimes", true, 4, kYaw, 8.5f, {5, 0, 0}, Quat::euler(0, 45, 0)},
        SampleCase{
            "RotationTakesTheShorterWay", false, 2, kAcrossZero, 0.5f, {5, 0, 0}, Quat::euler(0, 0, 0)},
        SampleCase{"RotationsSlerpNotTheirAngles",
                   false,
                   2,
                   kPitchToYaw,
                   0.5f,
                   {5, 0, 0},
                   halfway({90, 0, 0}, {0, 90, 0})}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(AnimTest, ChannelsAClipLeavesAloneKeepTheirPose) {
    Entity* zombie = scene.createEntity("Zombie");
    Entity* head = scene.createEntity("Head", zombie);
    head->setLocalRotation(Quat::euler(0, 30, 0));
    head->setLocalScale({2, 2, 2});
    // Only positions are keyed. The rotation and scale set above must survive the frame, while the
    // position goes to the midpoint of 1 and 2.
    keys(*zombie, "Nod", "Head", 1, true, {0, 1}, {{0, 1, 0}, {0, 2, 0}});
    animator(*zombie, {"Nod"});
    frame(0.5f);
    EXPECT_VEC3_NEAR(head->localPosition(), (Vec3{0, 1.5f, 0}));
    EXPECT_LT(angleBetween(head->localRotation(), Quat::euler(0, 30, 0)), 0.01f);
    EXPECT_EQ(head->localScale(), (Vec3{2, 2, 2}));
}

// --- states and transitions ---

TEST_F(AnimTest, BoolTransitionSwitchesStateAndBlendsOverItsBlendTime) {
    Entity* car = scene.createEntity("Body");
    Entity* driver = scene.createEntity("Driver", car);
    still(*car, "Idle", "Driver", 0);
    still(*car, "Left", "Driver", 10);
    // The same bool drives both directions, with opposite values, so one setBool call is enough to
    // go there or back.
    auto* a = animator(*car, {"Idle", "Left"},
                       {{"Idle", "Left", "Left", true, "", 0.2f}, {"Left", "Idle", "Left", false, "", 0.2f}});
    frame(0.1f);
    EXPECT_EQ(a->currentState(), "Idle");
    a->setBool("Left", true);
    // The transition is taken and its blend advanced in the same frame: 0.1 s of a 0.2 s blend is
    // a weight of 0.5, which puts the driver at 5 between 0 and 10. The current state is already
    // the new one while the blend still runs.
    frame(0.1f);
    EXPECT_EQ(a->currentState(), "Left");
    EXPECT_TRUE(a->isInTransition());
    EXPECT_NEAR(driver->localPosition().x, 5.0f, 1e-4f) << "halfway at half the blend";
    // 0.15 s of 0.2 s is a weight of 0.75. An eased curve would also pass through 5 at the middle,
    // so this second point is what shows the rise to be linear.
    frame(0.05f);
    EXPECT_NEAR(driver->localPosition().x, 7.5f, 1e-4f) << "the weight rises linearly";
    frame(0.05f);
    EXPECT_FALSE(a->isInTransition());
    EXPECT_NEAR(driver->localPosition().x, 10.0f, 1e-4f);
    a->setBool("Left", false);
    // A step as long as the whole blend finishes it in one frame.
    frame(0.2f);
    EXPECT_EQ(a->currentState(), "Idle");
    EXPECT_NEAR(driver->localPosition().x, 0.0f, 1e-4f);
}

TEST_F(AnimTest, SettingABoolToTheValueItHasRestartsNothing) {
    Entity* zombie = scene.createEntity("Zombie");
    Entity* leg = scene.createEntity("Leg", zombie);
    still(*zombie, "Idle", "Leg", 0);
    keys(*zombie, "Walk", "Leg", 4, true, {0, 4}, {{0, 0, 0}, {0, 0, 40}});
    // The transition starts from any state, Walk included, and its bool stays true for the whole
    // test. If it could lead from Walk into Walk, the state time would go back to the start on
    // every frame.
    auto* a = animator(*zombie, {"Idle", "Walk"}, {{"*", "Walk", "Walk", true, "", 0.0f}});
    for (int i = 0; i < 30; ++i) {
        a->setBool("Walk", true); // the game sets its bools every frame
        a->setBool("Run", false); // and ones no transition reads
        frame(0.1f);
    }
    EXPECT_EQ(a->currentState(), "Walk");
    // 30 frames of 0.1 s make 3 s, and the leg is then at 40 * 3 / 4 = 30. The tolerances leave
    // room for the rounding of 30 added steps.
    EXPECT_NEAR(a->stateTime(), 3.0f, 1e-3f);
    EXPECT_NEAR(leg->localPosition().z, 30.0f, 1e-2f);
    EXPECT_FALSE(a->getBool("Run"));
    EXPECT_TRUE(a->getBool("Walk"));
}

TEST_F(AnimTest, TriggerFiresOnceAndIsConsumedWhileUnusedTriggersStaySet) {
    Entity* car = scene.createEntity("Body");
    Entity* driver = scene.createEntity("Driver", car);
    still(*car, "Drive", "Driver", 0);
    // Covers -1 in half a second, so each frame of 0.1 s moves the driver by -0.2, and the
    // position tells how long the state has been playing.
    keys(*car, "Nitro", "Driver", 0.5f, false, {0, 0.5f}, {{0, 0, 0}, {0, 0, -1}});
    // The way back has no condition to wait for, so only the end of the Nitro clip holds it up.
    auto* a = animator(*car, {"Drive", "Nitro"},
                       {{"*", "Nitro", "", true, "Nitro", 0.0f}, {"Nitro", "Drive", "", true, "", 0.0f}});
    frame(0.1f);
    a->setTrigger("Nitro");
    // No transition reads this one. It has to stay counted through all the frames below until
    // resetTrigger clears it.
    a->setTrigger("Dead");
    frame(0.1f);
    EXPECT_EQ(a->currentState(), "Nitro");
    EXPECT_EQ(a->triggerCount("Nitro"), 0);
    EXPECT_NEAR(driver->localPosition().z, -0.2f, 1e-4f);
    // Four frames in Nitro make 0.4 s, hence -0.8. Had the trigger been left set, the any-state
    // transition would have started the clip again.
    frames(3, 0.1f);
    EXPECT_EQ(a->currentState(), "Nitro") << "the clip plays on, not restarted";
    EXPECT_NEAR(driver->localPosition().z, -0.8f, 1e-4f);
    // The first of the two brings the clip to its end at about 0.5 s, the second goes beyond it.
    frames(2, 0.1f); // the clip has played through: the condition-free transition leads back
    EXPECT_EQ(a->currentState(), "Drive");
    frames(5, 0.1f);
    EXPECT_EQ(a->currentState(), "Drive") << "a consumed trigger fires nothing more";
    EXPECT_EQ(a->triggerCount("Dead"), 1);
    a->resetTrigger("Dead");
    EXPECT_EQ(a->triggerCount("Dead"), 0);
}

TEST_F(AnimTest, TriggerRestartsTheStateItLeadsToButABoolDoesNot) {
    Entity* zombie = scene.createEntity("Zombie");
    scene.createEntity("Arm", zombie);
    keys(*zombie, "Attack", "Arm", 1, false, {0, 1}, {{0, 0, 0}, {0, 1, 0}});
    // Both transitions lead from any state to Attack, the state the animator is already in. They
    // differ only in being driven by a bool or by a trigger, which is what decides whether the
    // state starts over.
    auto* a = animator(*zombie, {"Attack"},
                       {{"*", "Attack", "Attack", true, "", 0.0f}, {"*", "Attack", "", true, "Hit", 0.0f}});
    a->setBool("Attack", true);
    frames(5, 0.1f);
    EXPECT_NEAR(a->stateTime(), 0.5f, 1e-4f);
    a->setTrigger("Hit");
    // The restart sets the time to 0 and the same frame then adds its own 0.1 s. Without a restart
    // the time would be 0.6.
    frame(0.1f);
    EXPECT_NEAR(a->stateTime(), 0.1f, 1e-4f);
    EXPECT_EQ(a->triggerCount("Hit"), 0);
}

struct AnyStateCase {
    const char* name;
    bool run; // the state it is in before dying: "Walk", or "Run" when set
};
void PrintTo(const AnyStateCase& c, std::ostream* os) {
    *os << c.name;
}

class AnyStateTest : public AnimTest, public ::testing::WithParamInterface<AnyStateCase> {};

TEST_P(AnyStateTest, AnyStateTransitionLeavesEveryStateAndNeverReentersItsOwn) {
    Entity* zombie = scene.createEntity("Zombie");
    Entity* body = scene.createEntity("Body", zombie);
    still(*zombie, "Walk", "Body", 0);
    still(*zombie, "Run", "Body", 1);
    keys(*zombie, "Die", "Body", 1, false, {0, 1}, {{0, 0, 0}, {0, -1, 0}});
    // Die has no transition of its own leading out, and the any-state one must not lead from Die
    // to Die.
    auto* a = animator(*zombie, {"Walk", "Run", "Die"},
                       {{"Walk", "Run", "Run", true, "", 0.0f}, {"*", "Die", "death", true, "", 0.0f}});
    a->setBool("Run", GetParam().run);
    frame(0.1f);
    EXPECT_EQ(a->currentState(), GetParam().run ? "Run" : "Walk");
    a->setBool("death", true);
    // `death` stays true for all eight frames. Entering Die again on each of them would keep the
    // state time at 0.1 instead of letting it reach 0.8, and the body would stay near the top of
    // its fall.
    frames(8, 0.1f);
    EXPECT_EQ(a->currentState(), "Die");
    EXPECT_NEAR(a->stateTime(), 0.8f, 1e-4f);
    EXPECT_NEAR(body->localPosition().y, -0.8f, 1e-4f);
}

INSTANTIATE_TEST_SUITE_P(States, AnyStateTest,
                         ::testing::Values(AnyStateCase{"FromWalk", false}, AnyStateCase{"FromRun", true}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(AnimTest, InterruptedBlendFadesOnFromThePoseItReached) {
    Entity* car = scene.createEntity("Body");
    Entity* driver = scene.createEntity("Driver", car);
    still(*car, "Idle", "Driver", 0);
    still(*car, "Left", "Driver", 10);
    auto* a = animator(*car, {"Idle", "Left"},
                       {{"Idle", "Left", "Left", true, "", 0.2f}, {"Left", "Idle", "Left", false, "", 0.2f}});
    frame(0.1f);
    a->setBool("Left", true);
    frame(0.1f);
    ASSERT_NEAR(driver->localPosition().x, 5.0f, 1e-4f);
    // Turns back when the blend is half done, with the driver at 5. The new blend starts from
    // there, so half of it leads to 2.5; starting from the full Left pose at 10 would give 5, with
    // no movement in this frame.
    a->setBool("Left", false);
    frame(0.1f);
    EXPECT_EQ(a->currentState(), "Idle");
    EXPECT_NEAR(driver->localPosition().x, 2.5f, 1e-4f);
}

TEST_F(AnimTest, PartsTheNewClipLeavesAloneBlendBackToRest) {
    Entity* zombie = scene.createEntity("Zombie");
    Entity* arm = scene.createEntity("Arm", zombie);
    Entity* leg = scene.createEntity("Leg", zombie);
    // Set before the first frame, so this is the rest pose that the arm must return to once no
    // playing clip keys it.
    arm->setLocalPosition({1, 1, 1});
    still(*zombie, "Attack", "Arm", 5);
    still(*zombie, "Walk", "Leg", 3);
    auto* a = animator(*zombie, {"Attack", "Walk"}, {{"Attack", "Walk", "Walk", true, "", 0.2f}});
    frame(0.1f);
    EXPECT_VEC3_NEAR(arm->localPosition(), (Vec3{5, 0, 0}));
    a->setBool("Walk", true);
    // Halfway through the blend the arm is at the mean of (5, 0, 0) and its rest (1, 1, 1), that
    // is (3, 0.5, 0.5). Walk keys only the leg, so the arm's target comes from the rest pose.
    frame(0.1f);
    EXPECT_VEC3_NEAR(arm->localPosition(), (Vec3{3, 0.5f, 0.5f}));
    frame(0.1f);
    EXPECT_VEC3_NEAR(arm->localPosition(), (Vec3{1, 1, 1}));
    EXPECT_VEC3_NEAR(leg->localPosition(), (Vec3{3, 0, 0}));
}

TEST_F(AnimTest, StateWithoutClipHoldsThePoseAndSaysSoOnce) {
    LogCapture log;
    Entity* zombie = scene.createEntity("Zombie");
    Entity* arm = scene.createEntity("Arm", zombie);
    keys(*zombie, "Walk", "Arm", 1, true, {0, 1}, {{0, 0, 0}, {10, 0, 0}});
    auto* a = animator(*zombie, {"Walk", "Ghost"}, {{"Walk", "Ghost", "Ghost", true, "", 0.2f}});
    frame(0.5f);
    a->setBool("Ghost", true);
    // A frame with no time in it takes the transition while the arm is still at 5, the place Walk
    // reached at 0.5 s. The frames that follow must leave it there.
    frame(0.0f);
    frames(5, 0.1f);
    EXPECT_EQ(a->currentState(), "Ghost");
    EXPECT_NEAR(arm->localPosition().x, 5.0f, 1e-4f);
    int said = 0;
    // Each comparison adds 0 or 1, so the sum is the number of matching lines. Counting them,
    // rather than only looking for one, shows that the message is not repeated on each frame.
    for (const auto& line : log.lines())
        said += line.find("no AnimClip \"Ghost\"") != std::string::npos;
    EXPECT_EQ(said, 1);
}

TEST_F(AnimTest, WithoutStatesItOnlyKeepsParameters) {
    Entity* car = scene.createEntity("Body");
    Entity* driver = scene.createEntity("Driver", car);
    // The clip carries the name of the bool set below and would move the driver if played, so a
    // driver at zero shows that nothing was.
    keys(*car, "Idle", "Driver", 1, true, {0, 1}, {{0, 0, 0}, {10, 0, 0}});
    auto* a = car->addComponent<Animator>();
    a->setBool("Idle", true);
    a->setTrigger("Dead");
    frames(3, 0.1f);
    EXPECT_EQ(driver->localPosition(), Vec3{});
    EXPECT_EQ(a->currentState(), "");
    EXPECT_TRUE(a->getBool("Idle"));
    EXPECT_FALSE(a->getBool("Left"));
    EXPECT_EQ(a->triggerCount("Dead"), 1);
}

TEST_F(AnimTest, ClipsAddedLaterAreGatheredBeforeTheNextFrame) {
    Entity* zombie = scene.createEntity("Zombie");
    Entity* arm = scene.createEntity("Arm", zombie);
    animator(*zombie, {"Walk"});
    // Runs the Walk state for 0.1 s while there is no clip for it yet.
    frame(0.1f);
    // The clip sits on a child of the animator's entity, yet its target is found among the
    // children of the zombie: clips are gathered from below the animator too.
    keys(*scene.createEntity("Clips", zombie), "Walk", "Arm", 1, true, {0, 1}, {{0, 0, 0}, {10, 0, 0}});
    frame(0.1f);
    // At 10 units a second, 2 means 0.2 s: the state's time also ran during the frame that had no
    // clip.
    EXPECT_NEAR(arm->localPosition().x, 2.0f, 1e-4f);
}

TEST_F(AnimTest, ClonedTemplateAnimatesItsOwnParts) {
    // Brings its own scene, and the test uses that one instead of the fixture's, because
    // loop.frame() drives it.
    GameLoop loop;
    Scene& s = loop.scene();
    Entity* tmpl = s.createTemplate("Zombie");
    Entity* arm = s.createEntity("ArmL", s.createEntity("Torso", tmpl));
    // The target is a path, not a pointer to the arm, so each clone can resolve it among its own
    // children.
    keys(*tmpl, "Walk", "Torso/ArmL", 1, true, {0, 1}, {{0, 0, 0}, {10, 0, 0}});
    animator(*tmpl, {"Walk"});
    Entity* a = s.instantiate(*tmpl, {0, 0, 0}, Quat::identity());
    loop.frame(0.25f);
    // Made one frame after the first clone. At the end `a` has played 0.5 s and `b` 0.25 s, so the
    // arms stand at 5 and 2.5, which shows that the clones share neither time nor parts.
    Entity* b = s.instantiate(*tmpl, {5, 0, 0}, Quat::identity());
    loop.frame(0.25f);
    EXPECT_NEAR(a->findChild("Torso/ArmL")->localPosition().x, 5.0f, 1e-4f);
    EXPECT_NEAR(b->findChild("Torso/ArmL")->localPosition().x, 2.5f, 1e-4f);
    EXPECT_EQ(arm->localPosition(), Vec3{}) << "the template stays at rest";
}

// --- the one-clip player ---

TEST_F(AnimTest, LegacyAnimationPlaysItsClipOnceAndHoldsTheEnd) {
    Entity* gate = scene.createEntity("Gate");
    Entity* door = scene.createEntity("Door", gate);
    keys(*gate, "Open", "Door", 1, false, {0, 1}, {{0, 0, 0}, {10, 0, 0}});
    auto* anim = gate->addComponent<LegacyAnimation>();
    anim->defaultClip = "Open";
    // Must be set before the first frame, or the start would already play the default clip.
    anim->playAutomatically = false;
    frame(0.5f);
    EXPECT_FALSE(anim->isPlaying());
    EXPECT_EQ(door->localPosition(), Vec3{});
    anim->play();
    EXPECT_TRUE(anim->isPlaying());
    frame(0.5f);
    EXPECT_NEAR(door->localPosition().x, 5.0f, 1e-4f);
    // 0.5 + 0.75 = 1.25 s goes past the length of 1 s. The clip does not loop, so the door stays
    // at the last key and the player stops.
    frame(0.75f);
    EXPECT_NEAR(door->localPosition().x, 10.0f, 1e-4f);
    EXPECT_FALSE(anim->isPlaying());
    anim->play();
    frame(0.25f);
    EXPECT_NEAR(door->localPosition().x, 2.5f, 1e-4f) << "play() starts over";
}

TEST_F(AnimTest, LegacyAnimationPlaysALoopingClipOnAndOn) {
    Entity* fan = scene.createEntity("Fan");
    // The fan has no children; the clip turns its holder. The last key is at 0.5 s of a 1 s loop,
    // so the second half turns back from 90 to 0 degrees.
    keys(*fan, "Spin", "", 1, true, {0, 0.5f}, {}, {{0, 0, 0}, {0, 0, 90}});
    auto* anim = fan->addComponent<LegacyAnimation>();
    anim->defaultClip = "Spin";
    // 1.25 s wraps to 0.25 s, halfway between the two keys, hence 45 degrees.
    frames(5, 0.25f);
    EXPECT_TRUE(anim->isPlaying()) << "it plays automatically and loops";
    EXPECT_LT(angleBetween(fan->localRotation(), Quat::euler(0, 0, 45)), 0.05f);
}

TEST_F(AnimTest, LegacyAnimationNamesAMissingClipOnce) {
    LogCapture log;
    auto* anim = scene.createEntity("Gate")->addComponent<LegacyAnimation>();
    // No frame runs in between: the message comes from play() itself, and repeated calls with the
    // same missing name add no further line.
    for (int i = 0; i < 3; ++i)
        anim->play("Close");
    EXPECT_FALSE(anim->isPlaying());
    EXPECT_EQ(log.lines().size(), 1u);
    EXPECT_TRUE(log.contains("no AnimClip \"Close\""));
}

// --- scene data ---

struct ProblemCase {
    const char* name;
    // Damages one thing in a clip and an animator that are otherwise valid, so the problem found
    // can be traced to that change.
    std::function<void(AnimClip&, Animator&)> spoil;
    const char* problem; // a fragment of the line expected; "" for none
};
void PrintTo(const ProblemCase& c, std::ostream* os) {
    *os << c.name;
}

class ValidateTest : public AnimTest, public ::testing::WithParamInterface<ProblemCase> {};

TEST_P(ValidateTest, BadDataIsNamed) {
    Entity* zombie = scene.createEntity("Zombie");
    scene.createEntity("Arm", zombie);
    // The sound starting point: three rising times within the length, and as many positions and
    // rotations as times. The GoodData case shows that it gives no problems by itself.
    AnimClip* clip = keys(*zombie, "Walk", "Arm", 1, true, {0, 0.5f, 1}, {{}, {}, {}}, {{}, {}, {}});
    Animator* a = animator(*zombie, {"Idle", "Walk"}, {{"Idle", "Walk", "Walk", true, "", 0.1f}});
    GetParam().spoil(*clip, *a);
    std::vector<std::string> problems;
    // Both checks add to the same list, so a case may spoil either component without saying which.
    // One change can raise several problems; the test looks only for its own fragment in the
    // joined text.
    clip->validate(problems);
    a->validate(problems);
    std::string all;
    for (const auto& p : problems)
        all += p + "\n";
    if (*GetParam().problem == 0)
        EXPECT_EQ(all, "");
    else
        EXPECT_NE(all.find(GetParam().problem), std::string::npos) << all;
}

INSTANTIATE_TEST_SUITE_P(
    Fields, ValidateTest,
    ::testing::Values(
        ProblemCase{"GoodData", [](AnimClip&, Animator&) {}, ""},
        ProblemCase{"TooFewPositions", [](AnimClip& c, Animator&) { c.positions.pop_back(); },
                    "\"positions\" has 2 entries but \"times\" has 3"},
        ProblemCase{"TooManyRotations", [](AnimClip& c, Animator&) { c.rotations.push_back({}); },
                    "\"rotations\" has 4 entries"},
        ProblemCase{"ScalesOfTheWrongLength",
                    [](AnimClip& c, Animator&) {
                        c.scales = {{1, 1, 1}};
                    },
                    "\"scales\" has 1 entries"},
        ProblemCase{"TimesThatFall",
                    [](AnimClip& c, Animator&) {
                        // All three times lie within the length of 1, so only their order is at
                        // fault.
                        c.times = {0, 0.8f, 0.4f};
                    },
                    "\"times\" must rise"},
        ProblemCase{"TimesPastTheLength",
                    [](AnimClip& c, Animator&) {
                        // These times rise, but the last one is beyond the length of 1.
                        c.times = {0, 0.5f, 2};
                    },
                    "lies outside 0..1"},
        ProblemCase{"NoLength", [](AnimClip& c, Animator&) { c.length = 0; }, "\"length\" must be above 0"},
        ProblemCase{"NoChannel",
                    [](AnimClip& c, Animator&) {
                        // Both channels have to go: a clip that keys just one of them is valid.
                        c.positions.clear();
                        c.rotations.clear();
                    },
                    "keys no"},
        ProblemCase{"MissingPart", [](AnimClip& c, Animator&) { c.target = "Torso/Arm"; },
                    "names no child \"Torso/Arm\""},
        ProblemCase{"TransitionArraysOfOtherLengths",
                    [](AnimClip&, Animator& a) { a.transitionBlend.push_back(0.2f); },
                    "\"transitionBlend\" has 2 entries but there are 1 transitions"},
        ProblemCase{"FromWithoutTo", [](AnimClip&, Animator& a) { a.transitionTo.clear(); },
                    "\"transitionTo\" has 0"},
        ProblemCase{"UnknownStates",
                    [](AnimClip&, Animator& a) {
                        // Spoils both ends, but the fragment looks only for the name in
                        // transitionFrom; the next case covers transitionTo alone.
                        a.transitionFrom[0] = "Sleep";
                        a.transitionTo[0] = "Fly";
                    },
                    "\"transitionFrom\" \"Sleep\" is neither"},
        ProblemCase{"UnknownTarget", [](AnimClip&, Animator& a) { a.transitionTo[0] = "Fly"; },
                    "\"transitionTo\" \"Fly\" is not one of"},
        ProblemCase{"UnknownDefault", [](AnimClip&, Animator& a) { a.defaultState = "Run"; },
                    "\"defaultState\" \"Run\""},
        ProblemCase{"StateTwice", [](AnimClip&, Animator& a) { a.states.push_back("Idle"); },
                    "names \"Idle\" twice"},
        ProblemCase{"NegativeBlend", [](AnimClip&, Animator& a) { a.transitionBlend[0] = -1; },
                    "must not be negative"}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(AnimTest, ClipWithNoAnimatorAboveItIsNamed) {
    // Stands at the top of the scene with no player on it. The rest of the clip is valid, so
    // exactly one problem is expected.
    auto* clip = keys(*scene.createEntity("Loose"), "Walk", "", 1, true, {0}, {{}});
    std::vector<std::string> problems;
    clip->validate(problems);
    ASSERT_EQ(problems.size(), 1u);
    EXPECT_NE(problems[0].find("no Animator or LegacyAnimation"), std::string::npos);
}

TEST_F(AnimTest, UncheckedBadKeysMoveNothingRatherThanFail) {
    LogCapture log;
    Entity* zombie = scene.createEntity("Zombie");
    Entity* arm = scene.createEntity("Arm", zombie);
    // Three clips share the name Walk, and the state plays all that carry it. Each is bad in its
    // own way: one position for two times, a part that does not exist, and times that fall.
    // validate() is not called, so the player meets them as they are.
    keys(*zombie, "Walk", "Arm", 1, true, {0, 1}, {{5, 0, 0}}, {{0, 90, 0}, {0, 0, 0}});
    keys(*zombie, "Walk", "Leg", 1, true, {0, 1}, {{5, 0, 0}, {5, 0, 0}});
    keys(*zombie, "Walk", "Arm", 1, true, {1, 0}, {{5, 0, 0}, {5, 0, 0}});
    animator(*zombie, {"Walk"});
    frame(0.5f);
    // The third clip has as many positions as times, so the arm would stand at 5 if its falling
    // times were accepted.
    EXPECT_EQ(arm->localPosition(), Vec3{}) << "positions that do not match the times are left out";
    EXPECT_LT(angleBetween(arm->localRotation(), Quat::euler(0, 45, 0)), 0.05f) << "the rotations still play";
    EXPECT_TRUE(log.contains("\"positions\" does not match"));
    EXPECT_TRUE(log.contains("no such child"));
    EXPECT_TRUE(log.contains("do not rise"));
}

class AnimSceneDataTest : public AnimTest {
  protected:
    // Each test gets a folder of its own to write its scene file into, and TearDown removes it
    // with all it holds.
    void SetUp() override {
        AnimTest::SetUp();
        dir = testTempPath("rr-anim");
        std::filesystem::create_directories(dir);
    }
    void TearDown() override { std::filesystem::remove_all(dir); }
    SceneLoadResult load(const std::string& text) {
        // The stream is a temporary that ends with this statement, which flushes and closes the
        // file before the loader opens it.
        std::ofstream(dir / "Test.json") << text;
        return loadSceneFile(scene, dir / "Test.json");
    }
    std::filesystem::path dir;
};

TEST_F(AnimSceneDataTest, ClipsAndStatesLoadFromSceneDataAndPlay) {
    // Two Walk clips key different parts, and both belong to the one state. transitionTrigger is
    // left out although there are two transitions, and the data must still load without errors.
    auto r = load(R"({ "entities": [ { "name": "Zombie", "components": [
        { "type": "Animator", "states": ["Idle", "Walk"], "defaultState": "Idle",
          "transitionFrom": ["Idle", "Walk"], "transitionTo": ["Walk", "Idle"],
          "transitionBool": ["Walk", "Walk"], "transitionBoolValue": [true, false],
          "transitionBlend": [0.2, 0.2] },
        { "type": "AnimClip", "clipName": "Idle", "length": 1, "loop": true, "target": "Torso",
          "times": [0], "rotations": [[0, 0, 0]] },
        { "type": "AnimClip", "clipName": "Walk", "length": 1, "loop": true, "target": "Torso",
          "times": [0, 0.5], "rotations": [[0, 0, 0], [10, 0, 0]] },
        { "type": "AnimClip", "clipName": "Walk", "length": 1, "loop": true, "target": "Torso/LegL",
          "times": [0, 0.5], "positions": [[0, 0, 0], [0, 0, 0.2]] } ],
      "children": [ { "name": "Torso", "children": [ { "name": "LegL" } ] } ] } ] })");
    ASSERT_TRUE(r.ok()) << (r.errors.empty() ? "" : r.errors[0]);
    auto* a = scene.find("/Zombie")->getComponent<Animator>();
    frame(0.1f);
    EXPECT_EQ(a->currentState(), "Idle");
    a->setBool("Walk", true);
    // 0.5 s is well past the blend of 0.2 s, and it is the time of Walk's second key, where the
    // leg is at its full 0.2.
    frames(5, 0.1f);
    EXPECT_EQ(a->currentState(), "Walk");
    EXPECT_FALSE(a->isInTransition());
    EXPECT_NEAR(scene.find("/Zombie/Torso/LegL")->localPosition().z, 0.2f, 1e-4f);
}

TEST_F(AnimSceneDataTest, BadClipIsReportedWithItsPlace) {
    // One position for two times. The clip is the second component of the first entity, and places
    // count from 0, hence /entities/0/components/1 in the expected error.
    auto r = load(R"({ "entities": [ { "name": "Zombie", "components": [
        { "type": "Animator", "states": ["Walk"] },
        { "type": "AnimClip", "clipName": "Walk", "times": [0, 0.5], "positions": [[0, 0, 0]] } ] } ] })");
    ASSERT_EQ(r.errors.size(), 1u);
    EXPECT_NE(r.errors[0].find("Test.json"), std::string::npos) << r.errors[0];
    EXPECT_NE(r.errors[0].find("/entities/0/components/1"), std::string::npos) << r.errors[0];
    EXPECT_NE(r.errors[0].find("\"positions\" has 1 entries"), std::string::npos) << r.errors[0];
}

} // namespace
