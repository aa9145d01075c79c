#pragma once
// Slides an element in: when it starts it is pushed away from its place (along its own axes),
// waits out its delay, then eases back along a designer curve. Four seconds after the motion began
// the component removes itself (its entity stays where the motion left it), so the curve's value at
// 4 s of parameter time decides whether the element has fully arrived. Widgets slide on the canvas.
#include "platform/scene/curve.h"
#include "platform/scene/describe.h"

class curveMove : public rr::ComponentOf<curveMove> {
    RR_COMPONENT(curveMove)
  public:
    static constexpr float kRemoveAfter = 4.0f;

    // The share of the remaining way covered in a frame, over the parameter: 0 stays, 1 arrives.
    rr::Curve curve;
    float speed = 1; // parameter units per second
    float move_delay_time = 0;
    bool QuickSlideOnEnable = true;
    rr::Vec3 quickSlideDistance{-200, 0, 0};

    void validate(std::vector<std::string>& problems) const override;
    void start() override;
    void update() override;
    // The delay is over: the motion starts, and the component's removal is set for 4 s later.
    void Delay();

  private:
    rr::Vec3 targetToReach;
    float incrementStep = 0;
    rr::EntityRef thisTransform;
    bool isDelay = false;
};
