#include "platform/input/sdl_input.h"

#include <algorithm>
#include <cmath>

#include "platform/core/log.h"
#include "platform/input/input.h"

namespace rr {
namespace {

constexpr float kStandardGravity = 9.80665f;
constexpr float kDeadZone = 0.15f;
constexpr int kKeyboard = -1;

// A key is held by its place on the keyboard, so that its release finds it even if the layout
// changed in between; a key SDL cannot place is held by its code.
std::pair<int, int64_t> keySource(const SDL_Keysym& k) {
    if (k.scancode != SDL_SCANCODE_UNKNOWN) return {kKeyboard, int64_t{k.scancode}};
    return {kKeyboard, int64_t{SDL_NUM_SCANCODES} + int64_t{k.sym}};
}

} // namespace

float stickValue(Sint16 raw) {
    float v = std::max(-1.0f, static_cast<float>(raw) / 32767.0f);
    float m = std::abs(v);
    if (m <= kDeadZone) return 0;
    return std::copysign(std::min(1.0f, (m - kDeadZone) / (1 - kDeadZone)), v);
}

Vec3 accelerationFromSensor(const float data[3], SDL_DisplayOrientation orientation) {
    // The sensor reads the push that holds the device up (+y when upright in portrait); the game
    // wants the pull of gravity, so a tilt to the right is +x.
    float x = data[0], y = data[1];
    float sx = x, sy = y;
    switch (orientation) {
    case SDL_ORIENTATION_LANDSCAPE: // the device's right edge up: its top points left on screen
        sx = -y;
        sy = x;
        break;
    case SDL_ORIENTATION_LANDSCAPE_FLIPPED:
        sx = y;
        sy = -x;
        break;
    case SDL_ORIENTATION_PORTRAIT_FLIPPED:
        sx = -x;
        sy = -y;
        break;
    default:
        break;
    }
    return {-sx / kStandardGravity, -sy / kStandardGravity, -data[2] / kStandardGravity};
}

void SdlInput::setViewport(int windowWidth, int windowHeight, int pixelWidth, int pixelHeight) {
    windowW_ = std::max(1, windowWidth);
    windowH_ = std::max(1, windowHeight);
    pixelW_ = std::max(1, pixelWidth);
    pixelH_ = std::max(1, pixelHeight);
}

int SdlInput::holders(const std::string& name) const {
    auto it = holders_.find(name);
    return it == holders_.end() ? 0 : it->second;
}

void SdlInput::press(Source s, std::vector<std::string> names) {
    if (pressed_.count(s)) return;
    for (const auto& n : names)
        if (++holders_[n] == 1) Input::Feed::keyDown(n);
    pressed_.emplace(s, std::move(names));
}

void SdlInput::release(Source s) {
    auto it = pressed_.find(s);
    if (it == pressed_.end()) return;
    for (const auto& n : it->second)
        if (--holders_[n] == 0) {
            holders_.erase(n);
            Input::Feed::keyUp(n);
        }
    pressed_.erase(it);
}

void SdlInput::releaseAll(int device) {
    std::vector<Source> gone;
    for (const auto& [s, names] : pressed_)
        if (s.first == device) gone.push_back(s);
    for (const auto& s : gone)
        release(s);
}

void SdlInput::pointerFromMouse(int x, int y, float& px, float& py) const {
    px = static_cast<float>(x) * static_cast<float>(pixelW_) / static_cast<float>(windowW_);
    py = static_cast<float>(y) * static_cast<float>(pixelH_) / static_cast<float>(windowH_);
}

bool SdlInput::echoesTouch(float x, float y, Uint32 at) const {
    // The copy comes at once, at the finger's place; a click of the mouse elsewhere, or later, is
    // the mouse's own.
    constexpr Uint32 kEchoMs = 500;
    constexpr float kEchoPixels = 32;
    if (!touched_) return false;
    const bool recent = !fingers_.empty() || at - touchAt_ <= kEchoMs;
    const float dx = x - touchX_, dy = y - touchY_;
    return recent && dx * dx + dy * dy <= kEchoPixels * kEchoPixels;
}

int SdlInput::touchPointer(SDL_TouchID touch, SDL_FingerID finger, bool create) {
    auto key = std::make_pair(touch, finger);
    auto it = fingers_.find(key);
    if (it != fingers_.end()) return it->second;
    if (!create) return 0;
    // The lowest free id from 1, so a lifted finger's id comes back for the next touch.
    int id = 1;
    for (bool taken = true; taken; ++id) {
        taken = false;
        for (const auto& [k, v] : fingers_)
            if (v == id) taken = true;
        if (!taken) break;
    }
    fingers_.emplace(key, id);
    return id;
}

SdlInput::Command SdlInput::handle(const SDL_Event& e) {
    switch (e.type) {
    case SDL_QUIT:
        return Command::Quit;
    case SDL_APP_WILLENTERBACKGROUND:
        return Command::FocusLost;
    case SDL_WINDOWEVENT:
        if (e.window.event == SDL_WINDOWEVENT_FOCUS_LOST) return Command::FocusLost;
        break;
    case SDL_DISPLAYEVENT:
        if (e.display.event == SDL_DISPLAYEVENT_ORIENTATION)
            orientation_ = static_cast<SDL_DisplayOrientation>(e.display.data1);
        break;

    case SDL_KEYDOWN: {
        if (e.key.repeat) break;
        const SDL_Keysym& k = e.key.keysym;
        bool enter = k.sym == SDLK_RETURN || k.sym == SDLK_KP_ENTER;
        // Window commands, not the game's keys: Alt+Enter must not also confirm a menu.
        if (k.sym == SDLK_F11 || (enter && (k.mod & KMOD_ALT))) return Command::ToggleFullscreen;
        const Key key = keyOf(k);
        if (key == Key::None) break;
        // The phone's back key is the game's back key, Escape.
        std::vector<std::string> names{keyName(key == Key::ACBack ? Key::Escape : key)};
        // M is the mouse tilt's only while no action has it, and not while a key is being chosen.
        const bool mouseTiltKey =
            key == characterKey(U'm') && !Actions::capturing() && Actions::holder("M").empty();
        press(keySource(k), names);
        if (mouseTiltKey) {
            tilt_.setMouseTilt(!tilt_.mouseTilt());
            logLine(tilt_.mouseTilt() ? "Mouse tilt on" : "Mouse tilt off");
        }
        tilt_.setKeys(TiltEmulation::heldKeys());
        break;
    }
    case SDL_KEYUP: {
        const SDL_Keysym& k = e.key.keysym;
        release(keySource(k));
        tilt_.setKeys(TiltEmulation::heldKeys());
        break;
    }

    case SDL_MOUSEBUTTONDOWN:
    case SDL_MOUSEBUTTONUP: {
        // SDL also reports a touch as the mouse; the finger events carry it already.
        if (e.button.which == SDL_TOUCH_MOUSEID || e.button.button != SDL_BUTTON_LEFT) break;
        float x, y;
        pointerFromMouse(e.button.x, e.button.y, x, y);
        // One touch is one press: its copy as the mouse would press again whatever is under the
        // finger once the touch has been handled (a button that the touch just closed a pop-up
        // over).
        if (e.type == SDL_MOUSEBUTTONDOWN && echoesTouch(x, y, e.button.timestamp)) {
            echoHeld_ = true;
            break;
        }
        if (e.type == SDL_MOUSEBUTTONUP && echoHeld_) {
            echoHeld_ = false;
            break;
        }
        tilt_.setMouseFraction(x / static_cast<float>(pixelW_));
        if (e.type == SDL_MOUSEBUTTONDOWN)
            Input::Feed::pointerDown(0, x, y);
        else
            Input::Feed::pointerUp(0, x, y);
        break;
    }
    case SDL_MOUSEMOTION: {
        if (e.motion.which == SDL_TOUCH_MOUSEID) break;
        float x, y;
        pointerFromMouse(e.motion.x, e.motion.y, x, y);
        tilt_.setMouseFraction(x / static_cast<float>(pixelW_));
        Input::Feed::pointerMove(0, x, y);
        break;
    }
    case SDL_FINGERDOWN:
    case SDL_FINGERMOTION:
    case SDL_FINGERUP: {
        // A mouse reported as a touch is pointer 0 already.
        if (e.tfinger.touchId == SDL_MOUSE_TOUCHID) break;
        int id = touchPointer(e.tfinger.touchId, e.tfinger.fingerId, e.type == SDL_FINGERDOWN);
        if (id == 0) break;
        float x = e.tfinger.x * static_cast<float>(pixelW_), y = e.tfinger.y * static_cast<float>(pixelH_);
        touched_ = true;
        touchX_ = x;
        touchY_ = y;
        touchAt_ = e.tfinger.timestamp;
        if (e.type == SDL_FINGERDOWN) {
            Input::Feed::pointerDown(id, x, y);
        } else if (e.type == SDL_FINGERMOTION) {
            Input::Feed::pointerMove(id, x, y);
        } else {
            Input::Feed::pointerUp(id, x, y);
            fingers_.erase({e.tfinger.touchId, e.tfinger.fingerId});
        }
        break;
    }

    case SDL_CONTROLLERBUTTONDOWN: {
        const Key button = keyOfButton(e.cbutton.button);
        if (button == Key::None) break;
        std::vector<std::string> names{keyName(button)};
        if (e.cbutton.button == SDL_CONTROLLER_BUTTON_B || e.cbutton.button == SDL_CONTROLLER_BUTTON_BACK)
            names.push_back("Escape");
        press({e.cbutton.which, e.cbutton.button}, names);
        break;
    }
    case SDL_CONTROLLERBUTTONUP:
        release({e.cbutton.which, e.cbutton.button});
        break;
    case SDL_CONTROLLERAXISMOTION:
        if (e.caxis.axis == SDL_CONTROLLER_AXIS_LEFTX) {
            float v = stickValue(e.caxis.value);
            // A second gamepad resting at its centre must not take the stick from the one in use.
            if (v == 0 && stickOwner_ != e.caxis.which) break;
            stickOwner_ = v != 0 ? e.caxis.which : -1;
            Input::Feed::analogHorizontal(v);
            tilt_.setStick(v);
        }
        break;
    case SDL_CONTROLLERDEVICEREMOVED:
        releaseAll(e.cdevice.which);
        if (stickOwner_ == e.cdevice.which) {
            stickOwner_ = -1;
            Input::Feed::analogHorizontal(0);
            tilt_.setStick(0);
        }
        break;

    case SDL_SENSORUPDATE:
        if (e.sensor.which == sensor_)
            Input::Feed::acceleration(accelerationFromSensor(e.sensor.data, orientation_));
        break;
    default:
        break;
    }
    return Command::None;
}

void SdlInput::endEvents(float dt) {
    if (!hasAccelerometer()) tilt_.feed(dt);
}

} // namespace rr
