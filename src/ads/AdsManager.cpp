#include "ads/AdsManager.h"

#include "platform/core/scene.h"

using namespace rr;

void AdsManager::describe(Describe<AdsManager>& d) {
    d.singleton("Instance", &AdsManager::_instance);
    d.op("ShowLoadingInterstitial", &AdsManager::ShowLoadingInterstitial);
    d.op("HideBanner", &AdsManager::HideBanner);
    d.op("ShowInterstitial", &AdsManager::ShowInterstitial);
    d.op("ShowBanner", &AdsManager::ShowBanner);
    d.op("RequestLoadingInterstitial", &AdsManager::RequestLoadingInterstitial);
}
RR_REGISTER_COMPONENT(AdsManager)

void AdsManager::awake() {
    if (AdsManager* existing = _instance.get(); existing && existing != this) {
        scene().destroy(&entity());
        return;
    }
    _instance.set(this);
    scene().keepAcrossLoads(&entity());
}

void AdsManager::ShowLoadingInterstitial() {
    // No interstitial is ever loaded yet, so none is ready to show.
}

// No banner is shown until an ad source exists: nothing to hide or show yet.
void AdsManager::HideBanner() {}

void AdsManager::ShowInterstitial() {
    // As with the loading interstitial: none is ever ready until an ad source exists.
}

void AdsManager::ShowBanner() {}

void AdsManager::RequestLoadingInterstitial() {}
