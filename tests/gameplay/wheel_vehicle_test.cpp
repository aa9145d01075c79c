// The wheel-physics vehicle on small scenes of its own: its scene checks, torque by the speed
// limit, steering by tilt and the curve, the freeze at the world's boundary, the wheels on show
// and the skid marks that persist and fade.
#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <fstream>
#include <string>

#include <unistd.h>

#include "gameplay/Car.h"
#include "gameplay/RotationTyre.h"
#include "gameplay/SkidTrail.h"
#include "platform/app/game_loop.h"
#include "platform/core/engine.h"
#include "platform/core/time.h"
#include "platform/input/input.h"
#include "platform/render/trail_renderer.h"
#include "platform/scene/scene_data.h"
#include "platform/scene/scene_manager.h"
#include "platform/storage/stored_settings.h"
#include "support/temp_folder.h"

using namespace rr;
namespace fs = std::filesystem;

namespace {

// Builds the JSON of one child entity that holds a wheel collider. std::to_string writes a fixed
// six decimals, so -0.8f becomes "-0.800000", which reads as a plain JSON number.
std::string wheel(const char* name, float x, float z) {
    return R"({"name": ")" + std::string(name) + R"(", "position": [)" + std::to_string(x) + ", -0.1, " +
           std::to_string(z) + R"(], "components": [{"type": "WheelCollider"}]})";
}

// A four-wheeled car on a flat yard; `car` is the Car's JSON (without its wheels) and `extra` more
// entities.
std::string yard(const std::string& car, const std::string& extra = "") {
    // The text is joined with hand-placed commas: `car` becomes the last component and must be one
    // object without a trailing comma, while a non-empty `extra` must begin with its own comma.
    // The ground is 1 thick and centred at -0.5, so its top lies at height 0 and the car starts a
    // little above it.
    return R"({"entities": [
        {"name": "Ground", "position": [0, -0.5, 0], "components": [{"type": "BoxCollider", "size": [400, 1, 400]}]},
        {"name": "Car", "position": [0, 0.8, 0], "components": [
            {"type": "BoxCollider", "size": [1.6, 0.5, 3]}, {"type": "Rigidbody", "mass": 100}, )" +
           car + R"(],
         "children": [)" +
           wheel("FL", -0.8f, 1.1f) + "," + wheel("FR", 0.8f, 1.1f) + "," + wheel("RL", -0.8f, -1.1f) + "," +
           wheel("RR", 0.8f, -1.1f) + R"(,
            {"name": "Mass", "position": [0, -0.3, 0.2]},
            {"name": "MeshFL"}, {"name": "MeshFR"}, {"name": "MeshRL"}, {"name": "MeshRR"}]}
        )" +
           extra + "]}";
}

// The curve climbs 1 over a run of 10, which agrees with the 0.1 in its keys. The paths are
// absolute scene paths, so this text fits only a scene with the entity names that yard() gives.
const char* kCar = R"({"type": "Car", "maxTorque": 60, "speedLimit": 6, "start": 30, "End": 10,
    "centerOfMass": "/Car/Mass",
    "steerCurve": {"keys": [[0, 0, 0.1, 0.1], [10, 1, 0.1, 0.1]]},
    "wheelColliders": ["/Car/FL:WheelCollider", "/Car/FR:WheelCollider", "/Car/RL:WheelCollider", "/Car/RR:WheelCollider"],
    "tireMeshes": ["/Car/MeshFL", "/Car/MeshFR", "/Car/MeshRL", "/Car/MeshRR"]})";

// Order matters here: the settings are made current before a scene is loaded, and load() must
// succeed before car(), wheelAt() or frames() is used, since none of them checks for null.
class WheelVehicle : public ::testing::Test {
  protected:
    // Made first and gone last: the test plays on an engine of its own, as a run of the app does.
    Engine engine;

    void SetUp() override {
        // The store lives in memory and is new for each test, so a value set by one test can't
        // reach the next.
        store = StoredSettings::inMemory();
        StoredSettings::setCurrent(store.get());
        dir = testTempPath("rr-wheels");
        fs::create_directories(dir);
    }
    void TearDown() override {
        // The loop and its scene go first, while the current settings and the scene's folder still
        // exist.
        loop.reset();
        StoredSettings::setCurrent(nullptr);
        fs::remove_all(dir);
    }
    SceneLoadResult load(const std::string& doc) {
        // The stream is a temporary, destroyed at the end of this statement. That flushes and
        // closes the file before loadSceneFile opens it.
        std::ofstream(dir / "T.json") << doc;
        loop = std::make_unique<GameLoop>();
        return loadSceneFile(loop->scene(), dir / "T.json");
    }
    // Steps the game at a fixed 60 frames a second, so frames(60) is one second. The tilt is fed
    // again in every frame and is level unless given, so a tilt lasts just as long as the call
    // that names it.
    void frames(int n, float tilt = 0) {
        for (int i = 0; i < n; ++i)
            loop->frame(1.0f / 60, [&] { Input::Feed::acceleration({tilt, 0, 0}); });
    }
    Car* car() { return loop->scene().find("/Car")->getComponent<Car>(); }
    WheelCollider* wheelAt(const char* path) {
        return loop->scene().find(path)->getComponent<WheelCollider>();
    }

