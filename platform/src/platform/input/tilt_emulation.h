#pragma once
// The virtual phone of a machine without an accelerometer: the steering keys, a gamepad's stick or
// the mouse tilt it, and the tilt is fed as the device's acceleration. Every backend without a
// sensor has one (the window's input, the headless backend's script).

namespace rr {

// The tilt of a virtual phone, for machines without an accelerometer: -1 (left) .. 1 (right).
class TiltEmulation {
  public:
    // Ramp speed of the keys, in units per second, towards their side and back to 0.
    static constexpr float kRate = 3.0f;

    // The keys' direction: -1, 0 or 1.
    void setKeys(int direction) { keys_ = direction; }
    // A stick's value, dead zone applied; it sets the tilt at once.
    void setStick(float x);
    // Mouse tilt: the mouse's x across the window, 0..1.
    void setMouseFraction(float f);
    void setMouseTilt(bool on) { mouseTilt_ = on; }
    bool mouseTilt() const { return mouseTilt_; }

    // Advances the keys' ramp by dt seconds; returns the tilt.
    float advance(float dt);
    float value() const { return value_; }

    // The direction of the steering keys the game holds now (the steering actions' keys, and A or
    // D while no action has them), whoever pressed them: the keyboard, a gamepad or an input script.
    static int heldKeys();
    // Once a frame, after the frame's input: takes the held keys, advances, and feeds the tilt as
    // the device's acceleration. A phone resting at 0 is not fed again, so a script's tilt stands
    // until the player tilts.
    void feed(float dt);

  private:
    int keys_ = 0;
    float stick_ = 0;
    float mouse_ = 0.5f;
    bool mouseTilt_ = false;
    float value_ = 0;
    float lastFed_ = 0;
};

} // namespace rr
