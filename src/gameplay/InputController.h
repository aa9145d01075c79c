#pragma once
// Steering input: turns the active mode (tilting the device, or the two on-screen buttons and the
// steering keys, whatever keys the player bound them to) into one steering value per frame and hands it to
// the vehicle.
#include <string>

#include "platform/core/singleton.h"
#include "platform/scene/describe.h"

class InputController : public rr::ComponentOf<InputController> {
    RR_COMPONENT(InputController)
  public:
    float HorizontalAxis = 0;
    static inline rr::Singleton<InputController> Static{"InputController.Static"};
    rr::EntityRef Accelaration_Mode;
    rr::EntityRef Button_mode;
    float TargetHorizontal = 0;

    void onEnable() override;
    void onDisable() override;
    void start() override;
    void update() override;

    void onButtonDown(const std::string* sender);
    void onButtonUp(const std::string* sender);
    void SetHorizontalAxisToMinuesOne();
    void SetHorizontalAxisToOne();
    void SetHorizontalAxisToZero();
    void Inputkeys();

    bool isButtonModeActive() const { return isButtonMode; }

    // The steering value of a sideways tilt `rawX` as the player's settings read it: measured from
    // the pose calibrated as level, nothing inside the dead zone (and from 0 at its edge, so a
    // full tilt still steers fully), times the sensitivity.
    static float tiltSteering(float rawX, float level, float deadZone, float sensitivity);

  private:
    float AxisSpeed = 3;
    bool isButtonMode = true;
    bool keysSteering = false; // the target was set by a steering key that may still be held
};
