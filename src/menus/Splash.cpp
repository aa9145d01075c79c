/*
 * Starts a sequence that waits kDelay seconds and then loads the scene; no input shortens the
 * wait.
 */
#include "menus/Splash.h"

#include "platform/scene/scene_manager.h"

using namespace rr;

void Splash::describe(Describe<Splash>&) {}
RR_REGISTER_COMPONENT(Splash)

void Splash::start() {
    startSequence(loadTestScene());
}

TimedSequence Splash::loadTestScene() {
    co_await WaitSeconds{kDelay};
    SceneManager::loadScene("SampleScene");
}
