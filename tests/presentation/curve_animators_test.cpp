// The slide-in, the looping curve animators (rotation, scale, light) and the two per-frame spinners.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "platform/render/light.h"
#include "platform/ui/rect_transform.h"
#include "presentation/LoadingRotation.h"
#include "presentation/ObjectRotator.h"
#include "presentation/curveLightIntensityChange.h"
#include "presentation/curveMove.h"
#include "presentation/curveRotation.h"
#include "presentation/curveScale.h"
#include "support/game_fixture.h"
#include "support/rotation_checks.h"

using namespace rr;

namespace {

class AnimatorTest : public GameFixture {
  protected:
    // A slide-in on a fresh entity at `place`, started by one frame.
    curveMove* slider(Vec3 place, Curve curve, float delay, bool quickSlide = true) {
        Entity* e = scene().createEntity("Panel");
        e->setPosition(place);
        auto* m = e->addComponent<curveMove>();
        m->curve = std::move(curve);
        m->move_delay_time = delay;
        m->QuickSlideOnEnable = quickSlide;
        // The fields were set after the component was added. The slide first acts in this frame,
        // so it starts with them: pushed off if `quickSlide` is true, still on its place if not.
        frames(1);
        return m;
    }
};

TEST_F(AnimatorTest, SlideInIsPushedAlongTheElementsOwnAxesAndWaitsOutItsDelay) {
    Entity* e = scene().createEntity("Panel");
    e->setPosition({100, 0, 0});
    e->setRotation(Quat::euler(0, 90, 0)); // its own x axis is the world's -z
    auto* m = e->addComponent<curveMove>();
    // The push is left at its default, 200 against the element's own x axis. That axis points to
    // the world's -z here, so the panel lands at z = 200 and its world x stays 100.
    m->curve = Curve::constant(1);
    m->move_delay_time = 0.5f;
    frames(1);
    EXPECT_NEAR(e->position().x, 100, 1e-3);
    EXPECT_NEAR(e->position().z, 200, 1e-3);
    Vec3 waiting = e->position();
    // Together with the first frame this is still short of the 0.5 s delay, and the next 0.1 s go
    // past it. With the curve at 1 a single step covers the whole remaining way.
    seconds(0.45);
    EXPECT_EQ(e->position(), waiting) << "nothing moves before the delay is over";
    seconds(0.1);
    EXPECT_EQ(e->position(), (Vec3{100, 0, 0})) << "a curve at 1 puts it exactly on its place";
}

// `moves` tells whether the distance shrinks from frame to frame, `arrives` whether the place is
// reached exactly before the component goes. A small positive curve value does the first without
// the second.
struct SlideCase {
    const char* name;
    Curve curve;
    bool moves, arrives;
};

class SlideCurve : public AnimatorTest, public ::testing::WithParamInterface<SlideCase> {};

// The curve's value is the share of the remaining way covered in a frame, not a position between
// start and end. At a constant 0.01 the distance goes 200, 198, 196.02 and so on; only a value of
// 1 closes it.
TEST_P(SlideCurve, SlideInEasesFromWhereTheLastFrameLeftItAndArrivesOnlyWhenTheCurveReachesOne) {
    const SlideCase& c = GetParam();
    curveMove* m = slider({50, 0, 0}, c.curve, 0);
    Entity& e = m->entity();
    frames(2);
    float before = distance(e.position(), {50, 0, 0});
    frames(1);
    float after = distance(e.position(), {50, 0, 0});
    if (c.moves)
        EXPECT_LT(after, before);
    else
        EXPECT_EQ(after, 200);
    seconds(5); // past its removal
    float end = distance(e.position(), {50, 0, 0});
    if (c.arrives) {
        EXPECT_EQ(e.position(), (Vec3{50, 0, 0}));
    } else {
        // 1 % of the remaining way a frame for 4 s leaves about 18 of the 200.
        EXPECT_GT(end, c.moves ? 1.0f : 199.0f);
    }
    Vec3 left = e.position();
    seconds(1);
    EXPECT_EQ(e.position(), left) << "it stays where the motion left it";
}

INSTANTIATE_TEST_SUITE_P(Curves, SlideCurve,
                         ::testing::Values(SlideCase{"BelowOne", Curve::constant(0.01f), true, false},
                                           SlideCase{"RisingToOne", Curve::linear(0, 0, 1, 1), true, true},
                                           SlideCase{"AtZero", Curve::constant(0), false, false}),
                         [](const ::testing::TestParamInfo<SlideCase>& info) {
                             return std::string(info.param.name);
                         });

class SlideRemoval : public AnimatorTest, public ::testing::WithParamInterface<bool> {};

TEST_P(SlideRemoval, SlideInRemovesItselfButNotItsEntityFourSecondsAfterTheDelay) {
    const bool quickSlide = GetParam();
    curveMove* m = slider({10, 20, 30}, Curve::linear(0, 0, 1, 1), 1.0f, quickSlide);
    // `m` dangles once the slide has removed itself, so the handles are taken while it is still
    // there. They test false when their target is gone, which lets the test tell the end of the
    // component from the end of its entity.
    Ref<curveMove> ref(m);
    EntityRef host(&m->entity());
    if (!quickSlide) {
        EXPECT_EQ(host->position(), (Vec3{10, 20, 30})) << "it starts on its place";
    }
    // The delay of 1 s and 4 s of motion make 5 s: at about 4.9 s the component must still be
    // there, and at about 5.1 s it must be gone.
    seconds(1.0 + 3.9);
    EXPECT_TRUE(ref);
    seconds(0.2);
    EXPECT_FALSE(ref);
    ASSERT_TRUE(host);
    EXPECT_EQ(host->getComponent<curveMove>(), nullptr);
    EXPECT_EQ(host->position(), (Vec3{10, 20, 30}));
}

INSTANTIATE_TEST_SUITE_P(QuickSlide, SlideRemoval, ::testing::Bool(),
                         [](const ::testing::TestParamInfo<bool>& info) {
                             return info.param ? std::string("Quick") : std::string("FromItsPlace");
                         });

TEST_F(AnimatorTest, SlideInMovesAWidgetOnItsCanvas) {
    Entity* e = scene().createEntity("Panel");
    auto* rect = e->addComponent<RectTransform>();
    // With a RectTransform on the entity the slide works on the anchored position: 40 - 1400 =
    // -1360 at the start and 40 again at the end. The push happens without QuickSlideOnEnable
    // being set here.
    rect->setAnchoredPosition({40, -30, 0});
    auto* m = e->addComponent<curveMove>();
    m->curve = Curve::linear(0, 0.1f, 1, 1);
    m->quickSlideDistance = {-1400, 0, 0};
    frames(1);
    EXPECT_EQ(rect->anchoredPosition(), (Vec3{-1360, -30, 0}));
    seconds(2);
    EXPECT_EQ(rect->anchoredPosition(), (Vec3{40, -30, 0}));
    EXPECT_EQ(e->position(), Vec3{}) << "the widget's own pose is left alone";
}

// The three looping animators, each read back as the curve parameter it showed in the last frame.
struct Looper {
    const char* name;
    std::function<void(Entity&, float speed)> attach;
    // Turns the animated property back into the curve parameter, so that an angle, a scale and an
    // intensity can all be checked against a plain sequence.
    std::function<float(Entity&)> shown;
    // At 32 frames a second and a speed of 8 (a step of exactly 0.25), frame after frame.
    std::vector<float> sequence;
};

const std::vector<Looper>& loopers() {
    // The curves run to 2, past the wrap at 1, so an overshooting parameter stays readable: 1.25
    // shows as 125 degrees or a scale of 1.25. Rotation and scale step before they show, so they
    // begin at 0.25 and display 1.25 once before starting over at 0.25.
    static const std::vector<Looper> list = {
        {"curveRotation",
         [](Entity& e, float speed) {
             auto* c = e.addComponent<curveRotation>();
             c->curve = Curve::linear(0, 0, 2, 200); // 100 degrees per parameter unit
             c->speed = speed;
         },
         [](Entity& e) {
             EXPECT_NEAR(e.eulerAngles().x, 0, 1e-3);
             EXPECT_NEAR(e.eulerAngles().y, 0, 1e-3);
             return e.eulerAngles().z / 100;
         },
         {0.25f, 0.5f, 0.75f, 1.0f, 1.25f, 0.25f, 0.5f}},
        {"curveScale",
         [](Entity& e, float speed) {
             // A start the curve would not give: z has to be brought from 5 to 1 by the animator
             // itself.
             e.setLocalScale({3, 3, 5});
             auto* c = e.addComponent<curveScale>();
             c->curve = Curve::linear(0, 0, 2, 2);
             c->speed = speed;
         },
         [](Entity& e) {
             EXPECT_EQ(e.localScale().z, 1) << "z never follows the curve";
             EXPECT_EQ(e.localScale().x, e.localScale().y);
             return e.localScale().x;
         },
         {0.25f, 0.5f, 0.75f, 1.0f, 1.25f, 0.25f, 0.5f}},
        {"curveLightIntensityChange",
         [](Entity& e, float speed) {
             e.addComponent<Light>();
             auto* c = e.addComponent<curveLightIntensityChange>();
             c->curve = Curve::linear(0, 0, 2, 2);
             c->speed = speed;
         },
         [](Entity& e) { return e.getComponent<Light>()->intensity; },
         // read before the step, and a step past 1 lands on exactly 0
         {0.0f, 0.25f, 0.5f, 0.75f, 1.0f, 0.0f, 0.25f}},
    };
    return list;
}

TEST_F(AnimatorTest, LoopingAnimatorsRunTheirParameterOverZeroToOneAndStartAgain) {
    // The step is speed times frame time, 8 / 32 = 0.25. That is exact in binary, so no rounding
    // can move the frame in which the parameter wraps.
    frameTime = 1.0f / 32;
    for (const Looper& l : loopers()) {
        Entity* e = scene().createEntity(l.name);
        l.attach(*e, 8);
        for (size_t i = 0; i < l.sequence.size(); ++i) {
            frames(1);
            EXPECT_NEAR(l.shown(*e), l.sequence[i], 1e-4) << l.name << " frame " << i + 1;
        }
    }
}

TEST_F(AnimatorTest, LoopingAnimatorsKeepTheirParameterWhileInactive) {
    frameTime = 1.0f / 32;
    for (const Looper& l : loopers()) {
        Entity* e = scene().createEntity(l.name);
        l.attach(*e, 8);
        frames(2);
        e->setActive(false);
        frames(5);
        e->setActive(true);
        frames(1);
        EXPECT_NEAR(l.shown(*e), l.sequence[2], 1e-4) << l.name;
    }
}

TEST_F(AnimatorTest, RotationAndScaleAtSpeedZeroHoldTheCurvesStartEveryFrame) {
    struct Case {
        const char* name;
        std::function<void(Entity&)> attach, disturb;
        std::function<bool(Entity&)> held;
    };
    // Neither animator is given a speed, so the parameter stays at 0 and the curve's first value
    // is expected: 30 degrees, or 0.5 in x and y with z at 1.
    const std::vector<Case> cases = {
        {"curveRotation",
         [](Entity& e) { e.addComponent<curveRotation>()->curve = Curve::linear(0, 30, 1, 90); },
         [](Entity& e) { e.setRotation(Quat::euler(10, 20, 0)); },
         [](Entity& e) { return angleBetween(e.rotation(), Quat::euler(0, 0, 30)) < 1e-2f; }},
        {"curveScale",
         [](Entity& e) { e.addComponent<curveScale>()->curve = Curve::linear(0, 0.5f, 1, 1.5f); },
         [](Entity& e) {
             e.setLocalScale({2, 2, 2});
         },
         [](Entity& e) {
             return e.localScale() == Vec3{0.5f, 0.5f, 1};
         }},
    };
    for (const Case& c : cases) {
        Entity* e = scene().createEntity(c.name);
        c.attach(*e);
        for (int i = 0; i < 90; ++i) {
            frames(1);
            ASSERT_TRUE(c.held(*e)) << c.name << " frame " << i;
            // Spoiling the pose after each check shows that the animator writes it in every frame;
            // one that wrote only on a change would leave the spoiled value for the next check.
            c.disturb(*e);
        }
    }
}

TEST_F(AnimatorTest, LightAtSpeedOneRisesToAtMostOneInASecondThenRestartsAtExactlyZero) {
    Entity* e = scene().createEntity("Lamp");
    auto* light = e->addComponent<Light>();
    auto* c = e->addComponent<curveLightIntensityChange>();
    c->curve = Curve::linear(0, 0, 1, 1);
    std::vector<float> shown;
    for (int i = 0; i < 70; ++i) {
        frames(1);
        shown.push_back(light->intensity);
    }
    EXPECT_EQ(shown[0], 0.0f);
    // Frame i shows about i / 60, so the climb ends near index 60. Whether sixty float steps of
    // 1/60 add up to just over 1 decides if the zero comes at index 60 or 61. The value before it
    // is then about 59/60 = 0.983 or about 1, which the bounds below allow for.
    size_t wrap = 1;
    while (wrap < shown.size() && shown[wrap] > shown[wrap - 1])
        ++wrap;
    ASSERT_LT(wrap, shown.size());
    EXPECT_EQ(shown[wrap], 0.0f) << "it starts again at exactly 0";
    EXPECT_GE(wrap, 60u);
    EXPECT_LE(wrap, 61u);
    EXPECT_LE(shown[wrap - 1], 1.0f);
    EXPECT_GT(shown[wrap - 1], 0.98f);
    EXPECT_NEAR(shown[wrap + 1], 1.0f / 60, 1e-5);
}

struct SpinCase {
    const char* name;
    float fps;
    // The emblem or object, turned about its own axes from a yaw of 90 degrees.
    void (*attach)(Entity& host, Entity& spun);
    // Multiplying on the right turns about the object's own axes. LoadingRotation makes -3 degrees
    // a frame: 30 frames give -90 and 60 give -180. ObjectRotator makes 2 a frame and one more
    // turn on being enabled: 31 * 2 = 62 and 61 * 2 = 122.
    Quat expected;
};

void attachLoading(Entity& host, Entity& spun) {
    host.addComponent<LoadingRotation>()->LoadinBg = &spun;
}
void attachRotator(Entity& host, Entity& spun) {
    auto* r = host.addComponent<ObjectRotator>();
    r->_rotation = {0, 0, 2};
    r->objtransform = &spun;
}
const Quat kSpinStart = Quat::euler(0, 90, 0);

class Spinner : public AnimatorTest, public ::testing::WithParamInterface<SpinCase> {};

TEST_P(Spinner, SpinnersTurnByAFixedAngleEachFrameWhateverTheFrameRate) {
    const SpinCase& c = GetParam();
    frameTime = 1.0f / c.fps;
    Entity* spun = scene().createEntity("Emblem");
    spun->setRotation(kSpinStart);
    // Fields first, then enabled, as scene data does it.
    Entity* host = scene().createEntity("Spinner");
    host->setActive(false);
    // ObjectRotator turns its object as soon as it is enabled, so the object and the angle have to
    // be set before that.
    c.attach(*host, *spun);
    host->setActive(true);
    seconds(1);
    EXPECT_LT(angleBetween(spun->rotation(), c.expected), 0.05f);
}

INSTANTIATE_TEST_SUITE_P(
    FrameRates, Spinner,
    ::testing::Values(SpinCase{"LoadingRotation", 30, attachLoading, kSpinStart* Quat::euler(0, 0, -90)},
                      SpinCase{"LoadingRotation", 60, attachLoading, kSpinStart* Quat::euler(0, 0, -180)},
                      // once when enabled, then once a frame
                      SpinCase{"ObjectRotator", 30, attachRotator, kSpinStart* Quat::euler(0, 0, 62)},
                      SpinCase{"ObjectRotator", 60, attachRotator, kSpinStart* Quat::euler(0, 0, 122)}),
    [](const ::testing::TestParamInfo<SpinCase>& info) {
        // The frame rate is part of the name because each component appears twice and gtest wants
        // the names in a suite to be unique.
        return std::string(info.param.name) + "At" + std::to_string(static_cast<int>(info.param.fps)) + "Fps";
    });

TEST_F(AnimatorTest, ObjectRotatorTurnsOnceMoreEachTimeItIsEnabledAndNotAtAllWhileInactive) {
    Entity* model = scene().createEntity("Model");
    Entity* host = scene().createEntity("Turntable");
    host->setActive(false);
    auto* r = host->addComponent<ObjectRotator>();
    r->_rotation = {0, 5, 0};
    r->objtransform = model;
    host->setActive(true); // 1 turn
    frames(3);             // 3 turns
    host->setActive(false);
    frames(10);
    host->setActive(true); // 1 turn
    frames(2);             // 2 turns
    // Seven turns of 5 degrees make 35; turning through the ten hidden frames as well would have
    // added 50.
    EXPECT_LT(angleBetween(model->rotation(), Quat::euler(0, 35, 0)), 0.01f);
}

} // namespace
