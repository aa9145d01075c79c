#pragma once
// The headless backend: no window and no sound device; input comes from the input script, frames
// are a fixed time apart, and nothing is drawn (a screenshot asked for fails with one log line from
// whoever asked). Assets and fonts come from the data it is given. Registered as the backend
// "headless" (--headless).
#include "platform/app/backend.h"
#include "platform/input/tilt_emulation.h"

namespace rr {

class HeadlessBackend : public DataBackend {
  public:
    explicit HeadlessBackend(AssetSource& data) : DataBackend(data) {}

    void pollInput(float dt, const std::function<void()>& moreInput) override;
    void present() override {}
    void drawableSize(int& width, int& height) const override { width = height = 0; }
    bool realTime() const override { return false; }

  private:
    // No accelerometer here: the script's steering keys tilt a virtual phone, as in the window.
    TiltEmulation phone_;
};

} // namespace rr
