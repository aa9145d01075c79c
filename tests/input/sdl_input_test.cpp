// The window's input, fed hand-made SDL events: key names, the back key, touches, gamepads, the
// accelerometer and the virtual phone's tilt. No window and no device is needed.
#include <gtest/gtest.h>

#include <cctype>
#include <string>
#include <vector>

#include "platform/app/application.h"
#include "platform/core/engine.h"
#include "platform/core/log.h"
#include "platform/input/input.h"
#include "platform/input/sdl_input.h"

using namespace rr;

namespace {

// At the virtual phone's 3 units a second, one such frame moves the tilt by 0.05, which is where
// the expected values of the ramp tests come from.
constexpr float kFrame = 1.0f / 60.0f;
// Standard gravity in metres per second squared, the unit of SDL's accelerometer readings. The
// game's own values are in g.
constexpr float kG = 9.80665f;

// The event starts zeroed, and the pressed or released state follows from its type, so the two
// can't disagree. Tests call this directly when a key's code and its place must differ or one of
// them is missing; otherwise they use keyDown and keyUp.
SDL_Event key(Uint32 type, SDL_Keycode sym, SDL_Scancode sc = SDL_SCANCODE_UNKNOWN, Uint16 mod = KMOD_NONE) {
    SDL_Event e{};
    e.type = type;
    e.key.state = type == SDL_KEYDOWN ? SDL_PRESSED : SDL_RELEASED;
    e.key.keysym.sym = sym;
    e.key.keysym.scancode = sc != SDL_SCANCODE_UNKNOWN ? sc : SDL_SCANCODE_UNKNOWN;
    e.key.keysym.mod = mod;
    return e;
}
// The scancode that usually goes with a key: enough for a table of keys.
SDL_Scancode placeOf(SDL_Keycode sym) {
    // SDL builds the code of a key without a character from its scancode plus one marker bit, so
    // clearing the bit gives the place back: SDLK_LEFT becomes SDL_SCANCODE_LEFT.
    if (sym & SDLK_SCANCODE_MASK) return static_cast<SDL_Scancode>(sym & ~SDLK_SCANCODE_MASK);
    // Letters run in the same order in both tables, so the distance from A carries over: SDLK_d is
    // 3 past SDLK_a and gives SDL_SCANCODE_D.
    if (sym >= SDLK_a && sym <= SDLK_z) return static_cast<SDL_Scancode>(SDL_SCANCODE_A + (sym - SDLK_a));
    // Zero can't join this range: its key code comes before that of 1, but its scancode comes
    // after that of 9. It has its own case below.
    if (sym >= SDLK_1 && sym <= SDLK_9) return static_cast<SDL_Scancode>(SDL_SCANCODE_1 + (sym - SDLK_1));
    switch (sym) {
    case SDLK_0:
        return SDL_SCANCODE_0;
    case SDLK_ESCAPE:
        return SDL_SCANCODE_ESCAPE;
    case SDLK_SPACE:
        return SDL_SCANCODE_SPACE;
    case SDLK_RETURN:
        return SDL_SCANCODE_RETURN;
    case SDLK_MINUS:
        return SDL_SCANCODE_MINUS;
    default:
        return SDL_SCANCODE_UNKNOWN;
    }
}
SDL_Event keyDown(SDL_Keycode sym, Uint16 mod = KMOD_NONE) {
    return key(SDL_KEYDOWN, sym, placeOf(sym), mod);
}
SDL_Event keyUp(SDL_Keycode sym) {
    return key(SDL_KEYUP, sym, placeOf(sym));
}
// SDL gives finger positions as fractions of the window, from 0 to 1, unlike the mouse's, which
// are in window points.
SDL_Event finger(Uint32 type, SDL_TouchID touch, SDL_FingerID id, float x, float y) {
    SDL_Event e{};
    e.type = type;
    e.tfinger.touchId = touch;
    e.tfinger.fingerId = id;
    e.tfinger.x = x;
    e.tfinger.y = y;
    return e;
}
// The button is the left one. The last argument tells a real mouse, 0 here, from the mouse SDL
// makes up out of a touch, SDL_TOUCH_MOUSEID.
SDL_Event mouseButton(Uint32 type, int x, int y, Uint32 which = 0) {
    SDL_Event e{};
    e.type = type;
    e.button.which = which;
    e.button.button = SDL_BUTTON_LEFT;
    e.button.x = x;
    e.button.y = y;
    return e;
}
SDL_Event mouseMotion(int x, int y, Uint32 which = 0) {
    SDL_Event e{};
    e.type = SDL_MOUSEMOTION;
    e.motion.which = which;
    e.motion.x = x;
    e.motion.y = y;
    return e;
}
SDL_Event padButton(Uint32 type, SDL_JoystickID pad, SDL_GameControllerButton b) {
    SDL_Event e{};
    e.type = type;
    e.cbutton.which = pad;
    e.cbutton.button = static_cast<Uint8>(b);
    return e;
}
// The value is SDL's raw one, from -32768 to 32767, before the dead zone is cut.
SDL_Event padStick(SDL_JoystickID pad, Sint16 value) {
    SDL_Event e{};
    e.type = SDL_CONTROLLERAXISMOTION;
    e.caxis.which = pad;
    e.caxis.axis = SDL_CONTROLLER_AXIS_LEFTX;
    e.caxis.value = value;
    return e;
}
// For a removal SDL puts the pad's instance id here, the same id its button and stick events
// carry, so what the pad still held can be matched to it.
SDL_Event padRemoved(SDL_JoystickID pad) {
    SDL_Event e{};
    e.type = SDL_CONTROLLERDEVICEREMOVED;
    e.cdevice.which = pad;
    return e;
}
SDL_Event sensorUpdate(SDL_SensorID id, float x, float y, float z) {
    SDL_Event e{};
    e.type = SDL_SENSORUPDATE;
    e.sensor.which = id;
    e.sensor.data[0] = x;
    e.sensor.data[1] = y;
    e.sensor.data[2] = z;
    return e;
}
SDL_Event windowEvent(Uint8 what) {
    SDL_Event e{};
    e.type = SDL_WINDOWEVENT;
    e.window.event = what;
    return e;
}
SDL_Event ofType(Uint32 type) {
    SDL_Event e{};
    e.type = type;
    return e;
}

// The cast matters for bytes of 128 and up: where char is signed they would reach tolower as
// negative numbers, which is undefined. In the default C locale such bytes come back unchanged, so
// UTF-8 names survive.
std::string lower(std::string s) {
    for (char& c : s)
        c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return s;
}
std::string upper(std::string s) {
    for (char& c : s)
        c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    return s;
}

// Tests put events through frame() and read the outcome from the static Input, as game code would.
// State carries over from one frame to the next within a test, so the order of the calls is part
// of each case.
class SdlInputTest : public ::testing::Test {
  protected:
    // Made first and gone last: the test plays on an engine of its own, as a run of the app does.
    Engine engine;

