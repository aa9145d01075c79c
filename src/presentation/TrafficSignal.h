#pragma once
// A traffic light's lamps going round green, amber, red on the scene's clock. The lamps of a colour
// are a child entity named for it ("Green", "Amber", "Red"), shown only while its colour is up; the
// lights of one junction share an offset, so they change together.
#include "platform/scene/describe.h"

class TrafficSignal : public rr::ComponentOf<TrafficSignal> {
    RR_COMPONENT(TrafficSignal)
  public:
    float greenTime = 7, amberTime = 2, redTime = 6; // seconds each colour stays up
    float offset = 0;                                // seconds into the cycle at the scene's start

    enum class Colour { Green, Amber, Red };
    // The colour up `t` seconds into the scene.
    Colour colourAt(double t) const;

    void validate(std::vector<std::string>& problems) const override;
    void start() override;
    void update() override;

  private:
    void show(Colour c);
    rr::EntityRef lamps_[3]; // green, amber, red
    int shown_ = -1;
};
