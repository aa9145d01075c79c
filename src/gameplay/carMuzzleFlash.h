#pragma once
// Lights a gun's muzzle flash when it fires and, after a short wait, puts out all four. A flash
// whose entity also carries a Light (the night's: it lights the flank and the road) has that light
// on exactly as long as the flash.
#include "platform/core/singleton.h"
#include "platform/render/particle_emitter.h"
#include "platform/scene/describe.h"

class carMuzzleFlash : public rr::ComponentOf<carMuzzleFlash> {
    RR_COMPONENT(carMuzzleFlash)
  public:
    rr::Ref<rr::ParticleEmitter> frontLeft;
    rr::Ref<rr::ParticleEmitter> FrontRight;
    rr::Ref<rr::ParticleEmitter> backLeft;
    rr::Ref<rr::ParticleEmitter> backRight;
    static inline rr::Singleton<carMuzzleFlash> Static{"carMuzzleFlash.Static"};
    // Seconds a flash stays on.
    float timeToWait = 0;

    void start() override;
    void flashPositionfrontLeft();
    void flashPositionFrontRight();
    void flashPositionbackLeft();
    void flashPositionbackRight();
    // Waits timeToWait seconds of game time, then puts out every flash, not only its own.
    rr::TimedSequence stopFlash();

  private:
    void flash(const rr::Ref<rr::ParticleEmitter>& emitter);
};