    // Window and drawable have the same size here, so a window point is a pixel. The high-density
    // test sets its own viewport.
    void SetUp() override { input.setViewport(1280, 720, 1280, 720); }
    // One frame as the window backend runs it: the frame's events, then the tilt, then the axes.
    SdlInput::Command frame(const std::vector<SDL_Event>& events = {}, float dt = kFrame) {
        // This comes before the events so that getKeyDown and getKeyUp speak of this frame alone:
        // a key pressed one frame ago is still held but no longer newly down.
        Input::Feed::beginFrame();
        SdlInput::Command last = SdlInput::Command::None;
        for (const auto& e : events) {
            SdlInput::Command c = input.handle(e);
            // An event without a command doesn't wipe out an earlier one in the same frame. Of two
            // commands the later is returned.
            if (c != SdlInput::Command::None) last = c;
        }
        // The tilt is worked out after all events, so a key pressed in this frame already ramps
        // for the whole of dt. The frame counts in the ramp tests include that first frame.
        input.endEvents(dt);
        Input::Feed::endPoll(dt);
        return last;
    }
    void frames(int n) {
        for (int i = 0; i < n; ++i)
            frame();
    }
    // The tilt is the sideways part of the acceleration: negative to the left, positive to the
    // right, and 1 at the end of the emulated range.
    float tilt() const { return Input::acceleration().x; }
    SdlInput input;
};

// --- key names ---

struct KeyCase {
    SDL_Keycode sym;
    SDL_Scancode scancode;
    const char* name;
};
// GoogleTest finds this overload through the argument's type and prints the name in failure
// messages instead of the struct's raw bytes.
void PrintTo(const KeyCase& c, std::ostream* os) {
    *os << c.name;
}
class KeyNames : public SdlInputTest, public ::testing::WithParamInterface<KeyCase> {};

// Three frames tell the edges from the state: the press is both down and held, the empty frame
// after it is held only, and the release is up and no longer held. Lower case is tried on the held
// key as well.
TEST_P(KeyNames, AKeyIsDownHeldAndUpByItsSdlName) {
    const KeyCase& c = GetParam();
    frame({key(SDL_KEYDOWN, c.sym, c.scancode)});
    EXPECT_TRUE(Input::getKeyDown(c.name));
    EXPECT_TRUE(Input::getKey(lower(c.name))) << "names match without regard to case";
    frame();
    EXPECT_FALSE(Input::getKeyDown(c.name));
    EXPECT_TRUE(Input::getKey(c.name));
    frame({key(SDL_KEYUP, c.sym, c.scancode)});
    EXPECT_TRUE(Input::getKeyUp(c.name));
    EXPECT_FALSE(Input::getKey(c.name));
}

INSTANTIATE_TEST_SUITE_P(
    Keys, KeyNames,
    ::testing::Values(
        KeyCase{SDLK_LEFT, SDL_SCANCODE_LEFT, "Left"}, KeyCase{SDLK_RIGHT, SDL_SCANCODE_RIGHT, "Right"},
        KeyCase{SDLK_ESCAPE, SDL_SCANCODE_ESCAPE, "Escape"}, KeyCase{SDLK_SPACE, SDL_SCANCODE_SPACE, "Space"},
        KeyCase{SDLK_a, SDL_SCANCODE_A, "A"}, KeyCase{SDLK_1, SDL_SCANCODE_1, "1"},
        KeyCase{SDLK_MINUS, SDL_SCANCODE_MINUS, "-"}, KeyCase{SDLK_RETURN, SDL_SCANCODE_RETURN, "Return"},
        KeyCase{SDLK_KP_7, SDL_SCANCODE_KP_7, "Keypad 7"},
        KeyCase{SDLK_LSHIFT, SDL_SCANCODE_LSHIFT, "Left Shift"}, KeyCase{SDLK_F12, SDL_SCANCODE_F12, "F12"},
        // A French layout's A key gives 'q' at the place of the Q key: the name wins.
        KeyCase{SDLK_q, SDL_SCANCODE_A, "Q"},
        // A key without a key code is named by its place.
        KeyCase{SDLK_UNKNOWN, SDL_SCANCODE_F13, "F13"}),
    [](const auto& info) {
        // GoogleTest accepts only letters, digits and underscores in a test's name, so "Keypad 7"
        // becomes "Keypad_7" and "-" becomes "_". Names must also be unique: a second key named by
        // one sign would clash with "-".
        std::string n;
        for (char ch : std::string(info.param.name))
            n += std::isalnum(static_cast<unsigned char>(ch)) ? ch : '_';
        return n;
    });

TEST(KeyNameTable, EveryNameSdlGivesIsAKeyInAnyLetterCase) {
    int named = 0;
    for (int i = 0; i < SDL_NUM_SCANCODES; ++i) {
        auto sc = static_cast<SDL_Scancode>(i);
        for (std::string name : {std::string(SDL_GetScancodeName(sc)),
                                 std::string(SDL_GetKeyName(SDL_SCANCODE_TO_KEYCODE(sc)))}) {
            // Many scancode numbers have no key behind them, and SDL gives those an empty name.
            if (name.empty()) continue;
            ++named;
            std::string canonical = Input::canonicalKey(name);
            // This must stop the test, since an unknown name comes back empty in any letter case
            // and the two comparisons below would then agree on nothing.
            ASSERT_FALSE(canonical.empty()) << name;
            EXPECT_EQ(Input::canonicalKey(lower(name)), canonical) << name;
            EXPECT_EQ(Input::canonicalKey(upper(name)), canonical) << name;
        }
    }
    // Guards against a loop that skipped nearly everything and so passed without checking. With
    // two names per scancode, it asks for more than 200 named ones.
    EXPECT_GT(named, 400);
    // The keys of the characters, as a layout gives them.
    for (SDL_Keycode k : {SDLK_a, SDLK_z, SDLK_0, SDLK_QUOTE, SDLK_SLASH, SDLK_BACKQUOTE})
        EXPECT_FALSE(Input::canonicalKey(SDL_GetKeyName(k)).empty()) << k;
}

// How the window named and stored keys while it read SDL's names directly: the name SDL gives, in
// the game's letter case, and the number that name led back to.
std::string nameAsSdlGaveIt(const char* sdlName) {
    const std::string n(sdlName ? sdlName : "");
    if (n.size() == 1) {
        const auto c = static_cast<unsigned char>(n[0]);
        return std::isalnum(c)   ? std::string(1, static_cast<char>(std::toupper(c)))
               : std::ispunct(c) ? n
                                 : std::string();
    }
    if (n.empty()) return {};
    for (int i = 0; i < SDL_NUM_SCANCODES; ++i)
        if (SDL_strcasecmp(SDL_GetScancodeName(static_cast<SDL_Scancode>(i)), n.c_str()) == 0)
            return SDL_GetScancodeName(static_cast<SDL_Scancode>(i));
    return n; // a character beyond ASCII, as it is
}

TEST(KeyNameTable, EverySdlKeyIsTheGameKeyItWasBefore) {
    int places = 0;
    for (int i = 0; i < SDL_NUM_SCANCODES; ++i) {
        const auto sc = static_cast<SDL_Scancode>(i);
        const std::string before = nameAsSdlGaveIt(SDL_GetScancodeName(sc));
        if (before.empty() || before.size() == 1) continue;
        ++places;
        const Key key = keyOfScancode(sc);
        EXPECT_EQ(keyName(key), before) << "scancode " << i;
        SDL_Keycode code = SDL_GetKeyFromName(before.c_str());
        if (nameAsSdlGaveIt(SDL_GetKeyName(code)) != before) code = SDL_SCANCODE_TO_KEYCODE(sc);
        EXPECT_EQ(static_cast<int32_t>(key), code) << before << ": stored as SDL's number before";
    }
    EXPECT_GT(places, 170);
    // Characters as a layout's keys give them, the first planes whole.
    for (char32_t c = 1; c < 0x30000; ++c) {
        if (c >= 0xD800 && c <= 0xDFFF) continue;
        const std::string before = nameAsSdlGaveIt(SDL_GetKeyName(static_cast<SDL_Keycode>(c)));
        SDL_Keysym k{};
        k.sym = static_cast<SDL_Keycode>(c);
        ASSERT_EQ(keyName(keyOf(k)), before) << "character " << static_cast<uint32_t>(c);
    }
}

// These spellings must come back letter for letter, including uneven ones such as "PageUp" without
// a space beside "AC Back" with one.
TEST(KeyNameTable, TheKeysScriptsAlreadyNameKeepTheirNames) {
    for (const char* k :
         {"Left",        "Right",     "Up",         "Down",     "Escape",    "Space",        "Return",
          "Tab",         "Backspace", "AC Back",    "F1",       "F10",       "F12",          "Left Shift",
          "Right Shift", "Left Ctrl", "Right Ctrl", "Left Alt", "Right Alt", "Keypad Enter", "Delete",
          "Home",        "End",       "PageUp",     "PageDown"})
        EXPECT_EQ(Input::canonicalKey(k), k);
}

// An empty result means the name is no key. Nothing is trimmed, so "Left " fails, and "Gamepad"
// alone names no button. A single character outside ASCII is a key, but its first byte alone is
// not, nor are two such characters in a row.
TEST(KeyNameTable, NamesBecomeTheirCanonicalForm) {
    struct Case {
        const char* in;
        const char* out;
    };
    for (Case c : {Case{"left", "Left"},
                   Case{"ESCAPE", "Escape"},
                   Case{"space", "Space"},
                   Case{"a", "A"},
                   Case{"keypad 7", "Keypad 7"},
                   Case{"ac back", "AC Back"},
                   Case{"pageup", "PageUp"},
                   Case{"left ctrl", "Left Ctrl"},
                   Case{"f11", "F11"},
                   Case{"gamepad a", "Gamepad A"},
                   Case{"GAMEPAD LB", "Gamepad LB"},
                   Case{"Gamepad Start", "Gamepad Start"},
                   Case{"gamepad back", "Gamepad Back"},
                   Case{"\xc3\xb6", "\xc3\xb6"},
                   Case{";", ";"},
                   Case{"Nope", ""},
                   Case{"", ""},
                   Case{" ", ""},
                   Case{"Left ", ""},
                   Case{"Gamepad", ""},
                   Case{"\xc3", ""},
                   Case{"\xc3\xb6\xc3\xb6", ""}})
        EXPECT_EQ(Input::canonicalKey(c.in), c.out) << '"' << c.in << '"';
}

// --- window commands ---

TEST_F(SdlInputTest, F11AndAltEnterToggleFullscreenAndAreNotTheGamesKeys) {
    // The window keeps this key for itself: the press comes back as a command and is never fed to
    // Input.
    EXPECT_EQ(frame({keyDown(SDLK_F11)}), SdlInput::Command::ToggleFullscreen);
    EXPECT_FALSE(Input::getKey("F11"));
    frame({keyUp(SDLK_F11)});
    // Alt is read from the modifiers carried by the Return event, so no press of the Alt key has
    // to come first.
    EXPECT_EQ(frame({keyDown(SDLK_RETURN, KMOD_LALT)}), SdlInput::Command::ToggleFullscreen);
    EXPECT_FALSE(Input::getKey("Return")) << "Alt+Enter must not confirm a menu as well";
    // This release carries no Alt. It must still stay hidden, or the game would see a key go up
    // that never went down.
    frame({keyUp(SDLK_RETURN)});
    EXPECT_FALSE(Input::getKeyUp("Return"));
    // A plain Return afterwards is the game's again, so the hidden press left nothing stuck.
    EXPECT_EQ(frame({keyDown(SDLK_RETURN)}), SdlInput::Command::None);
    EXPECT_TRUE(Input::getKeyDown("Return"));
}

// Going to the background on a phone counts as losing focus on a desktop does, while gaining focus
// asks nothing of the window.
TEST_F(SdlInputTest, ClosingAndLosingFocusAreToldToTheWindow) {
    EXPECT_EQ(frame({ofType(SDL_QUIT)}), SdlInput::Command::Quit);
    EXPECT_EQ(frame({windowEvent(SDL_WINDOWEVENT_FOCUS_LOST)}), SdlInput::Command::FocusLost);
    EXPECT_EQ(frame({ofType(SDL_APP_WILLENTERBACKGROUND)}), SdlInput::Command::FocusLost);
    EXPECT_EQ(frame({windowEvent(SDL_WINDOWEVENT_FOCUS_GAINED)}), SdlInput::Command::None);
}

// Of the three notices the first subscriber hears one and the second two. The callbacks hold
// references to the local counters, so both must be unsubscribed before the test returns.
TEST(FocusLost, EverySubscriberHearsItUntilItUnsubscribes) {
    int a = 0, b = 0;
    Application::focusLost().subscribe(ObjectId{901}, [&] { ++a; });
    Application::focusLost().subscribe(ObjectId{902}, [&] { ++b; });
    Application::notifyFocusLost();
    Application::focusLost().unsubscribe(ObjectId{901});
    Application::notifyFocusLost();
    Application::focusLost().unsubscribe(ObjectId{902});
    Application::notifyFocusLost();
    EXPECT_EQ(a, 1);
    EXPECT_EQ(b, 2);
}

// --- the back key ---

struct BackCase {
    const char* label;
    // Each list is the events of one whole frame. The release need not be a key going up: in one
    // case it is the pad being unplugged.
    std::vector<SDL_Event> press, release;
    const char* ownName; // also held under its own name, or null
};
void PrintTo(const BackCase& c, std::ostream* os) {
    *os << c.label;
}
class BackKey : public SdlInputTest, public ::testing::WithParamInterface<BackCase> {};

// The press and the release go into separate frames so that each edge can be seen. A gamepad
// button is held under its own name and as Escape together, and both must let go, even when the
// pad disappears without sending a button-up.
TEST_P(BackKey, EveryBackKeyIsEscape) {
    const BackCase& c = GetParam();
    frame(c.press);
    EXPECT_TRUE(Input::getKeyDown("Escape"));
    if (c.ownName) {
        EXPECT_TRUE(Input::getKey(c.ownName));
    }
    EXPECT_FALSE(Input::getKey("AC Back")) << "the phone's back key is only Escape";
    frame(c.release);
    EXPECT_TRUE(Input::getKeyUp("Escape"));
    EXPECT_FALSE(Input::getKey("Escape"));
    if (c.ownName) {
        EXPECT_FALSE(Input::getKey(c.ownName));
    }
}

INSTANTIATE_TEST_SUITE_P(
    Sources, BackKey,
    ::testing::Values(BackCase{"Escape", {keyDown(SDLK_ESCAPE)}, {keyUp(SDLK_ESCAPE)}, nullptr},
                      BackCase{"PhoneBack",
                               {key(SDL_KEYDOWN, SDLK_AC_BACK, SDL_SCANCODE_AC_BACK)},
                               {key(SDL_KEYUP, SDLK_AC_BACK, SDL_SCANCODE_AC_BACK)},
                               nullptr},
                      BackCase{"PhoneBackByPlaceOnly",
                               {key(SDL_KEYDOWN, SDLK_UNKNOWN, SDL_SCANCODE_AC_BACK)},
                               {key(SDL_KEYUP, SDLK_UNKNOWN, SDL_SCANCODE_AC_BACK)},
                               nullptr},
                      BackCase{"GamepadB",
                               {padButton(SDL_CONTROLLERBUTTONDOWN, 3, SDL_CONTROLLER_BUTTON_B)},
                               {padButton(SDL_CONTROLLERBUTTONUP, 3, SDL_CONTROLLER_BUTTON_B)},
                               "Gamepad B"},
                      BackCase{"GamepadBack",
                               {padButton(SDL_CONTROLLERBUTTONDOWN, 3, SDL_CONTROLLER_BUTTON_BACK)},
                               {padButton(SDL_CONTROLLERBUTTONUP, 3, SDL_CONTROLLER_BUTTON_BACK)},
                               "Gamepad Back"},
                      BackCase{"GamepadRemovedWhileHeld",
                               {padButton(SDL_CONTROLLERBUTTONDOWN, 3, SDL_CONTROLLER_BUTTON_B)},
                               {padRemoved(3)},
                               "Gamepad B"}),
    [](const auto& info) { return std::string(info.param.label); });

// Two sources hold Escape from the same frame. Letting go of the first must give no key-up, since
// a menu would take it for a finished press; only the last release does.
TEST_F(SdlInputTest, EscapeStaysHeldWhileAnyBackKeyIsDown) {
    frame({keyDown(SDLK_ESCAPE), padButton(SDL_CONTROLLERBUTTONDOWN, 0, SDL_CONTROLLER_BUTTON_B)});
    frame({padButton(SDL_CONTROLLERBUTTONUP, 0, SDL_CONTROLLER_BUTTON_B)});
    EXPECT_TRUE(Input::getKey("Escape"));
    EXPECT_FALSE(Input::getKeyUp("Escape"));
    frame({keyUp(SDLK_ESCAPE)});
    EXPECT_TRUE(Input::getKeyUp("Escape"));
}

// B and Back are left out because they also act as Escape. The buttons here must not, or pressing
// Start, for one, would count as going back too.
TEST_F(SdlInputTest, GamepadButtonsAreKeys) {
    struct Case {
        SDL_GameControllerButton button;
        const char* name;
    };
    for (Case c :
         {Case{SDL_CONTROLLER_BUTTON_A, "Gamepad A"}, Case{SDL_CONTROLLER_BUTTON_X, "Gamepad X"},
          Case{SDL_CONTROLLER_BUTTON_Y, "Gamepad Y"}, Case{SDL_CONTROLLER_BUTTON_START, "Gamepad Start"},
          Case{SDL_CONTROLLER_BUTTON_LEFTSHOULDER, "Gamepad LB"},
          Case{SDL_CONTROLLER_BUTTON_RIGHTSHOULDER, "Gamepad RB"}}) {
        frame({padButton(SDL_CONTROLLERBUTTONDOWN, 1, c.button)});
        EXPECT_TRUE(Input::getKeyDown(c.name)) << c.name;
        EXPECT_FALSE(Input::getKey("Escape")) << c.name;
        frame({padButton(SDL_CONTROLLERBUTTONUP, 1, c.button)});
        EXPECT_TRUE(Input::getKeyUp(c.name)) << c.name;
    }
}

// --- pointers ---

TEST_F(SdlInputTest, FingersArePointersFromOneInWindowPixels) {
    // SDL's finger ids 100 and 200 become pointers 1 and 2 in order of arrival. The fractions are
    // scaled by the viewport: 0.25 of 1280 is 320, and 0.1 of 720 is 72.
    frame({finger(SDL_FINGERDOWN, 5, 100, 0.25f, 0.5f), finger(SDL_FINGERDOWN, 5, 200, 0.75f, 0.1f)});
    ASSERT_EQ(Input::pointers().size(), 2u);
    EXPECT_EQ(Input::pointers()[0].id, 1);
    EXPECT_FLOAT_EQ(Input::pointers()[0].x, 320);
    EXPECT_FLOAT_EQ(Input::pointers()[0].y, 360);
    EXPECT_EQ(Input::pointers()[1].id, 2);
    EXPECT_FLOAT_EQ(Input::pointers()[1].x, 960);
    EXPECT_FLOAT_EQ(Input::pointers()[1].y, 72);
    EXPECT_FALSE(Input::getMouseButton(0)) << "a finger is not the mouse";

    // The finger that stays keeps id 2 although it is now first in the list, so code must follow a
    // pointer by its id and not by its index.
    frame({finger(SDL_FINGERMOTION, 5, 200, 0.5f, 0.5f), finger(SDL_FINGERUP, 5, 100, 0.25f, 0.5f)});
    ASSERT_EQ(Input::pointers().size(), 1u);
    EXPECT_EQ(Input::pointers()[0].id, 2);
    EXPECT_FLOAT_EQ(Input::pointers()[0].x, 640);
    // A lifted finger's id is the next touch's.
    frame({finger(SDL_FINGERDOWN, 5, 300, 0.1f, 0.1f)});
    Pointer p;
    ASSERT_TRUE(Input::pointerPressedThisFrame(p));
    EXPECT_EQ(p.id, 1);
    // Motion of a finger that never came down is nobody's.
    frame({finger(SDL_FINGERMOTION, 5, 999, 0.9f, 0.9f), finger(SDL_FINGERUP, 5, 999, 0.9f, 0.9f)});
    // Two known fingers are still down at this point, so the list of pointers wouldn't be empty.
    // The frame's events show that the stray finger added nothing.
    EXPECT_TRUE(Input::Feed::pointerEvents().empty());
}

TEST_F(SdlInputTest, TheMouseIsPointerZeroInDrawablePixels) {
    input.setViewport(640, 360, 1280, 720); // a high-density display: two pixels a point
    frame({mouseButton(SDL_MOUSEBUTTONDOWN, 100, 50)});
    ASSERT_EQ(Input::pointers().size(), 1u);
    EXPECT_EQ(Input::pointers()[0].id, 0);
    // Window points are scaled by drawable over window size, here 1280 / 640 = 2, so 100 becomes
    // 200.
    EXPECT_FLOAT_EQ(Input::pointers()[0].x, 200);
    EXPECT_FLOAT_EQ(Input::pointers()[0].y, 100);
    EXPECT_TRUE(Input::getMouseButtonDown(0));
    // The button goes up in the same frame as the move. The pointer leaves the list, but the mouse
    // position stays readable at its last place, 300 * 2 = 600.
    frame({mouseMotion(300, 150), mouseButton(SDL_MOUSEBUTTONUP, 300, 150)});
    EXPECT_TRUE(Input::getMouseButtonUp(0));
    EXPECT_FLOAT_EQ(Input::mousePosition().x, 600);
    EXPECT_FLOAT_EQ(Input::mousePosition().y, 300);
    EXPECT_TRUE(Input::pointers().empty());
}

// SDL can echo a touch as mouse events and a mouse as a touch, each marked with a special id. Of
// the four events only the first is real; counting the echoes would make one tap press twice.
TEST_F(SdlInputTest, ATouchIsNotCountedTwiceAsTheMouseOrAMouseAsATouch) {
    frame({finger(SDL_FINGERDOWN, 5, 1, 0.5f, 0.5f),
           mouseButton(SDL_MOUSEBUTTONDOWN, 640, 360, SDL_TOUCH_MOUSEID),
           mouseMotion(650, 360, SDL_TOUCH_MOUSEID),
           finger(SDL_FINGERDOWN, SDL_MOUSE_TOUCHID, 0, 0.1f, 0.1f)});
    ASSERT_EQ(Input::pointers().size(), 1u);
    EXPECT_EQ(Input::pointers()[0].id, 1);
    EXPECT_FALSE(Input::getMouseButton(0));
}

// Some systems (X11 with a touch screen, Windows) report a touch once more as the system's mouse,
// unmarked, while the finger is down or as it lifts: that copy would press what is under the finger
// again, after the touch has closed what it pressed. A click of the mouse elsewhere or later is kept.
TEST_F(SdlInputTest, TheSystemsMouseCopyOfATouchIsNoSecondPress) {
    auto at = [](SDL_Event e, Uint32 ms) {
        e.common.timestamp = ms;
        return e;
    };
    const SDL_Event touch = at(finger(SDL_FINGERDOWN, 5, 1, 0.5f, 0.5f), 990);
    const SDL_Event lift = at(finger(SDL_FINGERUP, 5, 1, 0.5f, 0.5f), 1000);
    auto press = [&](int x, int y, Uint32 ms) { return at(mouseButton(SDL_MOUSEBUTTONDOWN, x, y), ms); };
    auto release = [&](int x, int y, Uint32 ms) { return at(mouseButton(SDL_MOUSEBUTTONUP, x, y), ms); };
    struct Case {
        const char* what;
        std::vector<std::vector<SDL_Event>> frames; // a touch at (640, 360), and the mouse
        bool mousePressed;
    };
    for (const Case& c :
         {Case{"while the finger is down",
               {{touch, press(641, 359, 995)}, {lift, release(641, 359, 1001)}},
               false},
          Case{"as it lifts", {{touch}, {lift}, {press(640, 360, 1120)}, {release(640, 360, 1130)}}, false},
          Case{"elsewhere", {{touch}, {lift}, {press(100, 100, 1100)}, {release(100, 100, 1110)}}, true},
          Case{"a second later",
               {{touch}, {lift}, {press(640, 360, 2100)}, {release(640, 360, 2110)}},
               true}}) {
        SCOPED_TRACE(c.what);
        Input::Feed::reset();
        input = SdlInput{};
        input.setViewport(1280, 720, 1280, 720);
        bool down = false, up = false;
        for (const auto& events : c.frames) {
            frame(events);
            down = down || Input::getMouseButtonDown(0);
            up = up || Input::getMouseButtonUp(0);
        }
        EXPECT_EQ(down, c.mousePressed);
        EXPECT_EQ(up, c.mousePressed) << "the release goes with its press";
        EXPECT_FALSE(Input::getMouseButton(0)) << "nothing stays held";
    }
}

// --- played by touch ---

// A finger makes the player a touch player and a key or a gamepad's button a keyboard player again;
// neither the mouse nor the back key (a phone's, which touch players press too) says anything.
TEST_F(SdlInputTest, AFingerMakesATouchPlayerAndAKeyOrAButtonAKeyboardPlayer) {
    struct Case {
        const char* what;
        bool startsByTouch;
        std::vector<SDL_Event> events;
        bool byTouch;
    };
    const SDL_Event touch = finger(SDL_FINGERDOWN, 5, 1, 0.5f, 0.5f);
    for (const Case& c : {
             Case{"a finger", false, {touch, finger(SDL_FINGERUP, 5, 1, 0.5f, 0.5f)}, true},
             Case{"a key", true, {keyDown(SDLK_1), keyUp(SDLK_1)}, false},
             Case{"a finger, then a key", false, {touch, keyDown(SDLK_SPACE)}, false},
             Case{"a gamepad's button",
                  true,
                  {padButton(SDL_CONTROLLERBUTTONDOWN, 0, SDL_CONTROLLER_BUTTON_A)},
                  false},
             Case{"the back key", true, {keyDown(SDLK_ESCAPE), keyDown(SDLK_AC_BACK)}, true},
             Case{"a click of the mouse",
                  true,
                  {mouseButton(SDL_MOUSEBUTTONDOWN, 100, 100), mouseMotion(120, 100),
                   mouseButton(SDL_MOUSEBUTTONUP, 120, 100)},
                  true},
             Case{"a click on a keyboard player's screen",
                  false,
                  {mouseButton(SDL_MOUSEBUTTONDOWN, 100, 100)},
                  false},
             Case{"a touch's copy as the mouse",
                  true,
                  {mouseButton(SDL_MOUSEBUTTONDOWN, 640, 360, SDL_TOUCH_MOUSEID), mouseMotion(650, 360)},
                  true},
             Case{"a mouse reported as a touch",
                  false,
                  {finger(SDL_FINGERDOWN, SDL_MOUSE_TOUCHID, 0, 0.1f, 0.1f)},
                  false},
         }) {
        SCOPED_TRACE(c.what);
        Input::Feed::reset();
        input = SdlInput{};
        input.setViewport(1280, 720, 1280, 720);
        EXPECT_FALSE(Input::playedByTouch()) << "a new run starts by keys where the backend says nothing";
        Input::Feed::setPlayedByTouch(c.startsByTouch);
        frame(c.events);
        EXPECT_EQ(Input::playedByTouch(), c.byTouch);
        frame();
        EXPECT_EQ(Input::playedByTouch(), c.byTouch) << "the mode lasts past its frame";
    }
}

// --- gamepad stick ---

TEST(StickValue, TheDeadZoneIsCutAndTheRestRescaled) {
    // The figures fit a dead zone of 15% of 32767, about 4915, with the rest stretched to reach a
    // full 1: 18842 / 32767 is 0.575, and (0.575 - 0.15) / 0.85 is 0.5. The raw range is one step
    // longer on the left, and both ends must still read as a full push.
    struct Case {
        Sint16 raw;
        float value;
    };
    for (Case c : {Case{0, 0}, Case{3000, 0}, Case{-4900, 0}, Case{4915, 0}, Case{18842, 0.5f},
                   Case{-18842, -0.5f}, Case{32767, 1}, Case{-32768, -1}})
        EXPECT_NEAR(stickValue(c.raw), c.value, 1e-3) << c.raw;
}

// One frame of the key ramp would move the tilt by only 0.05, so reaching 0.5 and then -1 in
// single frames shows that the stick sets it directly. Coming back into the dead zone sets it to 0
// just as directly.
TEST_F(SdlInputTest, TheLeftStickDrivesTheAxisAndTheTiltAtOnce) {
    frame({padStick(0, 18842)});
    EXPECT_NEAR(Input::getAxis("Horizontal"), 0.5f, 1e-3);
    EXPECT_NEAR(tilt(), 0.5f, 1e-3) << "no ramp: the stick is the phone";
    frame({padStick(0, -32768)});
    EXPECT_NEAR(tilt(), -1, 1e-3);
    frame({padStick(0, 2000)}); // back inside the dead zone
    EXPECT_EQ(Input::getAxis("Horizontal"), 0);
    EXPECT_EQ(tilt(), 0);
}

// Thirty frames bring the tilt to 1, and 0.1 s after letting go it is 0.7. Small readings from a
// resting stick must not count as the stick returning to the centre, which would snap the tilt to
// 0; the ramp goes on to 0.4 instead.
TEST_F(SdlInputTest, AStickInItsDeadZoneLeavesTheKeysRampAlone) {
    frame({keyDown(SDLK_RIGHT)});
    frames(29);
    frame({keyUp(SDLK_RIGHT)}, 0.1f);
    ASSERT_NEAR(tilt(), 0.7f, 1e-3);
    frame({padStick(0, 1200), padStick(0, -800)}, 0.1f);
    EXPECT_NEAR(tilt(), 0.4f, 1e-3);
}

// An unplugged pad sends no last stick event, so without the removal being handled the axis would
// stay at full right. The zero from the second pad must not release it either, because pad 7 is
// still pushed.
TEST_F(SdlInputTest, ARemovedGamepadLetsGoOfTheStick) {
    frame({padStick(7, 32767)});
    frame({padStick(8, 0)}); // another pad at rest does not take it
    EXPECT_NEAR(Input::getAxis("Horizontal"), 1, 1e-3);
    frame({padRemoved(7)});
    EXPECT_EQ(Input::getAxis("Horizontal"), 0);
    EXPECT_EQ(tilt(), 0);
}

// Stick and keys are compared by size, whatever their sign: after 0.2 s the keys stand at -0.6 and
// beat the stick's 0.4. A reset clears both, including the key still held.
TEST(HorizontalAxis, TheStickTakesOverOnlyWhenPushedFurtherThanTheKeys) {
    Engine engine; // the test plays on an engine of its own
    Input::Feed::analogHorizontal(0.4f);
    EXPECT_FLOAT_EQ(Input::getAxis("Horizontal"), 0.4f);
    Input::Feed::keyDown("Left");
    Input::Feed::endPoll(0.2f); // the keys ramp to -0.6
    EXPECT_FLOAT_EQ(Input::getAxis("Horizontal"), -0.6f);
    Input::Feed::analogHorizontal(5);
    EXPECT_FLOAT_EQ(Input::getAxis("Horizontal"), 1) << "clamped";
    Input::Feed::reset();
    EXPECT_EQ(Input::getAxis("Horizontal"), 0);
}

// --- tilt emulation ---

struct RampCase {
    const char* label;
    std::vector<SDL_Keycode> held;
    // The frame of the press counts as the first held frame and that of the release as the first
    // released one. Zero released frames means the keys are never let go.
    int heldFrames, releasedFrames;
    float tilt;
};
void PrintTo(const RampCase& c, std::ostream* os) {
    *os << c.label;
}
class TiltRamp : public SdlInputTest, public ::testing::WithParamInterface<RampCase> {};

// 3 units a second, towards the held side and back to 0 once let go.
TEST_P(TiltRamp, HeldKeysTiltTheVirtualPhone) {
    const RampCase& c = GetParam();
    std::vector<SDL_Event> down, up;
    for (SDL_Keycode k : c.held) {
        down.push_back(keyDown(k));
        up.push_back(keyUp(k));
    }
    frame(down);
    // One held frame has already run with the press.
    frames(c.heldFrames - 1);
    if (c.releasedFrames > 0) {
        frame(up);
        frames(c.releasedFrames - 1);
    }
    EXPECT_NEAR(tilt(), c.tilt, 1e-3);
    EXPECT_EQ(Input::acceleration().y, 0);
    EXPECT_EQ(Input::acceleration().z, 0);
}

// At 0.05 a frame, 12 frames give 0.6, and 60 would give 3 but stop at 1. Two keys of one side
// tilt no faster than one, and keys of both sides cancel. Let go after a full left tilt, 6 frames
// give back 0.3 and leave -0.7.
INSTANTIATE_TEST_SUITE_P(Keys, TiltRamp,
                         ::testing::Values(RampCase{"LeftForAFifth", {SDLK_LEFT}, 12, 0, -0.6f},
                                           RampCase{"RightForATenth", {SDLK_RIGHT}, 6, 0, 0.3f},
                                           RampCase{"AForASecondStopsAtTheEnd", {SDLK_a}, 60, 0, -1},
                                           RampCase{"DForHalfASecond", {SDLK_d}, 30, 0, 1},
                                           RampCase{"BothSidesCancel", {SDLK_LEFT, SDLK_RIGHT}, 30, 0, 0},
                                           RampCase{
                                               "ArrowAndLetterOfOneSide", {SDLK_LEFT, SDLK_a}, 6, 0, -0.3f},
                                           RampCase{"LeftThenATenthLetGo", {SDLK_LEFT}, 60, 6, -0.7f},
                                           RampCase{"RightThenLongLetGo", {SDLK_RIGHT}, 60, 30, 0}),
                         [](const auto& info) { return std::string(info.param.label); });

// Sixty frames reach -1. The single long frame then moves 3 * 0.5 = 1.5 towards the right and ends
// at 0.5, so the ramp neither stops at the centre nor jumps to it first.
TEST_F(SdlInputTest, ReversingRampsThroughTheCentre) {
    frame({keyDown(SDLK_LEFT)});
    frames(59);
    frame({keyUp(SDLK_LEFT), keyDown(SDLK_RIGHT)}, 0.5f);
    EXPECT_NEAR(tilt(), 0.5f, 1e-3);
}

// The window's width maps to -1 at the left edge and 1 at the right: 960 / 1280 is 0.75, and 2 *
// 0.75 - 1 is 0.5. The mouse doesn't move in the frame that turns the mode on, so its position
// must have been kept while the mode was off.
TEST_F(SdlInputTest, MouseTiltFollowsTheMouseOnlyWhileMIsToggledOn) {
    LogCapture log;
    frame({mouseMotion(960, 100)});
    EXPECT_EQ(tilt(), 0) << "off by default";
    frame({keyDown(SDLK_m), keyUp(SDLK_m)});
    EXPECT_TRUE(log.contains("Mouse tilt on"));
    EXPECT_NEAR(tilt(), 0.5f, 1e-3) << "three quarters across the window";
    frame({mouseMotion(0, 100)});
    EXPECT_NEAR(tilt(), -1, 1e-3);
    frame({mouseMotion(1280, 100)});
    EXPECT_NEAR(tilt(), 1, 1e-3);
    log.clear();
    // M pressed and released within one frame switches the mode once. The tilt then falls from 1
    // by 3 * 0.1 to 0.7.
    frame({keyDown(SDLK_m), keyUp(SDLK_m)}, 0.1f);
    EXPECT_EQ(log.lines(), std::vector<std::string>{"Mouse tilt off"});
    EXPECT_NEAR(tilt(), 0.7f, 1e-3) << "back to 0 as a released key goes";
    frame({mouseMotion(0, 100)});
    // A mouse still in charge would give -1 here; the ramp has only gone down by one more frame.
    EXPECT_GT(tilt(), 0) << "the mouse no longer tilts";
}

// With no key held the emulation must leave the fed value alone; otherwise five frames would have
// moved it towards 0. Once a key is pressed the ramp starts from the emulation's own 0 and not
// from the script's -0.8, so 0.1 s gives 0.3 and not -0.5.
TEST_F(SdlInputTest, AScriptsTiltStandsUntilThePlayerTilts) {
    frame();
    Input::Feed::acceleration({-0.8f, 0, 0});
    frames(5);
    EXPECT_FLOAT_EQ(tilt(), -0.8f);
    frame({keyDown(SDLK_RIGHT)}, 0.1f);
    EXPECT_NEAR(tilt(), 0.3f, 1e-3);
}

// A key an input script holds is the game's key as much as the keyboard's: it tilts the virtual
// phone at the same rate, and letting go of it lets the phone come back.
TEST_F(SdlInputTest, KeysAScriptHoldsTiltThePhoneAsTheKeyboardsDo) {
    // The key is pressed as "left" and let go as "Left": names are matched in any letter case here
    // too. The script feeds it between frames, and it must stay held through all twelve.
    Input::Feed::keyDown("left");
    frames(12);
    EXPECT_NEAR(tilt(), -0.6f, 1e-3);
    Input::Feed::keyUp("Left");
    Input::Feed::keyDown("D");
    // From -0.6, six frames towards the right add 0.3; the twelve after them add 0.6 and cross the
    // centre.
    frames(6);
    EXPECT_NEAR(tilt(), -0.3f, 1e-3) << "ramping back towards the other side, as on the keyboard";
    frames(12);
    EXPECT_NEAR(tilt(), 0.3f, 1e-3);
}

// --- the accelerometer ---

struct SensorCase {
    const char* label;
    SDL_DisplayOrientation orientation;
    // In metres per second squared along the device's own axes, which don't turn with the screen.
    // The expected vector is in g along the axes of the screen.
    float reading[3];
    Vec3 expected;
};
void PrintTo(const SensorCase& c, std::ostream* os) {
    *os << c.label;
}
class Accelerometer : public SdlInputTest, public ::testing::WithParamInterface<SensorCase> {};

// The sensor reads the push holding the device up; the game reads gravity across the screen.
TEST_P(Accelerometer, ReadingsAreGravityAcrossTheScreenInG) {
    const SensorCase& c = GetParam();
    // Only readings with this sensor id count from here on, and the emulated tilt is switched off.
    input.setAccelerometer(4);
    SDL_Event orient{};
    orient.type = SDL_DISPLAYEVENT;
    orient.display.event = SDL_DISPLAYEVENT_ORIENTATION;
    orient.display.data1 = c.orientation;
    // The orientation goes in ahead of the reading, so that the reading is turned by it within the
    // same frame.
    frame({orient, sensorUpdate(4, c.reading[0], c.reading[1], c.reading[2])});
    EXPECT_NEAR(Input::acceleration().x, c.expected.x, 1e-4);
    EXPECT_NEAR(Input::acceleration().y, c.expected.y, 1e-4);
    EXPECT_NEAR(Input::acceleration().z, c.expected.z, 1e-4);
}

// Held in landscape, the screen's x comes from the device's y; in portrait it comes from the
// device's x with the sign turned. Flipping the device turns the sign again. A device lying flat
// reads +g on z, the push of the table, and the game gets -1, the pull of gravity.
INSTANTIATE_TEST_SUITE_P(
    Orientations, Accelerometer,
    ::testing::Values(
        SensorCase{"LandscapeRightEdgeDown", SDL_ORIENTATION_LANDSCAPE, {0, kG, 0}, {1, 0, 0}},
        SensorCase{"LandscapeLeftEdgeDownHalfway", SDL_ORIENTATION_LANDSCAPE, {0, -kG / 2, 0}, {-0.5f, 0, 0}},
        SensorCase{
            "LandscapeFlippedRightEdgeDown", SDL_ORIENTATION_LANDSCAPE_FLIPPED, {0, -kG, 0}, {1, 0, 0}},
        SensorCase{"LandscapeUpright", SDL_ORIENTATION_LANDSCAPE, {kG, 0, 0}, {0, -1, 0}},
        SensorCase{"PortraitRightEdgeDown", SDL_ORIENTATION_PORTRAIT, {-kG, 0, 0}, {1, 0, 0}},
        SensorCase{"PortraitFlippedRightEdgeDown", SDL_ORIENTATION_PORTRAIT_FLIPPED, {kG, 0, 0}, {1, 0, 0}},
        SensorCase{"FlatOnATable", SDL_ORIENTATION_LANDSCAPE, {0, 0, kG}, {0, 0, -1}}),
    [](const auto& info) { return std::string(info.param.label); });

// No orientation event is sent, and the reading is turned as in portrait: -g/4 on x gives 0.25.
// The other sensor's reading and the full stick would each give 1, and the Left key would pull the
// tilt below 0, so 0.25 at the end rules out all three.
TEST_F(SdlInputTest, WithAnAccelerometerNothingIsEmulatedAndOtherSensorsAreIgnored) {
    input.setAccelerometer(4);
    frame({sensorUpdate(4, -kG / 4, 0, 0), sensorUpdate(9, -kG, 0, 0)});
    frame({keyDown(SDLK_LEFT)}, 0.5f);
    frame({padStick(0, 32767)});
    EXPECT_NEAR(tilt(), 0.25f, 1e-4);
    EXPECT_TRUE(Input::getKey("Left")) << "the keys still work as keys";
}

} // namespace

