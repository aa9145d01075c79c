/*
 * Hands over from one button to the next after kShowSeconds, or sooner if Buttonenabled is called
 * directly. That early call cancels the pending timer, and either button may be unset, in which
 * case its half is skipped.
 */
#include "hud/TutorialButtonSequencer.h"

using namespace rr;

void TutorialButtonSequencer::describe(Describe<TutorialButtonSequencer>& d) {
    d.field("PresentButton", &TutorialButtonSequencer::PresentButton);
    d.field("NextShownButton", &TutorialButtonSequencer::NextShownButton);
    d.op("Buttonenabled", &TutorialButtonSequencer::Buttonenabled);
}
RR_REGISTER_COMPONENT(TutorialButtonSequencer)

void TutorialButtonSequencer::start() {
    invoke("Buttonenabled", kShowSeconds);
}

void TutorialButtonSequencer::Buttonenabled() {
    // A press and the timer must never both advance the chain.
    cancelInvoke("Buttonenabled");
    if (Entity* next = NextShownButton.get()) next->setActive(true);
    if (Entity* present = PresentButton.get()) present->setActive(false);
}
