#include "platform/web/web_input.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <utility>

#include "platform/input/input.h"

namespace rr::web {
namespace {

constexpr double kPi = 3.14159265358979323846;
constexpr double kStandardGravity = 9.80665;

// DOM codes of keys named by their place, with the name SDL gives the same key.
constexpr std::array<std::pair<std::string_view, std::string_view>, 62> kNamedCodes{{
    {"Escape", "Escape"},
    {"Enter", "Return"},
    {"NumpadEnter", "Keypad Enter"},
    {"Space", "Space"},
    {"Backspace", "Backspace"},
    {"Tab", "Tab"},
    {"ArrowLeft", "Left"},
    {"ArrowRight", "Right"},
    {"ArrowUp", "Up"},
    {"ArrowDown", "Down"},
    {"ShiftLeft", "Left Shift"},
    {"ShiftRight", "Right Shift"},
    {"ControlLeft", "Left Ctrl"},
    {"ControlRight", "Right Ctrl"},
    {"AltLeft", "Left Alt"},
    {"AltRight", "Right Alt"},
    {"MetaLeft", "Left GUI"},
    {"MetaRight", "Right GUI"},
    {"CapsLock", "CapsLock"},
    {"Insert", "Insert"},
    {"Delete", "Delete"},
    {"Home", "Home"},
    {"End", "End"},
    {"PageUp", "PageUp"},
    {"PageDown", "PageDown"},
    {"F1", "F1"},
    {"F2", "F2"},
    {"F3", "F3"},
    {"F4", "F4"},
    {"F5", "F5"},
    {"F6", "F6"},
    {"F7", "F7"},
    {"F8", "F8"},
    {"F9", "F9"},
    {"F10", "F10"},
    {"F11", "F11"},
    {"F12", "F12"},
    {"Numpad0", "Keypad 0"},
    {"Numpad1", "Keypad 1"},
    {"Numpad2", "Keypad 2"},
    {"Numpad3", "Keypad 3"},
    {"Numpad4", "Keypad 4"},
    {"Numpad5", "Keypad 5"},
    {"Numpad6", "Keypad 6"},
    {"Numpad7", "Keypad 7"},
    {"Numpad8", "Keypad 8"},
    {"Numpad9", "Keypad 9"},
    {"NumpadDecimal", "Keypad ."},
    {"NumpadAdd", "Keypad +"},
    {"NumpadSubtract", "Keypad -"},
    {"NumpadMultiply", "Keypad *"},
    {"NumpadDivide", "Keypad /"},
    {"NumLock", "Numlock"},
    {"ScrollLock", "ScrollLock"},
    {"Pause", "Pause"},
    {"PrintScreen", "PrintScreen"},
    {"ContextMenu", "Menu"},
    {"AudioVolumeMute", "Mute"},
    {"AudioVolumeUp", "VolumeUp"},
    {"AudioVolumeDown", "VolumeDown"},
    {"MediaPlayPause", "AudioPlay"},
    {"Help", "Help"},
}};

} // namespace

std::string keyName(std::string_view key, std::string_view code) {
    if (key == "GoBack" || key == "BrowserBack" || code == "BrowserBack") return "Escape";
    for (const auto& [dom, name] : kNamedCodes)
        if (code == dom) return Input::canonicalKey(name);
    // One character (a key value is a single character or a name such as "Unidentified"): the
    // layout's character; a virtual keyboard tells nothing else.
    if (std::string byKey = Input::canonicalKey(key); !byKey.empty() && key.size() <= 4) return byKey;
    // No character (a dead key, a composition): the letter or digit at its place.
    if (code.size() == 4 && code.substr(0, 3) == "Key") return Input::canonicalKey(code.substr(3));
    if (code.size() == 6 && code.substr(0, 5) == "Digit") return Input::canonicalKey(code.substr(5));
    return {};
}

SDL_Keysym keysymOf(const std::string& name) {
    SDL_Keysym k{};
    if (name.empty()) return k;
    k.sym = SDL_GetKeyFromName(name.c_str());
    k.scancode = SDL_GetScancodeFromName(name.c_str());
    if (k.scancode == SDL_SCANCODE_UNKNOWN && k.sym != SDLK_UNKNOWN)
        k.scancode = SDL_GetScancodeFromKey(k.sym);
    if (k.sym == SDLK_UNKNOWN && k.scancode != SDL_SCANCODE_UNKNOWN)
        k.sym = SDL_GetKeyFromScancode(k.scancode);
    return k;
}

bool sensorFromOrientation(double beta, double gamma, float data[3]) {
    if (!std::isfinite(beta) || !std::isfinite(gamma)) return false;
    // Turned by beta about its x axis, then by gamma about its y: gravity's pull in the device's
    // axes (x right, y up the screen, z out of it) is (cb sg, -sb, -cb cg); the sensor reads the
    // opposite push.
    const double b = beta * kPi / 180, g = gamma * kPi / 180;
    data[0] = static_cast<float>(-std::cos(b) * std::sin(g) * kStandardGravity);
    data[1] = static_cast<float>(std::sin(b) * kStandardGravity);
    data[2] = static_cast<float>(std::cos(b) * std::cos(g) * kStandardGravity);
    return true;
}

SDL_DisplayOrientation displayOrientation(int screenAngle) {
    switch (((screenAngle % 360) + 360) % 360) {
    case 0:
        return SDL_ORIENTATION_PORTRAIT;
    case 90: // counter-clockwise: the phone's right side up
        return SDL_ORIENTATION_LANDSCAPE;
    case 180:
        return SDL_ORIENTATION_PORTRAIT_FLIPPED;
    case 270:
        return SDL_ORIENTATION_LANDSCAPE_FLIPPED;
    default:
        return SDL_ORIENTATION_UNKNOWN;
    }
}

SDL_GameControllerButton gamepadButton(int index) {
    switch (index) {
    case 0:
        return SDL_CONTROLLER_BUTTON_A;
    case 1:
        return SDL_CONTROLLER_BUTTON_B;
    case 2:
        return SDL_CONTROLLER_BUTTON_X;
    case 3:
        return SDL_CONTROLLER_BUTTON_Y;
    case 4:
        return SDL_CONTROLLER_BUTTON_LEFTSHOULDER;
    case 5:
        return SDL_CONTROLLER_BUTTON_RIGHTSHOULDER;
    case 8:
        return SDL_CONTROLLER_BUTTON_BACK;
    case 9:
        return SDL_CONTROLLER_BUTTON_START;
    case 12:
        return SDL_CONTROLLER_BUTTON_DPAD_UP;
    case 13:
        return SDL_CONTROLLER_BUTTON_DPAD_DOWN;
    case 14:
        return SDL_CONTROLLER_BUTTON_DPAD_LEFT;
    case 15:
        return SDL_CONTROLLER_BUTTON_DPAD_RIGHT;
    default:
        return SDL_CONTROLLER_BUTTON_INVALID;
    }
}

Sint16 gamepadAxis(double value) {
    if (!std::isfinite(value)) return 0;
    return static_cast<Sint16>(std::lround(std::clamp(value, -1.0, 1.0) * 32767.0));
}

} // namespace rr::web
