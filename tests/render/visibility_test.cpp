// Visibility without a window: which renderers some enabled camera sees, and the one
// onBecameInvisible each gets when none does any more.
#include <gtest/gtest.h>

#include "platform/core/engine.h"
#include "platform/core/random.h"
#include "platform/core/scene.h"
#include "platform/core/time.h"
#include "platform/render/camera.h"
#include "platform/render/mesh_renderer.h"
#include "platform/render/particle_emitter.h"
#include "platform/render/trail_renderer.h"
#include "platform/render/visibility.h"

using namespace rr;

namespace {

// Counts its calls and can destroy its own entity from inside the callback, which means while
// updateVisibility is still at work on the scene.
class InvisibleCounter : public ComponentOf<InvisibleCounter> {
    RR_COMPONENT(InvisibleCounter)
  public:
    int calls = 0;
    bool destroyEntity = false; // as scenery that removes itself once unseen
    void onBecameInvisible() override {
        ++calls;
        if (destroyEntity) scene().destroy(&entity());
    }
};

} // namespace

void InvisibleCounter::describe(Describe<InvisibleCounter>&) {}
RR_REGISTER_COMPONENT(InvisibleCounter)

namespace {

// There is no game loop here: a test moves things, runs frames, and then asks isVisible or reads a
// counter. The camera stays at the origin looking along +z unless a test moves it, so an object's
// z is its distance ahead. The scene is declared after the engine and goes before it.
class Visibility : public ::testing::Test {
  protected:
    // Made first and gone last: the test plays on an engine of its own, as a run of the app does.
    Engine engine;

