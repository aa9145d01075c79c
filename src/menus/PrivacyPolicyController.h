#pragma once
// The privacy gate, the first scene of the app: shown until the player accepts the privacy policy,
// skipped (the next scene loads at once) on every start after that.
#include <string>

#include "platform/scene/describe.h"

class PrivacyPolicyController : public rr::ComponentOf<PrivacyPolicyController> {
    RR_COMPONENT(PrivacyPolicyController)
  public:
    static inline const std::string PrivacyPolicyLink = "https://support.roadrotgames.com/Privacy.html";

    void start() override;
    // Goes on to the next scene of the build and stores the consent.
    void OnClickContinueButton();
    void OnClickPrivayButton();
    // Ends the app; the consent stays unstored, so the gate shows again at the next start.
    void OnClickQuitButton();

  private:
    void loadNext();
};
