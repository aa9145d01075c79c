#pragma once
// What a browser's input events are as the desktop's SDL events, worked out without a browser: a
// DOM key as the key SDL names the same way, a device orientation as the reading a phone's
// accelerometer gives, the screen's angle as SDL's display orientation and the Gamepad API's
// standard buttons as SDL's controller buttons. The browser backend turns its events into SDL
// events with these and hands them to SdlInput, so a key, a finger, a gamepad or a tilt means the
// same to the game in a browser as on the desktop.
#include <string>
#include <string_view>

#include <SDL.h>

namespace rr::web {

// The key name (as Input::canonicalKey has it) of a DOM keyboard event's `key` and `code`: a key
// that types one character by the character (the layout's, as SDL names it on the desktop), every
// other by its place; empty for a key the game has no name for. A phone's or a browser's back key
// is "Escape", the game's back key.
std::string keyName(std::string_view key, std::string_view code);
// The SDL key of a key name from keyName (what SdlInput reads back); SDLK_UNKNOWN for none.
SDL_Keysym keysymOf(const std::string& name);

// The accelerometer's reading (m/s² in the device's own axes, the push that holds it up: +y when
// upright, as SDL's sensor reads it) of a phone at the orientation's Euler angles in degrees, as
// deviceorientation gives them. False for a reading without angles (a browser without the sensor
// sends nulls).
bool sensorFromOrientation(double beta, double gamma, float data[3]);
// screen.orientation.angle (the screen turned counter-clockwise from the phone's natural way up)
// as SDL's orientation of the display.
SDL_DisplayOrientation displayOrientation(int screenAngle);

// The SDL controller button of a standard-mapping gamepad's button index (0 A, 1 B, 2 X, 3 Y, 4 LB,
// 5 RB, 8 Back, 9 Start, 12..15 the pad); SDL_CONTROLLER_BUTTON_INVALID for the others.
SDL_GameControllerButton gamepadButton(int index);
// A standard stick's axis (-1..1) as SDL's raw axis value.
Sint16 gamepadAxis(double value);

} // namespace rr::web
