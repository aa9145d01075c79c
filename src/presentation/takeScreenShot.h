#pragma once
// A developer's tool (only with --dev): G, H, J, K or L saves a screenshot 1 to 5 times the
// screen's size into the "screenshots" folder of the data folder, named
// "ScreenShot-<width>X<height>-<number>.png" by the stored counter "number".
#include <string>

#include "platform/scene/describe.h"

class takeScreenShot : public rr::ComponentOf<takeScreenShot> {
    RR_COMPONENT(takeScreenShot)
  public:
    // The screen size of the last screenshot: width, "X", height.
    std::string resolution;

    void update() override;
    void screenShot(int factor);

    // Where the files go.
    static std::string folder();
};