TEST(DeviceReadings, AreHeldToAPhonesRangeAndImpossibleOnesDropped) {
    Engine engine; // the test plays on an engine of its own
    // NaN needs a check of its own, since comparisons with it are false and an ordinary clamp lets
    // it through.
    const float nan = std::numeric_limits<float>::quiet_NaN(), inf = std::numeric_limits<float>::infinity();
    struct Case {
        Vec3 fed;
        Vec3 seen; // what the game reads afterwards
    };
    // The cases run in order and build on each other: a dropped reading expects what the row
    // before it left. Each part is held to between -2 and 2, so a huge but finite -3.0e38 becomes
    // -2, while one NaN or infinite part drops the whole reading, its good parts included.
    const Case cases[] = {
        {{0.5f, 0.1f, -1}, {0.5f, 0.1f, -1}}, {{100, 0, -1}, {2, 0, -1}},
        {{-3.0e38f, 5, -7}, {-2, 2, -2}},     {{nan, 0, -1}, {-2, 2, -2}}, // dropped: the last reading stands
        {{0.2f, inf, -1}, {-2, 2, -2}},       {{-0.3f, 0, -inf}, {-2, 2, -2}},
        {{-0.3f, 0, -1}, {-0.3f, 0, -1}},
    };
    for (const Case& c : cases) {
        Input::Feed::acceleration(c.fed);
        const Vec3 a = Input::acceleration();
        EXPECT_EQ(a.x, c.seen.x) << c.fed.x << " " << c.fed.y << " " << c.fed.z;
        EXPECT_EQ(a.y, c.seen.y);
        EXPECT_EQ(a.z, c.seen.z);
    }
    Input::Feed::analogHorizontal(0.5f);
    // The stick follows the same rule: the bad value is ignored and the last good one, 0.5,
    // stands.
    Input::Feed::analogHorizontal(nan);
    EXPECT_FLOAT_EQ(Input::getAxis("Horizontal"), 0.5f);
}

// The same limits seen through the sensor's path. In portrait the sign is turned, so +1000 g on x
// becomes -1000 and is held at the lower limit. The NaN that follows must neither reach the game
// nor reset the tilt to 0.
TEST_F(SdlInputTest, ASensorReadingBeyondAPhonesRangeIsHeldToItAndANaNOneDropped) {
    input.setAccelerometer(4);
    frame({sensorUpdate(4, 1000 * kG, 0, 0)}); // portrait: the right edge down, far beyond any hand
    EXPECT_EQ(tilt(), -Input::kMaxAcceleration);
    frame({sensorUpdate(4, std::numeric_limits<float>::quiet_NaN(), 0, 0)});
    EXPECT_EQ(tilt(), -Input::kMaxAcceleration);
}