    std::unique_ptr<StoredSettings> store;
    std::unique_ptr<GameLoop> loop;
    fs::path dir;
};

struct BadCar {
    const char* name;
    // The JSON of the Car component alone; yard() supplies the body and the four wheels around it.
    std::string car;
    // A fragment, enough to recognise the error without fixing its whole wording.
    const char* message;
};

class WheelVehicleBadData : public WheelVehicle, public ::testing::WithParamInterface<BadCar> {};

TEST_P(WheelVehicleBadData, IsASceneCheckError) {
    SceneLoadResult r = load(yard(GetParam().car));
    ASSERT_FALSE(r.ok());
    std::string all;
    for (const auto& e : r.errors)
        all += e + "\n";
    // The errors are joined first, so the fragment may stand in whichever of them, and a failure
    // prints the full list.
    EXPECT_NE(all.find(GetParam().message), std::string::npos) << all;
}

// The last case lists four entries, one of them null, and must report "3 given" just like the
// short list: what counts is the colliders found, not the length of the list.
INSTANTIATE_TEST_SUITE_P(
    Cases, WheelVehicleBadData,
    ::testing::Values(
        BadCar{"no_wheels", R"({"type": "Car"})", "needs four wheel colliders"},
        BadCar{
            "three_wheels",
            R"({"type": "Car", "wheelColliders": ["/Car/FL:WheelCollider", "/Car/FR:WheelCollider", "/Car/RL:WheelCollider"]})",
            "3 given"},
        BadCar{
            "one_missing",
            R"({"type": "Car", "wheelColliders": ["/Car/FL:WheelCollider", null, "/Car/RL:WheelCollider", "/Car/RR:WheelCollider"]})",
            "3 given"}),
    [](const auto& info) { return std::string(info.param.name); });

// This car has no wheels either, so other errors may be reported beside the one looked for.
TEST_F(WheelVehicle, ACarWithoutARigidbodyIsASceneCheckError) {
    SceneLoadResult r = load(R"({"entities": [{"name": "Car", "components": [{"type": "Car"}]}]})");
    ASSERT_FALSE(r.ok());
    std::string all;
    for (const auto& e : r.errors)
        all += e + "\n";
    EXPECT_NE(all.find("needs a Rigidbody"), std::string::npos) << all;
}

TEST_F(WheelVehicle, HeldLevelItDrivesStraightAndTheWheelMeshesFollowTheColliders) {
    ASSERT_TRUE(load(yard(kCar)).ok());
    frames(1);
    EXPECT_EQ(Car::Static.get(), car());
    Rigidbody* rb = loop->scene().find("/Car")->getComponent<Rigidbody>();
    // The expected value is the local position of the Mass child. In world space its height would
    // be 0.8 - 0.3 = 0.5, so this also shows that the pose is taken relative to the car.
    EXPECT_EQ(rb->centerOfMass, (Vec3{0, -0.3f, 0.2f})) << "the centre of mass comes from its pose";
    frames(120);
    EXPECT_EQ(car()->steeringAngle(), 0);
    EXPECT_EQ(wheelAt("/Car/FL")->steerAngle, 0);
    Vec3 at = loop->scene().find("/Car")->position();
    EXPECT_GT(at.z, 3.0f);
    EXPECT_NEAR(at.x, 0, 0.02f);
    Vec3 p;
    Quat q;
    // Fills both p and q, but only the position is compared with the mesh.
    wheelAt("/Car/RR")->getWorldPose(p, q);
    Vec3 mesh = loop->scene().find("/Car/MeshRR")->position();
    EXPECT_NEAR((mesh - p).length(), 0, 1e-5f);
}

