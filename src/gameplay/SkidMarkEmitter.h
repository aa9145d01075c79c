#pragma once
// Lays skid marks under the wheels of a wheel-physics vehicle: while a grounded wheel slides more
// than `threshold`, a clone of `skidMark` (a TrailRenderer with a SkidTrail) rides below the
// vehicle at the wheel's contact point; when the wheel grips again or leaves the ground the mark
// is detached where it lies, so its SkidTrail lets it persist and fade. The tyres squeal on
// `squeal` (a looping source, if given) as loud as the hardest-sliding wheel slides.
#include <vector>

#include "platform/audio/audio_source.h"
#include "platform/physics/wheel_collider.h"
#include "platform/scene/describe.h"

class SkidMarkEmitter : public rr::ComponentOf<SkidMarkEmitter> {
    RR_COMPONENT(SkidMarkEmitter)
  public:
    std::vector<rr::Ref<rr::WheelCollider>> wheels;
    rr::EntityRef skidMark; // template
    float threshold = 0.2f; // 0..1, the wheel's skid from which it marks the ground
    rr::Ref<rr::AudioSource> squeal;
    float squealVolume = 0.8f; // the squeal's volume at a full slide

    void validate(std::vector<std::string>& problems) const override;
    void update() override;
    void onDisable() override;

  private:
    void detach(size_t wheel);
    void setSqueal(float slide);
    // The mark each wheel is laying now, if any.
    rr::Fresh<std::vector<rr::EntityRef>> laying_;
};
