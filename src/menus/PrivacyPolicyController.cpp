/*
 * Lets the player past on one stored flag, PolicyAgreed. A value of 1 at start skips the gate;
 * otherwise it waits for a button. Both ways on go through loadNext and hide the gate's entity.
 */
#include "menus/PrivacyPolicyController.h"

#include "platform/app/application.h"
#include "platform/core/log.h"
#include "platform/core/scene.h"
#include "platform/scene/scene_manager.h"
#include "progress/StoredKeys.h"

using namespace rr;

void PrivacyPolicyController::describe(Describe<PrivacyPolicyController>& d) {
    d.staticField("PrivacyPolicyLink", &PrivacyPolicyLink);
    d.op("OnClickContinueButton", &PrivacyPolicyController::OnClickContinueButton);
    d.op("OnClickPrivayButton", &PrivacyPolicyController::OnClickPrivayButton);
    d.op("OnClickQuitButton", &PrivacyPolicyController::OnClickQuitButton);
}
RR_REGISTER_COMPONENT(PrivacyPolicyController)

void PrivacyPolicyController::start() {
    if (StoredKeys::PolicyAgreed.get() != 1) return;
    entity().setActive(false);
    loadNext();
}

void PrivacyPolicyController::loadNext() {
    // Counted from this scene's own place in the build, so the scene to open must come directly
    // after it: from index 0 it loads 1.
    SceneManager::loadScene(scene().buildIndex + 1);
}

void PrivacyPolicyController::OnClickContinueButton() {
    // The load is carried out at the end of the frame, so the consent is stored before the next
    // scene replaces the gate.
    loadNext();
    // A failed save is only logged; the player still goes on.
    if (!StoredKeys::PolicyAgreed.set(1))
        logLine("The privacy consent could not be saved; the gate will ask again at the next start");
    entity().setActive(false);
}

void PrivacyPolicyController::OnClickPrivayButton() {
    Application::openUrl(PrivacyPolicyLink);
}

void PrivacyPolicyController::OnClickQuitButton() {
    Application::quit();
}
