#pragma once
// One button of a chain of tutorial buttons: 2.5 s after it is shown, or when it is pressed, the
// next button of the chain takes its place.
#include "platform/scene/describe.h"

class TutorialButtonSequencer : public rr::ComponentOf<TutorialButtonSequencer> {
    RR_COMPONENT(TutorialButtonSequencer)
  public:
    static constexpr float kShowSeconds = 2.5f;

    rr::EntityRef PresentButton;
    rr::EntityRef NextShownButton;

    void start() override;
    void Buttonenabled();
};