    void SetUp() override {
        // Set for every test, because the positions used below are worked out for a 16:9 view and
        // one test changes the drawable.
        Camera::setDrawableSize(16, 9);
        Entity* e = scene.createEntity("Camera");
        camera = e->addComponent<Camera>();
    }
    // A unit box at `pos` with a counter beside it.
    MeshRenderer* box(Vec3 pos, InvisibleCounter** counter = nullptr) {
        Entity* e = scene.createEntity("Box");
        e->setLocalPosition(pos);
        auto* r = e->addComponent<MeshRenderer>();
        // Added even when the caller doesn't ask for it, so that each box has a listener and is
        // judged in updateVisibility. The case without a listener has a test of its own.
        auto* c = e->addComponent<InvisibleCounter>();
        if (counter) *counter = c;
        return r;
    }
    void frames(int n) {
        for (int i = 0; i < n; ++i) {
            // Time moves on before the judging, so that repeated passes count as separate frames
            // and not as one frame judged again.
            Time::Control::beginFrame(1.0f / 60);
            updateVisibility(scene);
        }
    }
    Scene scene;
    Camera* camera = nullptr;
};

TEST_F(Visibility, ABoxMovedBehindTheCameraGetsExactlyOneCallAndOneStillInViewNone) {
    InvisibleCounter *moved = nullptr, *stays = nullptr;
    MeshRenderer* a = box({0, 0, 10}, &moved);
    MeshRenderer* b = box({1, 0, 20}, &stays);
    frames(3);
    EXPECT_TRUE(isVisible(*a));
    EXPECT_TRUE(isVisible(*b));
    a->entity().setLocalPosition({0, 0, -10});
    // Five unseen frames but one call: what is reported is the change from seen to unseen, not the
    // state of being unseen.
    frames(5);
    EXPECT_FALSE(isVisible(*a));
    EXPECT_EQ(moved->calls, 1);
    EXPECT_EQ(stays->calls, 0);
    // Back in view and out again: a second change, a second call.
    a->entity().setLocalPosition({0, 0, 10});
    frames(2);
    a->entity().setLocalPosition({0, 0, -10});
    frames(2);
    EXPECT_EQ(moved->calls, 2);
}

// Where a unit box is, against the default camera at the origin looking along +z (60 degrees
// high, 16:9 wide, clipping at 0.3 and 400).
struct PlaceCase {
    const char* what;
    Vec3 position;
    bool seen;
};
// GoogleTest finds this by argument-dependent lookup, so it must stay in the namespace of
// PlaceCase. It makes a failure show the description in place of the struct's raw bytes.
void PrintTo(const PlaceCase& c, std::ostream* os) {
    *os << c.what;
}

// Takes the camera and helpers from Visibility and adds the parameter, so each place runs in a
// fresh scene.
class VisibilityPlaces : public Visibility, public ::testing::WithParamInterface<PlaceCase> {};

TEST_P(VisibilityPlaces, TheCameraSeesWhatIsInsideItsFrustum) {
    MeshRenderer* r = box(GetParam().position);
    frames(1);
    EXPECT_EQ(isVisible(*r), GetParam().seen);
}

// A unit box reaches half a unit each way from its position. At 405 its near face is at 404.5,
// past the far clip of 400; at height 7 its bottom is at 6.5, above the view's top edge of tan(30
// degrees) * 10.5 = 6.06 at its far face. The cases are named by index because test names can't
// contain the spaces of the descriptions.
INSTANTIATE_TEST_SUITE_P(
    Places, VisibilityPlaces,
    ::testing::Values(PlaceCase{"straight ahead", {0, 0, 10}, true}, PlaceCase{"behind", {0, 0, -10}, false},
                      PlaceCase{"beyond the far clip", {0, 0, 405}, false},
                      PlaceCase{"just inside the far clip", {0, 0, 399}, true},
                      PlaceCase{"far off to the side", {30, 0, 10}, false},
                      // tan(30 degrees) * 16/9 * 10 = 10.3 across at 10 ahead: its near edge at 10.2 is in.
                      PlaceCase{"at the side edge of a 16:9 view", {10.7f, 0, 10}, true},
                      PlaceCase{"above the top edge", {0, 7, 10}, false},
                      PlaceCase{"straddling the near plane", {0, 0, 0}, true}),
    [](const auto& info) { return std::to_string(info.index); });

TEST_F(Visibility, EveryBoxIsJudgedAsTheFrustumTestJudgesIt) {
    // Boxes are judged four at a time; any count, including one that is no multiple of four, must
    // give each box the answer Frustum::intersects gives it on its own.
    camera->entity().setPosition({1, 2, -3});
    // Turned about two axes, so that the frustum's planes are not lined up with the boxes' sides.
    camera->entity().setRotation(Quat::euler(10, 25, 0));
    // A fixed seed gives the same boxes on each run, so a failure can be repeated.
    Random random(7);
    std::vector<MeshRenderer*> boxes;
    // 203 is 50 groups of four and 3 left over, so the last group is only partly filled.
    for (int i = 0; i < 203; ++i) {
        MeshRenderer* r =
            box({random.range(-40.0f, 40.0f), random.range(-20.0f, 20.0f), random.range(-30.0f, 60.0f)});
        r->size = {random.range(0.1f, 8.0f), random.range(0.1f, 8.0f), random.range(0.1f, 8.0f)};
        boxes.push_back(r);
    }
    frames(1);
    // Taken after the frame, but neither the camera nor the aspect has changed since, so it is the
    // frustum the boxes were judged against.
    Frustum f = camera->frustum(Camera::aspect());
    int seen = 0;
    for (MeshRenderer* r : boxes) {
        EXPECT_EQ(isVisible(*r), f.intersects(r->worldBounds())) << r->entity().position().x;
        seen += isVisible(*r);
    }
    // Guards the comparison above: with more than 10 boxes in view and more than 10 of the 203
    // out, an answer that is the same for all boxes can't pass.
    EXPECT_GT(seen, 10);
    EXPECT_LT(seen, 193) << "the boxes lie both in and out of view";
}

TEST_F(Visibility, ARendererNoOneListensForIsJudgedWhenAsked) {
    Entity* e = scene.createEntity("Road");
    e->setLocalPosition({0, 0, 10});
    auto* r = e->addComponent<MeshRenderer>();
    frames(1);
    EXPECT_TRUE(isVisible(*r));
    // No frame follows this move, so an answer kept from the last pass would still say visible.
    e->setLocalPosition({0, 0, -10});
    EXPECT_FALSE(isVisible(*r)) << "asked before the next frame's judging: where it is now counts";
}

TEST_F(Visibility, AListenerAddedLaterHearsOfTheChangesAfterItCame) {
    Entity* e = scene.createEntity("Scenery");
    e->setLocalPosition({0, 0, 10});
    e->addComponent<MeshRenderer>();
    frames(2);
    auto* counter = e->addComponent<InvisibleCounter>();
    // This pass finds the box in view with the counter present. Without it there would be no seen
    // state for the later move to change, and so no call.
    frames(1);
    EXPECT_EQ(counter->calls, 0);
    e->setLocalPosition({0, 0, -10});
    frames(2);
    EXPECT_EQ(counter->calls, 1) << "seen when it came, unseen after";
}

TEST_F(Visibility, ARendererWhoseLastListenerWentIsNoLongerJudgedAndANewOneStartsAfresh) {
    InvisibleCounter* first = nullptr;
    box({0, 0, 10}, &first);
    InvisibleCounter* other = nullptr;
    box({1, 0, 10}, &other); // its neighbour keeps listening throughout
    // Both boxes are named Box. The test needs the first one made, since that is the one whose
    // counter is removed and which is moved about below.
    Entity* e = scene.find("Box");
    frames(2);
    e->removeComponent(first);
    // Carries out the removal, after which first must not be used again.
    scene.processRemovals();
    frames(1);
    // Out of view and back again with no one listening: nothing is told, nothing is remembered.
    e->setLocalPosition({0, 0, -10});
    frames(2);
    e->setLocalPosition({0, 0, 10});
    frames(2);
    auto* second = e->addComponent<InvisibleCounter>();
    frames(1);
    // The box left the view and came back while nothing listened. The new counter must not be told
    // of that, and its own record starts with this frame.
    EXPECT_EQ(second->calls, 0);
    e->setLocalPosition({0, 0, -10});
    frames(2);
    EXPECT_EQ(second->calls, 1) << "seen when it came, unseen after";
    // Its box stood in view the whole time; removing a neighbour's listener must not mix up the
    // records of those that remain.
    EXPECT_EQ(other->calls, 0);
}

TEST_F(Visibility, TheAspectIsTheDrawableTheRendererLastSaw) {
    MeshRenderer* r = box({13, 0, 10});
    // The box spans x from 12.5 to 13.5. At its far face, 10.5 ahead, a 16:9 view reaches 10.8 to
    // the side, so it is out. At 2560 by 1080 the view already reaches 13.7 at 10 ahead, so it is
    // in.
    frames(1);
    EXPECT_FALSE(isVisible(*r)) << "outside a 16:9 view";
    Camera::setDrawableSize(2560, 1080);
    frames(1);
    EXPECT_TRUE(isVisible(*r)) << "inside a 21:9 one";
    Camera::setDrawableSize(0, 0); // an empty drawable leaves the last aspect alone
    EXPECT_FLOAT_EQ(Camera::aspect(), 2560.0f / 1080.0f);
}

TEST_F(Visibility, ADisabledCameraSeesNothing) {
    InvisibleCounter* counter = nullptr;
    MeshRenderer* r = box({0, 0, 10}, &counter);
    camera->setEnabled(false);
    frames(3);
    EXPECT_FALSE(isVisible(*r));
    EXPECT_EQ(counter->calls, 0) << "never seen, so never lost";

    camera->setEnabled(true);
    frames(1);
    EXPECT_TRUE(isVisible(*r));
    // Now the box has been seen, so the same switch that gave no call before gives one, and the
    // further frames add none.
    camera->setEnabled(false);
    frames(3);
    EXPECT_EQ(counter->calls, 1) << "its only camera going off loses it, once";
}

TEST_F(Visibility, AnyEnabledCameraKeepsARendererSeen) {
    InvisibleCounter* counter = nullptr;
    MeshRenderer* r = box({0, 0, 10}, &counter);
    Entity* rear = scene.createEntity("Rear");
    rear->setLocalPosition({0, 0, 20});
    // Placed behind the box and turned round, so it looks back along -z and has the box 10 units
    // ahead.
    rear->setLocalRotation(Quat::euler(0, 180, 0));
    rear->addComponent<Camera>();
    frames(1);
    camera->entity().setLocalRotation(Quat::euler(0, 180, 0)); // the first turns away
    frames(2);
    // Being seen by one enabled camera is enough; a call here would mean that cameras were judged
    // one by one instead of together.
    EXPECT_TRUE(isVisible(*r));
    EXPECT_EQ(counter->calls, 0);
}

TEST_F(Visibility, EveryEnabledComponentOfTheEntityIsToldButNotADisabledOne) {
    InvisibleCounter* first = nullptr;
    MeshRenderer* r = box({0, 0, 10}, &first);
    auto* second = r->entity().addComponent<InvisibleCounter>();
    auto* off = r->entity().addComponent<InvisibleCounter>();
    // Disabled before the first frame. It is on the same entity as the other two, so one loss of
    // view has to reach both of them and skip it.
    off->setEnabled(false);
    frames(1);
    r->entity().setLocalPosition({0, 0, -10});
    frames(1);
    EXPECT_EQ(first->calls, 1);
    EXPECT_EQ(second->calls, 1);
    EXPECT_EQ(off->calls, 0);
}

TEST_F(Visibility, ADisabledRendererIsNotVisibleAndLosingItThatWayIsNoCall) {
    InvisibleCounter* counter = nullptr;
    MeshRenderer* r = box({0, 0, 10}, &counter);
    frames(1);
    // A renderer going off is treated differently from a camera going off: it stops being visible,
    // but its listeners are not told.
    r->setEnabled(false);
    frames(2);
    EXPECT_FALSE(isVisible(*r));
    EXPECT_EQ(counter->calls, 0);
}

TEST_F(Visibility, ParticleEmittersAndTrailsAreJudgedToo) {
    Entity* fx = scene.createEntity("Fx");
    fx->setLocalPosition({0, 0, 10});
    auto* emitter = fx->addComponent<ParticleEmitter>();
    // With continuous emission off, the emitter must still count as in view at its entity's place.
    emitter->emit = false;
    auto* fxCounter = fx->addComponent<InvisibleCounter>();
    Entity* skid = scene.createEntity("Skid");
    skid->setLocalPosition({2, 0, 12});
    // Added after the entity is placed, because the trail records its first point where it is
    // enabled; that point alone gives it something to be seen by.
    auto* trail = skid->addComponent<TrailRenderer>();
    auto* trailCounter = skid->addComponent<InvisibleCounter>();
    frames(1);
    EXPECT_TRUE(isVisible(*emitter));
    EXPECT_TRUE(isVisible(*trail));
    // The camera turns away instead of the entities moving, because a trail's recorded points stay
    // where they were in the world.
    camera->entity().setLocalRotation(Quat::euler(0, 180, 0));
    frames(1);
    EXPECT_FALSE(isVisible(*emitter));
    EXPECT_FALSE(isVisible(*trail));
    EXPECT_EQ(fxCounter->calls, 1);
    EXPECT_EQ(trailCounter->calls, 1);
}

TEST_F(Visibility, ACallbackMayDestroyItsEntity) {
    InvisibleCounter *a = nullptr, *b = nullptr;
    box({0, 0, 10}, &a);
    box({1, 0, 10}, &b);
    // Both boxes are lost in the same pass, so the first callback destroys an entity while the
    // other box still has its call to come.
    a->destroyEntity = b->destroyEntity = true;
    frames(1);
    camera->entity().setLocalRotation(Quat::euler(0, 180, 0));
    frames(1);
    scene.processRemovals();
    // Runs over the scene after the entities have gone, where a record left behind for a removed
    // renderer would be used again. From here a and b must not be touched.
    frames(2);
    EXPECT_EQ(scene.find("Box"), nullptr);
}

TEST_F(Visibility, CamerasOfAnotherSceneDoNotCount) {
    Scene other;
    Entity* e = other.createEntity("Box");
    e->setLocalPosition({0, 0, 10});
    auto* r = e->addComponent<MeshRenderer>();
    // Called directly, since frames walks the fixture's scene. The box stands where that scene's
    // camera would see it, so a search across scenes would find it visible.
    updateVisibility(other);
    EXPECT_FALSE(isVisible(*r)) << "the only camera is in the fixture's scene";
}

TEST_F(Visibility, MainIsTheTaggedCameraElseTheLowestDepth) {
    Entity* low = scene.createEntity("Low");
    low->addComponent<Camera>()->depth = -5;
    EXPECT_EQ(Camera::main(scene), low->getComponent<Camera>());
    Entity* tagged = scene.createEntity("Tagged");
    tagged->tag = "MainCamera";
    // A depth of 3 is higher than Low's -5, so this camera can win by its tag alone.
    tagged->addComponent<Camera>()->depth = 3;
    EXPECT_EQ(Camera::main(scene), tagged->getComponent<Camera>());
    tagged->getComponent<Camera>()->setEnabled(false);
    EXPECT_EQ(Camera::main(scene), low->getComponent<Camera>());
    // Switching off the entity takes its camera out of the choice just as disabling the component
    // does, which leaves the fixture's camera.
    low->setActive(false);
    EXPECT_EQ(Camera::main(scene), camera);
    camera->setEnabled(false);
    // With no enabled camera left the result is null, so callers have to check it before use.
    EXPECT_EQ(Camera::main(scene), nullptr);
}

} // namespace
