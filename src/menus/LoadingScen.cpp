#include "menus/LoadingScen.h"

#include "ads/AdsManager.h"
#include "platform/scene/scene_manager.h"

using namespace rr;

void LoadingScen::describe(Describe<LoadingScen>&) {}
RR_REGISTER_COMPONENT(LoadingScen)

void LoadingScen::start() {
    if (AdsManager* ads = AdsManager::Instance()) ads->RequestLoadingInterstitial();
    SceneManager::loadScene("GamePlay");
}
