#pragma once
// Makes the HUD's nitrous button read as spent once the run has no boosts left: its face turns
// grey and pale and its labels fade. It stays a button (a press with none left does nothing).
#include <vector>

#include "platform/scene/describe.h"
#include "platform/ui/text.h"

class NitrousButtonLook : public rr::ComponentOf<NitrousButtonLook> {
    RR_COMPONENT(NitrousButtonLook)
  public:
    rr::Vec3 spentColor{0.32f, 0.34f, 0.38f};
    float spentAlpha = 0.45f;
    std::vector<rr::Ref<rr::Text>> labels;

    void start() override;
    void lateUpdate() override;
    bool spent() const { return spent_; }

  private:
    rr::Vec3 normalColor_;
    float normalAlpha_ = 1;
    std::vector<float> labelAlpha_;
    bool spent_ = false;
};
