// The browser's events as the desktop's: each DOM key reaches the game under the name the desktop's
// keyboard gives it, a phone's orientation steers as its accelerometer does at each way the screen
// is turned, and a standard gamepad's buttons are the game's. Fed through SdlInput as the browser
// backend feeds them; no browser is needed.
#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "platform/core/engine.h"
#include "platform/input/input.h"
#include "platform/input/sdl_input.h"
#include "platform/web/web_input.h"

using namespace rr;

namespace {

constexpr float kFrame = 1.0f / 60.0f;

class WebInputTest : public ::testing::Test {
  protected:
    Engine engine;
    SdlInput input;

    void frame(const std::vector<SDL_Event>& events) {
        Input::Feed::beginFrame();
        for (const auto& e : events)
            input.handle(e);
        input.endEvents(kFrame);
        Input::Feed::endPoll(kFrame);
    }
    SDL_Event keyEvent(Uint32 type, const std::string& name) {
        SDL_Event e{};
        e.type = type;
        e.key.keysym = web::keysymOf(name);
        return e;
    }
    SDL_Event tiltEvent(double beta, double gamma) {
        SDL_Event e{};
        e.type = SDL_SENSORUPDATE;
        e.sensor.which = 1;
        EXPECT_TRUE(web::sensorFromOrientation(beta, gamma, e.sensor.data));
        return e;
    }
};

struct DomKey {
    const char* key;
    const char* code;
    const char* name; // as the game reads it; empty for none
};
void PrintTo(const DomKey& c, std::ostream* os) {
    *os << c.key << "/" << c.code;
}
class DomKeys : public WebInputTest, public ::testing::WithParamInterface<DomKey> {};

TEST_P(DomKeys, ADomKeyIsDownAndUpUnderTheDesktopsName) {
    const DomKey& c = GetParam();
    const std::string name = web::keyName(c.key, c.code);
    EXPECT_EQ(name, c.name);
    if (name.empty()) return;
    frame({keyEvent(SDL_KEYDOWN, name)});
    EXPECT_TRUE(Input::getKeyDown(c.name)) << "the game does not see " << c.name << " go down";
    frame({keyEvent(SDL_KEYUP, name)});
    EXPECT_TRUE(Input::getKeyUp(c.name));
    EXPECT_FALSE(Input::getKey(c.name));
}

INSTANTIATE_TEST_SUITE_P(
    Keys, DomKeys,
    ::testing::Values(DomKey{"ArrowLeft", "ArrowLeft", "Left"}, DomKey{"ArrowRight", "ArrowRight", "Right"},
                      DomKey{"Escape", "Escape", "Escape"}, DomKey{" ", "Space", "Space"},
                      DomKey{"Enter", "Enter", "Return"}, DomKey{"Enter", "NumpadEnter", "Keypad Enter"},
                      DomKey{"a", "KeyA", "A"}, DomKey{"A", "KeyA", "A"},
                      // a French keyboard's A key types "q": the character counts, as on the desktop
                      DomKey{"q", "KeyA", "Q"}, DomKey{"7", "Numpad7", "Keypad 7"},
                      DomKey{"1", "Digit1", "1"}, DomKey{"Shift", "ShiftLeft", "Left Shift"},
                      DomKey{"F5", "F5", "F5"}, DomKey{",", "Comma", ","},
                      // a dead key types nothing yet: its place names it
                      DomKey{"Dead", "KeyE", "E"},
                      // a phone's and a browser's back key are the game's back key
                      DomKey{"GoBack", "", "Escape"}, DomKey{"BrowserBack", "BrowserBack", "Escape"},
                      DomKey{"Unidentified", "", ""}, DomKey{"Process", "", ""}));

// A phone's pose, at a screen turn, and which way it steers (the sign of the game's x).
struct Pose {
    const char* what;
    double beta, gamma;
    int screenAngle;
    int steer; // -1 left, 0 none, 1 right
};
void PrintTo(const Pose& p, std::ostream* os) {
    *os << p.what;
}
class Poses : public WebInputTest, public ::testing::WithParamInterface<Pose> {};

TEST_P(Poses, APhonesTiltSteersAsItsAccelerometerDoes) {
    const Pose& p = GetParam();
    input.setAccelerometer(1);
    input.setOrientation(web::displayOrientation(p.screenAngle));
    frame({tiltEvent(p.beta, p.gamma)});
    const Vec3 a = Input::acceleration();
    // Gravity is one g, whatever the pose.
    EXPECT_NEAR(std::sqrt(a.x * a.x + a.y * a.y + a.z * a.z), 1.0f, 1e-3f);
    if (p.steer == 0)
        EXPECT_NEAR(a.x, 0.0f, 1e-3f);
    else
        EXPECT_GT(a.x * static_cast<float>(p.steer), 0.2f) << "x is " << a.x;
}

INSTANTIATE_TEST_SUITE_P(
    Tilts, Poses,
    ::testing::Values(Pose{"flat", 0, 0, 0, 0}, Pose{"upright, level", 90, 0, 0, 0},
                      // gamma: the right edge down
                      Pose{"flat, right edge down", 0, 30, 0, 1}, Pose{"flat, left edge down", 0, -30, 0, -1},
                      Pose{"held up, right edge down", 60, 30, 0, 1},
                      // sideways, the phone's top to the left: its bottom edge is the screen's right
                      Pose{"sideways, right side down", 30, 0, 90, 1},
                      Pose{"sideways, left side down", -30, 0, 90, -1},
                      Pose{"sideways the other way, right side down", -30, 0, 270, 1},
                      Pose{"upside down, right side down", 0, -30, 180, 1}));

TEST(SensorFromOrientation, AReadingWithoutAnglesIsNone) {
    float data[3] = {1, 2, 3};
    EXPECT_FALSE(web::sensorFromOrientation(NAN, 10, data));
    EXPECT_FALSE(web::sensorFromOrientation(10, INFINITY, data));
    EXPECT_EQ(data[0], 1);
}

TEST(DisplayOrientation, EachScreenAngleIsSdlsAndAnOddOneUnknown) {
    EXPECT_EQ(web::displayOrientation(0), SDL_ORIENTATION_PORTRAIT);
    EXPECT_EQ(web::displayOrientation(90), SDL_ORIENTATION_LANDSCAPE);
    EXPECT_EQ(web::displayOrientation(-90), SDL_ORIENTATION_LANDSCAPE_FLIPPED);
    EXPECT_EQ(web::displayOrientation(180), SDL_ORIENTATION_PORTRAIT_FLIPPED);
    EXPECT_EQ(web::displayOrientation(45), SDL_ORIENTATION_UNKNOWN);
}

TEST_F(WebInputTest, AStandardGamepadsButtonsAndStickAreTheGames) {
    struct Case {
        int index;
        const char* key;
    };
    for (const Case& c : {Case{0, "Gamepad A"}, Case{1, "Gamepad B"}, Case{3, "Gamepad Y"},
                          Case{5, "Gamepad RB"}, Case{9, "Gamepad Start"}, Case{14, "Gamepad Left"}}) {
        SDL_Event e{};
        e.type = SDL_CONTROLLERBUTTONDOWN;
        e.cbutton.which = 0;
        e.cbutton.button = static_cast<Uint8>(web::gamepadButton(c.index));
        frame({e});
        EXPECT_TRUE(Input::getKeyDown(c.key)) << "button " << c.index;
        e.type = SDL_CONTROLLERBUTTONUP;
        frame({e});
    }
    // The triggers and the sticks' presses are no key of the game's.
    EXPECT_EQ(web::gamepadButton(6), SDL_CONTROLLER_BUTTON_INVALID);
    EXPECT_EQ(web::gamepadButton(10), SDL_CONTROLLER_BUTTON_INVALID);

    EXPECT_EQ(web::gamepadAxis(1.0), 32767);
    EXPECT_EQ(web::gamepadAxis(-2.0), -32767);
    EXPECT_EQ(web::gamepadAxis(NAN), 0);
    SDL_Event stick{};
    stick.type = SDL_CONTROLLERAXISMOTION;
    stick.caxis.axis = SDL_CONTROLLER_AXIS_LEFTX;
    stick.caxis.value = web::gamepadAxis(-1.0);
    frame({stick});
    EXPECT_FLOAT_EQ(Input::getAxis("Horizontal"), -1.0f);
}

} // namespace
