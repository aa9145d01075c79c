/*
 * Turns key, button or tilt input into HorizontalAxis once per frame and copies it to the
 * vehicle's moveHorizontal. Presses and releases, from the keys or through the OnpointerDown
 * notifications, only set TargetHorizontal to -1, 0 or 1; update then eases the axis towards that
 * target in button mode, or works it out from the accelerometer in tilt mode. The mode is read
 * from the stored settings on enabling, while sensitivity, level and dead zone are read as they
 * are used.
 */
#include "gameplay/InputController.h"

#include <algorithm>
#include <cmath>

#include "gameplay/OnpointerDown.h"
#include "gameplay/playerCarControl.h"
#include "platform/core/time.h"
#include "platform/input/input.h"
#include "progress/StoredKeys.h"

using namespace rr;

void InputController::describe(Describe<InputController>& d) {
    d.field("HorizontalAxis", &InputController::HorizontalAxis);
    d.singleton("Static", &InputController::Static);
    d.field("Accelaration_Mode", &InputController::Accelaration_Mode);
    d.field("Button_mode", &InputController::Button_mode);
    d.field("AxisSpeed", &InputController::AxisSpeed);
    d.field("TargetHorizontal", &InputController::TargetHorizontal);
    d.field("isButtonMode", &InputController::isButtonMode);
    d.op("SetHorizontalAxisToMinuesOne", &InputController::SetHorizontalAxisToMinuesOne);
    d.op("SetHorizontalAxisToOne", &InputController::SetHorizontalAxisToOne);
    d.op("SetHorizontalAxisToZero", &InputController::SetHorizontalAxisToZero);
}
RR_REGISTER_COMPONENT(InputController)

void InputController::onEnable() {
    // A stored value that is neither of the two leaves both panels and isButtonMode as they were.
    int32_t control = StoredKeys::control.get();
    if (control == StoredKeys::kControlTilt) {
        if (Entity* e = Accelaration_Mode.get()) e->setActive(true);
        if (Entity* e = Button_mode.get()) e->setActive(false);
        isButtonMode = false;
    } else if (control == StoredKeys::kControlButtons) {
        if (Entity* e = Accelaration_Mode.get()) e->setActive(false);
        if (Entity* e = Button_mode.get()) e->setActive(true);
        isButtonMode = true;
    }
    // The handlers hold a Ref rather than a bare this, and look it up at each call, so a
    // notification that finds the component gone does nothing.
    Ref<InputController> self(this);
    OnpointerDown::buttonDown.subscribe(id(), [self](const std::string* s) {
        if (InputController* c = self.get()) c->onButtonDown(s);
    });
    OnpointerDown::buttonUp.subscribe(id(), [self](const std::string* s) {
        if (InputController* c = self.get()) c->onButtonUp(s);
    });
}

// Subscriptions are keyed by id(), so this must use the same key as onEnable.
void InputController::onDisable() {
    OnpointerDown::buttonDown.unsubscribe(id());
    OnpointerDown::buttonUp.unsubscribe(id());
}

void InputController::start() {
    Static.set(this);
}

void InputController::onButtonDown(const std::string* sender) {
    if (!sender) return;
    // The names are matched exactly, including the differing case of "left" and "Right"; renaming
    // a button entity stops it steering.
    if (*sender == "Button_left")
        TargetHorizontal = -1;
    else if (*sender == "Button_Right")
        TargetHorizontal = 1;
}

void InputController::onButtonUp(const std::string* sender) {
    if (!sender) return;
    if (*sender == "Button_left" || *sender == "Button_Right") TargetHorizontal = 0;
}

void InputController::SetHorizontalAxisToMinuesOne() {
    TargetHorizontal = -1;
}
void InputController::SetHorizontalAxisToOne() {
    TargetHorizontal = 1;
}
void InputController::SetHorizontalAxisToZero() {
    TargetHorizontal = 0;
}

void InputController::Inputkeys() {
    // The order settles presses that share a frame: a key pressed and released at once ends at 0,
    // and with both keys pressed the right one, tested last, wins.
    if (Actions::getDown(Actions::kSteerLeft)) TargetHorizontal = -1, keysSteering = true;
    if (Actions::getUp(Actions::kSteerLeft)) TargetHorizontal = 0;
    if (Actions::getDown(Actions::kSteerRight)) TargetHorizontal = 1, keysSteering = true;
    if (Actions::getUp(Actions::kSteerRight)) TargetHorizontal = 0;
    // A release can go unseen (the keys panel takes the keyboard while it is open): once no
    // steering key is held, what the keys asked for ends.
    if (keysSteering && !Actions::get(Actions::kSteerLeft) && !Actions::get(Actions::kSteerRight)) {
        // Clearing the flag makes this reset happen once, so later frames with no key held leave a
        // target set by the on-screen buttons alone.
        keysSteering = false;
        TargetHorizontal = 0;
    }
}

float InputController::tiltSteering(float rawX, float level, float deadZone, float sensitivity) {
    float x = rawX - level;
    // The cap of 0.9 keeps the divisor below at 0.1 or more.
    float dz = deadZone > 0 ? std::min(deadZone, 0.9f) : 0.0f;
    // Written as a negated "greater than" so that a NaN tilt also gives 0.
    if (!(std::fabs(x) > dz)) return 0.0f;
    float past = (std::fabs(x) - dz) / (1.0f - dz);
    return std::copysign(past, x) * sensitivity;
}

void InputController::update() {
    // Keys are read in tilt mode too, but there the target does not reach the axis.
    Inputkeys();
    // Read every frame: a change in the settings (from the pause) steers from the next frame on.
    const float sensitivity = StoredKeys::SteeringSensitivity.get();
    // With AxisSpeed 3, sensitivity 1 and a frame of 0.02 s the step is 0.06 of the remaining gap:
    // from 0 towards 1 the axis goes to 0.06, then 0.1164. Tilt is applied directly, without
    // easing.
    if (isButtonMode) {
        // The buttons steer between -1 and 1; a keener setting reaches the target sooner.
        HorizontalAxis = lerp(HorizontalAxis, TargetHorizontal, AxisSpeed * sensitivity * Time::deltaTime());
    } else {
        HorizontalAxis = tiltSteering(Input::acceleration().x, StoredKeys::TiltLevel.get(),
                                      StoredKeys::TiltDeadZone.get(), sensitivity);
    }
    if (playerCarControl* car = playerCarControl::Static.need("InputController.update"))
        car->moveHorizontal = HorizontalAxis;
}