TEST_F(WheelVehicle, AtOrAboveItsSpeedLimitNoWheelGetsTorque) {
    ASSERT_TRUE(load(yard(kCar)).ok());
    frames(1);
    Car* c = car();
    Rigidbody* rb = &c->entity().getComponent<Rigidbody>()[0];
    const char* wheels[] = {"/Car/FL", "/Car/FR", "/Car/RL", "/Car/RR"};
    // Just below, exactly at and above the limit, then backwards. At 6.0 the torque is already 0,
    // and -3 counts as below the limit because the speed is signed, so it gets the full 60.
    for (float speed : {5.99f, 6.0f, 9.0f, -3.0f}) {
        SCOPED_TRACE(speed);
        rb->setVelocity({0, 0, speed});
        // Called directly, so no physics step can alter the velocity between setting it and
        // reading the result.
        c->fixedUpdate();
        EXPECT_FLOAT_EQ(c->carDotProduct, speed);
        for (const char* w : wheels)
            EXPECT_EQ(wheelAt(w)->motorTorque, speed < 6.0f ? 60.0f : 0.0f) << w;
    }
    // Driving on: once it reaches the limit it coasts, and it never runs far past it.
    float fastest = 0;
    for (int i = 0; i < 300; ++i) {
        frames(1);
        fastest = std::max(fastest, c->carDotProduct);
        // Compared with the speed the car stored when it chose the torque, not with the body's
        // velocity, which may have moved on within the same frame.
        for (const char* w : wheels)
            ASSERT_EQ(wheelAt(w)->motorTorque, c->carDotProduct < 6.0f ? 60.0f : 0.0f);
    }
    // Without this lower bound, a car that never got going would pass the upper one.
    EXPECT_GT(fastest, 5.5f);
    EXPECT_LT(fastest, 6.5f);
}

TEST_F(WheelVehicle, TiltSteersTheFrontWheelsByTheCurvesAmplitude) {
    ASSERT_TRUE(load(yard(kCar)).ok());
    frames(60, 0.5f);
    Car* c = car();
    EXPECT_FLOAT_EQ(c->steer, 0.5f);
    // Worked example: with f = 0.5 the turn angle is 30 - 20 * 0.5 = 20 degrees, and a tilt of 0.5
    // then steers by 10. The clamp keeps the angle between 30 and 10 whatever the curve returns.
    float f = std::clamp(c->steerCurve.evaluate(c->Lerpvalue), 0.0f, 1.0f);
    EXPECT_FLOAT_EQ(c->turnAngle, 30 + (10 - 30) * f);
    EXPECT_FLOAT_EQ(c->steeringAngle(), c->turnAngle * 0.5f);
    EXPECT_FLOAT_EQ(wheelAt("/Car/FL")->steerAngle, c->steeringAngle());
    EXPECT_FLOAT_EQ(wheelAt("/Car/FR")->steerAngle, c->steeringAngle());
    EXPECT_EQ(wheelAt("/Car/RL")->steerAngle, 0);
    frames(120, 0.5f);
    EXPECT_GT(loop->scene().find("/Car")->position().x, 0.5f) << "tilted right, it turns right";
}

struct WallCase {
    const char* tag;
    bool freezes;
};
class WheelVehicleWall : public WheelVehicle, public ::testing::WithParamInterface<WallCase> {};

TEST_P(WheelVehicleWall, TheFirstBoundaryContactFreezesItForGood) {
    // Starts with a comma because yard() puts it straight after the car. The wall's near face is
    // at z = 7.5 and the car's nose starts at 1.5, so there are 6 units to drive.
    std::string wall =
        R"(, {"name": "Wall", "tag": ")" + std::string(GetParam().tag) +
        R"(", "position": [0, 1, 8], "components": [{"type": "BoxCollider", "size": [20, 2, 1]}]})";
    ASSERT_TRUE(load(yard(kCar, wall)).ok());
    Entity* e = loop->scene().find("/Car");
    // Ends at the freeze. Where no freeze is expected it runs the full 400 frames, over six
    // seconds, which gives the car time to meet the wall.
    for (int i = 0; i < 400 && !car()->frozen(); ++i)
        frames(1);
    Rigidbody* rb = e->getComponent<Rigidbody>();
    EXPECT_EQ(car()->frozen(), GetParam().freezes);
    EXPECT_EQ(rb->isKinematic(), GetParam().freezes);
    if (!GetParam().freezes) return;
    Vec3 at = e->position();
    frames(120, 1.0f);
    EXPECT_EQ(e->position(), at) << "a frozen car is moved by nothing";
    // Later boundary contacts change nothing: pushed off and back against the wall, it stays frozen.
    rb->setKinematic(false);
    frames(60);
    // A later contact that repeated the freeze would have made the body kinematic again.
    EXPECT_FALSE(rb->isKinematic());
}

