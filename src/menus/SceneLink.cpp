/*
 * Sends the player to sceneName from a button, the back key or the entity being enabled. Load
 * plays a click and then loads, while the route through onEnable loads without a sound.
 */
#include "menus/SceneLink.h"

#include "platform/core/entity.h"
#include "platform/input/input.h"
#include "platform/scene/scene_manager.h"
#include "presentation/SoundController.h"

using namespace rr;

void SceneLink::describe(Describe<SceneLink>& d) {
    d.field("sceneName", &SceneLink::sceneName);
    d.field("loadOnEnable", &SceneLink::loadOnEnable);
    d.field("onBackKey", &SceneLink::onBackKey);
    d.field("closeFirst", &SceneLink::closeFirst);
    d.op("Load", &SceneLink::Load);
}
RR_REGISTER_COMPONENT(SceneLink)

void SceneLink::validate(std::vector<std::string>& problems) const {
    if (sceneName.empty()) problems.push_back("sceneName needs the scene to go to");
}

void SceneLink::onEnable() {
    if (loadOnEnable) SceneManager::loadScene(sceneName);
}

void SceneLink::update() {
    if (!onBackKey || !Input::getKeyDown("Escape")) return;
    // One press closes one panel, the first in list order that is active. With two showing, it
    // takes a third press to leave the scene.
    for (const EntityRef& panel : closeFirst)
        if (Entity* p = panel.get(); p && p->activeSelf()) {
            p->setActive(false);
            SoundController::Click("SceneLink");
            return;
        }
    Load();
}

void SceneLink::Load() {
    SoundController::Click("SceneLink");
    SceneManager::loadScene(sceneName);
}
