#include "menus/LoadingScen.h"

#include "menus/levelSelection.h"
#include "platform/core/log.h"
#include "platform/scene/scene_manager.h"

using namespace rr;

void LoadingScen::describe(Describe<LoadingScen>&) {}
RR_REGISTER_COMPONENT(LoadingScen)

void LoadingScen::start() {
    // No loading-screen interstitial is asked for: the load is over in about a second, long before
    // an ad could arrive, so the request only ever held a full-screen ad back for the run after,
    // where it would stand between the player and the road they had just chosen.
    const std::string& level = levelSelection::levelName;
    if (!level.empty() && SceneManager::inBuild(level)) {
        SceneManager::loadScene(level);
        return;
    }
    if (!level.empty()) logLine("Level " + level + " is not in this build; playing " + kFirstLevel);
    SceneManager::loadScene(kFirstLevel);
}
