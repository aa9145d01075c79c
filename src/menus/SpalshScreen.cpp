#include "menus/SpalshScreen.h"

#include "platform/app/application.h"
#include "platform/input/input.h"
#include "platform/scene/scene_manager.h"

using namespace rr;

void SpalshScreen::describe(Describe<SpalshScreen>& d) {
    d.field("logo", &SpalshScreen::logo);
    d.op("loadMenuLevel", &SpalshScreen::loadMenuLevel);
}
RR_REGISTER_COMPONENT(SpalshScreen)

void SpalshScreen::start() {
    invoke("loadMenuLevel", kMenuDelay);
    Application::keepScreenAwake();
}

void SpalshScreen::update() {
    // A finger on a phone is the primary pointer as much as the mouse's first button is.
    if (Input::getMouseButton(0) || !Input::pointers().empty()) loadMenuLevel();
    if (Input::getKey("Escape")) Application::quit();
}

void SpalshScreen::loadMenuLevel() {
    SceneManager::loadSceneAsync("Mainmenu");
}
