#pragma once
// A built-in driver for demo, soak and benchmark runs (--autopilot). It plays through the same
// input a player gives: the tilt (or the arrow keys in button mode) and the HUD's buttons by name.
// It keeps to a lane limit to pass the centre-line cars, fires on the flank where zombies cling or
// come, boosts now and then, and starts the next run from the scorecard. Every choice it makes is
// drawn from the game's seeded random source, so a seed gives the same run.
#include <string>

#include "platform/scene/describe.h"

class Autopilot : public rr::ComponentOf<Autopilot> {
    RR_COMPONENT(Autopilot)
  public:
    // Drive even without --autopilot (tests).
    bool always = false;
    // How far ahead an enemy car makes it pick a lane limit, in units.
    float lookAhead = 45;
    // How near a coming zombie must be to be fired at, in units along the road.
    float fireRange = 9;
    float fireInterval = 0.18f;
    float boostChancePerSecond = 0.04f;
    // Chance per second of changing sides when no car is near.
    float laneChangeChancePerSecond = 0.08f;
    // Seconds on the scorecard before it plays again.
    float replayDelay = 3;

    void update() override;

  private:
    bool driving() const;
    void steer(float dt);
    void shoot(float dt);
    void boost(float dt);
    bool chance(float perSecond, float dt) const;

    float side_ = -1;
    float tilt_ = 0;
    float fireClock_ = 0;
    int fireTurn_ = 0;
    float endClock_ = 0;
    std::string steeringLeft_, steeringRight_; // the steering keys it holds
};