// The tag must match exactly: another letter case, a longer name or no tag at all leaves the car
// driving.
INSTANTIATE_TEST_SUITE_P(Cases, WheelVehicleWall,
                         ::testing::Values(WallCase{"WorldBounds", true}, WallCase{"worldbounds", false},
                                           WallCase{"WorldBounds2", false}, WallCase{"", false}),
                         [](const auto& info) {
                             // An empty tag would leave the test's name unfinished, so "untagged"
                             // stands in for it.
                             return std::string(info.param.freezes ? "freezes_on_" : "drives_on_past_") +
                                    (*info.param.tag ? info.param.tag : "untagged");
                         });

TEST_F(WheelVehicle, RotationTyreSpinsItsWheelsAtAFixedRate) {
    ASSERT_TRUE(load(R"({"entities": [{"name": "Show", "components": [{"type": "RotationTyre",
        "Front": "/Show/A", "Rear": "/Show/B", "L_REAR": "/Show/C", "RR": "/Show/D"}],
        "children": [{"name": "A"}, {"name": "B"}, {"name": "C", "rotation": [0, 90, 0]}, {"name": "D"}]}]})")
                    .ok());
    auto* spin = loop->scene().find("/Show")->getComponent<RotationTyre>();
    EXPECT_FALSE(spin->a);
    EXPECT_EQ(RotationTyre::_instance.get(), spin);
    frames(6);
    // 0.1 s at 800 degrees a second: -80 degrees about each wheel's own x axis.
    for (const char* path : {"/Show/A", "/Show/C"}) {
        Entity* w = loop->scene().find(path);
        // The spin is multiplied on the right of the starting rotation, which turns it about the
        // wheel's own axis. For C, already turned by 90 degrees, the other order would give a
        // different result.
        Quat expected = (std::string(path) == "/Show/C" ? Quat::euler(0, 90, 0) : Quat::identity()) *
                        Quat::angleAxis(-80, {1, 0, 0});
        Quat q = w->localRotation();
        // q and -q are the same rotation, so the size of their dot product is compared with 1, not
        // the components one by one.
        EXPECT_NEAR(std::fabs(q.x * expected.x + q.y * expected.y + q.z * expected.z + q.w * expected.w), 1,
                    1e-4f)
            << path;
    }
}

// A skid mark below a "Car" entity, detached (or not) by the test.
class SkidMarks : public WheelVehicle {
  protected:
    // Set by make(). Both pointers dangle once the mark has been destroyed, so they may be used
    // only while gone() is false.
    Entity* mark = nullptr;
    TrailRenderer* trail = nullptr;
    void make(float persist, float fade) {
        ASSERT_TRUE(load(R"({"entities": [{"name": "Car", "children": [{"name": "Skid", "components": [
            {"type": "TrailRenderer", "time": 1000}, {"type": "SkidTrail", "persistTime": )" +
                         std::to_string(persist) + R"(, "fadeDuration": )" + std::to_string(fade) + "}]}]}]}")
                        .ok());
        mark = loop->scene().find("/Car/Skid");
        trail = mark->getComponent<TrailRenderer>();
    }
    // Searches by bare name, which finds the mark below the car or at the root, and doesn't touch
    // the stored pointers.
    bool gone() { return !loop->scene().find("Skid"); }
};

TEST_F(SkidMarks, AMarkNeverDetachedStaysAtFullColour) {
    make(0.5f, 0.5f);
    // Twenty seconds, far beyond the one second that persisting and fading would take together if
    // they had begun.
    frames(60 * 20);
    EXPECT_FALSE(gone());
    EXPECT_EQ(trail->alpha, 1);
}

TEST_F(SkidMarks, ADetachedMarkPersistsThenFadesAndGoes) {
    make(2, 1);
    frames(30);
    // Happens at t = 0.5, between two looks, so the persist time is counted from t = 1 and the
    // fade runs from t = 3 to t = 4.
    mark->setParent(nullptr);
    // Noticed at the next one-second look (t = 1), then two seconds at full colour.
    frames(144); // t = 2.9
    EXPECT_EQ(trail->alpha, 1);
    frames(36); // t = 3.5: half way through the fade
    EXPECT_GT(trail->alpha, 0.3f);
    EXPECT_LT(trail->alpha, 0.7f);
    // t = 4.17, just past the end of the fade.
    frames(40);
    EXPECT_TRUE(gone());
}

TEST_F(SkidMarks, WithNoFadeTheMarkGoesRightAfterItsPersistTime) {
    make(1, 0);
    mark->setParent(nullptr);
    // 115 frames make 1.92 s; the 8 frames that follow bring it to 2.05 s, so the two checks stand
    // on either side of the 2 s mark.
    frames(60 * 2 - 5); // look at 1 s, persist until 2 s
    EXPECT_FALSE(gone());
    EXPECT_EQ(trail->alpha, 1);
    frames(8);
    EXPECT_TRUE(gone());
}

} // namespace
