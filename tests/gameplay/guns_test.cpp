// Muzzle flashes: on with each shot, all out together when the first wait runs out.
#include <gtest/gtest.h>

#include <string>

#include "gameplay/CameraFieldOfViewChange.h"
#include "gameplay/carMuzzleFlash.h"
#include "platform/render/camera.h"
#include "platform/render/light.h"
#include "support/game_fixture.h"

using namespace rr;

namespace {

// Drives the muzzle flashes and the camera's field of view frame by frame inside a test scene. The
// fixture builds one carMuzzleFlash with four emitters, all off, and the tests fire shots, step
// frames and look at what is lit. Frames last 1/60 s, so the 0.1 s wait set here spans six of
// them. The last test uses the base fixture, as it needs a camera and no guns.
class FlashTest : public GameFixture {
  protected:
    void SetUp() override {
        // A fatal failure in the base SetUp only returns from that function; the wrapper stops
        // this one too, before it touches a scene that may not be there.
        ASSERT_NO_FATAL_FAILURE(GameFixture::SetUp());
        Entity* host = scene().createEntity("Guns");
        flashes = host->addComponent<carMuzzleFlash>();
        for (auto* slot :
             {&flashes->frontLeft, &flashes->FrontRight, &flashes->backLeft, &flashes->backRight}) {
            *slot = scene().createEntity("Flash", host)->addComponent<ParticleEmitter>();
            (*slot)->setEmit(false);
        }
        flashes->timeToWait = 0.1f;
        frames(1);
    }
    bool on(const Ref<ParticleEmitter>& e) { return e->emitting(); }
    carMuzzleFlash* flashes = nullptr;
};

TEST_F(FlashTest, AShotLightsItsOwnFlashOnly) {
    EXPECT_EQ(carMuzzleFlash::Static.get(), flashes);
    flashes->flashPositionbackRight();
    EXPECT_TRUE(on(flashes->backRight));
    EXPECT_FALSE(on(flashes->frontLeft));
}

// The second pair of shots comes at 0.05 s and would last until 0.15 s on a wait of its own. The
// first shot's wait ends at 0.1 s and darkens them as well.
TEST_F(FlashTest, TwoQuickShotsGoOutWhenTheFirstWaitEnds) {
    flashes->flashPositionfrontLeft();
    frames(3); // 0.05 s
    flashes->flashPositionfrontLeft();
    flashes->flashPositionbackRight();
    frames(3); // 0.1 s since the first shot
    EXPECT_FALSE(on(flashes->frontLeft));
    EXPECT_FALSE(on(flashes->backRight)) << "the first sequence puts out every flash";
}

TEST_F(FlashTest, AZeroWaitStillShowsTheFlashForTheFrameOfTheShot) {
    flashes->timeToWait = 0;
    flashes->flashPositionFrontRight();
    // Checked before any frame has run: the call itself must light the flash, not the next update.
    EXPECT_TRUE(on(flashes->FrontRight));
    frames(1);
    EXPECT_FALSE(on(flashes->FrontRight));
}

TEST_F(FlashTest, AFlashsOwnLightBurnsWhileItFiresAndGoesOutWithIt) {
    // Three of the four flashes carry a light, switched off as the templates have them.
    std::vector<Light*> lights;
    // The lights are added after the fixture's first frame, so the flashes have to pick them up
    // later than that. The order here gives the indices used by Case::lit.
    for (auto* slot : {&flashes->frontLeft, &flashes->FrontRight, &flashes->backLeft}) {
        auto* l = (*slot)->entity().addComponent<Light>();
        l->type = Light::Type::point;
        l->setEnabled(false);
        lights.push_back(l);
    }
    struct Case {
        const char* gun;
        int lit; // index into lights, -1 for the flash without one
    };
    for (Case c :
         {Case{"front left", 0}, Case{"front right", 1}, Case{"back left", 2}, Case{"back right", -1}}) {
        SCOPED_TRACE(c.gun);
        std::string gun = c.gun;
        if (gun == "front left") flashes->flashPositionfrontLeft();
        if (gun == "front right") flashes->flashPositionFrontRight();
        if (gun == "back left") flashes->flashPositionbackLeft();
        if (gun == "back right") flashes->flashPositionbackRight();
        // Only the light at index c.lit may be on. For -1 no index matches, so the back right shot
        // must leave all three dark.
        for (int i = 0; i < 3; ++i)
            EXPECT_EQ(lights[i]->enabled(), i == c.lit) << "light " << i << " as the shot goes off";
        frames(3); // 0.05 s: still firing
        for (int i = 0; i < 3; ++i)
            EXPECT_EQ(lights[i]->enabled(), i == c.lit) << "light " << i << " while the flash burns";
        // Seven frames since the shot, about 0.117 s. The wait has to be over before the next
        // case, or its end would put out that case's flash early.
        frames(4); // past the 0.1 s wait
        for (int i = 0; i < 3; ++i)
            EXPECT_FALSE(lights[i]->enabled()) << "light " << i << " once the flash is out";
    }
}

TEST_F(GameFixture, FieldOfViewEasesToATargetAndBackWithoutOvershoot) {
    Entity* e = scene().createEntity("Camera");
    auto* cam = e->addComponent<Camera>();
    // Set before the component is added, so 60 is the value Reset has to find its way back to.
    cam->setFieldOfView(60);
    auto* fov = e->addComponent<CameraFieldOfViewChange>();
    fov->SpeedtoChange = 3;
    frames(1);
    ASSERT_EQ(CameraFieldOfViewChange::Static.get(), fov);
    fov->SmoothChangeFov(90);
    float last = cam->fieldOfView();
    // Four seconds of frames. Comparing each with the one before catches a step backwards, and the
    // cap of 90 catches an overshoot that a check at the end would miss.
    for (int i = 0; i < 240; ++i) {
        frames(1);
        EXPECT_GE(cam->fieldOfView(), last);
        EXPECT_LE(cam->fieldOfView(), 90);
        last = cam->fieldOfView();
    }
    EXPECT_GT(last, 89.9f);
    fov->Reset();
    frames(240);
    EXPECT_NEAR(cam->fieldOfView(), 60, 0.1f);
}

} // namespace
