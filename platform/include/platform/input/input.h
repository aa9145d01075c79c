#pragma once
// Input as the game reads it: keys (down, held, up in this frame), pointers, the device's
// acceleration and the axis "Horizontal". A backend (the SDL window, or the headless input script)
// feeds events between frames through Input::Feed; the main loop calls beginFrame first.
//
// Keys are read by the game's own names (keys.h: "Left", "Escape", "Space", "A", "1", "Keypad 7"),
// matched without regard to letter case; a gamepad's buttons are the keys "Gamepad A", "Gamepad B",
// "Gamepad X", "Gamepad Y", "Gamepad Start", "Gamepad Back", "Gamepad LB", "Gamepad RB" (and
// "Gamepad Up", "Gamepad Down", "Gamepad Left", "Gamepad Right" for its pad). The back key (Escape,
// a phone's back key, a gamepad's Back or B) always also arrives as "Escape".
//
// Pointer 0 is the mouse; touches are pointers 1, 2, ... in the order the fingers came down.
//
// One press, one receiver: a layer over the game that takes a press (the UI's control or widget
// under a pointer, an open pop-up, an ad covering the screen) claims it, and until it is released
// the reads here do not show it: a claimed key reads as neither down, held nor up, and a claimed
// pointer's press as no mouse button. The pointer's events stay in pointerEvents() for the UI.
#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/core/math.h"

namespace rr {

struct Pointer {
    int id = 0;
    float x = 0, y = 0; // pixels from the top-left corner
    bool down = false;
};

class Input {
  public:
    static bool getKeyDown(std::string_view key); // pressed in this frame
    static bool getKey(std::string_view key);     // held
    static bool getKeyUp(std::string_view key);   // released in this frame
    // "Horizontal": -1..1 from the steering actions' keys (Actions::steering), ramping at 3 units per second
    // towards the keys' target and snapping to 0 when the direction reverses, as game-engine axes do; a
    // gamepad's stick takes over while it is pushed further than the keys have ramped.
    static float getAxis(std::string_view axis);
    // The device's acceleration in units of standard gravity (x: sideways, -1 left .. +1 right),
    // each axis within the range of a phone's accelerometer.
    static Vec3 acceleration();
    static constexpr float kMaxAcceleration = 2.0f;
    // Pointers currently touching, and those pressed or released in this frame.
    static const std::vector<Pointer>& pointers();
    static bool pointerPressedThisFrame(Pointer& out);
    static Vec3 mousePosition();
    static bool getMouseButtonDown(int button);
    static bool getMouseButton(int button);
    static bool getMouseButtonUp(int button);
    // Whether the player plays by touch: true once a finger touches, false again once a key or a
    // gamepad's button goes down (Escape and a phone's back key aside: touch players press those
    // too). A mouse changes nothing, nor a browser's copy of a touch as the mouse. Starts as the
    // backend says (Feed::setPlayedByTouch: a touch screen's browser), else false.
    static bool playedByTouch();

    // The canonical form of a key name ("left" -> "Left", "keypad 7" -> "Keypad 7"); empty if it
    // names no key. Every named key of keys.h is a key, and so is every single character.
    static std::string canonicalKey(std::string_view name);

    // A key name as the number that names it for good (a stored binding: the key's number, keys.h);
    // 0 for a name that is no key. keyFromCode gives the canonical name back, empty for a code that
    // names no key.
    static int32_t keyCode(std::string_view name);
    static std::string keyFromCode(int32_t code);

    // For backends, between frames.
    struct Feed {
        static void reset();
        // What playedByTouch() reads until the player's next touch or key.
        static void setPlayedByTouch(bool byTouch);
        // Starts a frame's polling: the last frame's downs and ups are cleared.
        static void beginFrame();
        // Ends it: the axes advance by dt towards what is now held.
        static void endPoll(float unscaledDt);
        static void keyDown(std::string_view key);
        static void keyUp(std::string_view key);
        // A reading with a NaN or infinite axis is dropped; the others are clamped to
        // +-kMaxAcceleration.
        static void acceleration(Vec3 a);
        // A gamepad stick's x, -1..1 with its dead zone already applied (0 when centred).
        static void analogHorizontal(float x);
        static void pointerDown(int id, float x, float y);
        static void pointerMove(int id, float x, float y);
        static void pointerUp(int id, float x, float y);
        // Pointer events of this frame, in order, for the UI.
        struct PointerEvent {
            enum Kind { Down, Move, Up } kind;
            Pointer pointer;
        };
        static const std::vector<PointerEvent>& pointerEvents();
        // Claims the key held now, or the pointer pressed now (or released in this frame), for a
        // layer over the game; the claim ends with the press.
        static void claimKey(std::string_view key);
        static void claimPointer(int id);
        // The keys that went down in this frame (canonical names).
        static std::vector<std::string> keysDown();
    };
};

// The player's actions (steer, fire, boost, pause), each bound to one key or gamepad button, and
// no key to two actions. The game defines its actions and their default keys before it reads any,
// and a loader that brings back the player's stored bindings: it runs at the first read of a
// binding after Input::Feed::reset() or once another store is the current one. Reads go through
// the binding, so a new binding counts at once.
class Actions {
  public:
    // The steering actions that the axis "Horizontal" and the virtual phone follow. A and D steer
    // too while no action holds them.
    static constexpr const char* kSteerLeft = "SteerLeft";
    static constexpr const char* kSteerRight = "SteerRight";

    static void define(std::string_view action, std::string_view defaultKey);
    static void setLoader(std::function<void()> loader);
    static bool defined(std::string_view action);
    // In the order they were defined.
    static std::vector<std::string> names();

    // The key bound to the action (canonical); empty for an action not defined.
    static std::string key(std::string_view action);
    static std::string defaultKey(std::string_view action);
    // Changes whenever an action is defined or a key bound, unbound or brought back (the bindings
    // are brought back first where that is due): the same count, the same keys.
    static uint64_t keysVersion();
    // The action the key is bound to; empty when none.
    static std::string holder(std::string_view key);

    enum class Bind { Bound, NoAction, NoKey, BackKey, Taken };
    // Binds `key` to `action`. Refused for a name that is no key, for the back key (Escape, which
    // also cancels a capture) and for a key another action holds (`taken` then names it).
    static Bind bind(std::string_view action, std::string_view key, std::string* taken = nullptr);
    // Every action back on its default key.
    static void restoreDefaults();
    // The action on no key at all (a loader settling bindings that clash).
    static void unbind(std::string_view action);

    // While held off (a keys panel over the game), no action reads as pressed, steers or is a
    // button's shortcut; the bindings themselves stay as they are. Calls nest.
    static void holdOff(bool on);
    static bool heldOff();

    static bool getDown(std::string_view action);
    static bool get(std::string_view action);
    static bool getUp(std::string_view action);
    // The direction the held steering keys ask for: -1, 0 or 1.
    static int steering();

    // Capture of the next key pressed, for a remapping screen: while capturing, every key that goes
    // down is kept from the game (no shortcut, focus or action sees it), and so is every other key
    // of that frame (a gamepad's B also arrives as Escape). captured() hands the key over once: the
    // first of that frame, or "Escape" when the back key was among them (the player cancelled).
    static void capture();
    static void stopCapture();
    static bool capturing();
    static bool captured(std::string& key);
};

} // namespace rr
