/*
 * Chooses the level and starts loading it, all in start, with the interstitial requested before
 * the load.
 */
#include "menus/LoadingScen.h"

#include "ads/AdsManager.h"
#include "menus/levelSelection.h"
#include "platform/core/log.h"
#include "platform/scene/scene_manager.h"

using namespace rr;

void LoadingScen::describe(Describe<LoadingScen>&) {}
RR_REGISTER_COMPONENT(LoadingScen)

void LoadingScen::start() {
    if (AdsManager* ads = AdsManager::Instance()) ads->RequestLoadingInterstitial();
    const std::string& level = levelSelection::levelName;
    if (!level.empty() && SceneManager::inBuild(level)) {
        SceneManager::loadScene(level);
        return;
    }
    // Only a name that was set but is absent from the build is logged; an empty one goes to the
    // first level silently.
    if (!level.empty()) logLine("Level " + level + " is not in this build; playing " + kFirstLevel);
    SceneManager::loadScene(kFirstLevel);
}
