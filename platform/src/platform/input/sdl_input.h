#pragma once
// The window's input: SDL events become the game's input (rr::Input::Feed), and where the machine
// has no accelerometer, a virtual phone is tilted by the keys, a gamepad's stick or the mouse.
// Nothing here opens a device or needs a window, so the translation runs on hand-made events.
#include <cstdint>
#include <map>
#include <string>
#include <utility>
#include <vector>

#include <SDL.h>

#include "platform/core/math.h"
#include "platform/input/keys.h"
#include "platform/input/tilt_emulation.h"

namespace rr {

// A stick's raw axis value (-32768..32767) as -1..1 with a dead zone of 0.15 around the centre,
// rescaled so that the value rises from 0 at the dead zone's edge.
float stickValue(Sint16 raw);

// An accelerometer's reading (m/s², the device's own axes) as the game's acceleration in g, taken
// in the display's orientation: x is to the right of the screen as the player sees it, and tilting
// the right edge down gives +x.
Vec3 accelerationFromSensor(const float data[3], SDL_DisplayOrientation orientation);

// SDL's keys as the game's (sdl_keys.cpp). A key is the one its code names (what the layout puts
// at that place), else the one at its place on the keyboard; Key::None for one the game does not
// know. SDL's back key (a phone's) is Key::ACBack.
Key keyOf(const SDL_Keysym& key);
Key keyOfScancode(SDL_Scancode scancode);
// A gamepad's button as its key ("Gamepad A", ...); Key::None for one the game does not use.
Key keyOfButton(Uint8 button);

class SdlInput {
  public:
    // What an event asks of the window itself.
    enum class Command { None, Quit, ToggleFullscreen, FocusLost };

    // The window's size in SDL's coordinates (mouse events) and its drawable in pixels (what the
    // game's pointers are measured in).
    void setViewport(int windowWidth, int windowHeight, int pixelWidth, int pixelHeight);
    // The accelerometer the backend opened; its updates become the acceleration and the
    // emulation stops.
    void setAccelerometer(SDL_SensorID id) { sensor_ = id; }
    bool hasAccelerometer() const { return sensor_ >= 0; }
    void setOrientation(SDL_DisplayOrientation o) { orientation_ = o; }

    // Feeds one event into the game's input; returns what the window must do about it.
    Command handle(const SDL_Event& e);
    // Once a frame, after the events (the window's and an input script's): feeds the tilt
    // emulation (TiltEmulation::feed), unless an accelerometer is there.
    void endEvents(float dt);

    const TiltEmulation& tilt() const { return tilt_; }
    // How many keys, of any source, hold this key name.
    int holders(const std::string& name) const;

  private:
    // Who holds a key: (-1, scancode or key code) for the keyboard, (instance, button) for a gamepad.
    using Source = std::pair<int, int64_t>;
    void press(Source s, std::vector<std::string> names);
    void release(Source s);
    void releaseAll(int device);
    void pointerFromMouse(int x, int y, float& px, float& py) const;
    // A mouse button at (x, y) pixels that is a touch's copy: some systems (X11 with a touch
    // screen, Windows) also report a touch as the system's mouse, at the finger, while it is down
    // or just after it lifts, and not marked as a touch's.
    bool echoesTouch(float x, float y, Uint32 at) const;
    int touchPointer(SDL_TouchID touch, SDL_FingerID finger, bool create);

    std::map<Source, std::vector<std::string>> pressed_;
    std::map<std::string, int> holders_;
    std::map<std::pair<SDL_TouchID, SDL_FingerID>, int> fingers_;
    // Where and when (SDL's milliseconds) a finger last touched, for telling the system's mouse copy
    // of a touch from a click of the mouse.
    bool touched_ = false;
    float touchX_ = 0, touchY_ = 0;
    Uint32 touchAt_ = 0;
    bool echoHeld_ = false; // the mouse button went down as a touch's copy; its release goes too
    SDL_JoystickID stickOwner_ = -1;
    int windowW_ = 1280, windowH_ = 720, pixelW_ = 1280, pixelH_ = 720;
    SDL_SensorID sensor_ = -1;
    SDL_DisplayOrientation orientation_ = SDL_ORIENTATION_UNKNOWN;
    TiltEmulation tilt_;
};

} // namespace rr
