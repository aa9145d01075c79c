#pragma once
// Slides an interface element (the best-distance banner) in from the side, holds it for 3 s,
// slides it out to the right and removes it. The slide is curveMove's (presentation/CurveSlide.h).
#include "platform/scene/curve.h"
#include "platform/scene/describe.h"

class BestDistanceUIMover : public rr::ComponentOf<BestDistanceUIMover> {
    RR_COMPONENT(BestDistanceUIMover)
  public:
    static constexpr float kArrivedDistance = 0.1f;
    static constexpr float kHoldSeconds = 3.0f;
    static constexpr float kSlideOutDistance = 800.0f;
    static constexpr float kRemoveAfter = 5.0f;

    // Maps the running step to the share of the remaining way covered in a frame.
    rr::Curve curve;
    float speed = 1;
    float move_delay_time = 0;
    bool QuickSlideOnEnable = true;
    rr::Vec3 quickSlideDistance{-200, 0, 0};

    void start() override;
    void update() override;
    void Delay();
    void lateHide();

  private:
    rr::Vec3 targetToReach;
    float incrementStep = 0;
    rr::EntityRef thisTransform;
    bool isDelay = false;
    bool doOnce = true;
};
