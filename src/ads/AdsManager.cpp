#include "ads/AdsManager.h"

#include "platform/app/application.h"
#include "platform/core/scene.h"

using namespace rr;

void AdsManager::describe(Describe<AdsManager>& d) {
    d.singleton("Instance", &AdsManager::_instance);
    d.field("moreFun", &AdsManager::moreFun);
    d.op("ShowLoadingInterstitial", &AdsManager::ShowLoadingInterstitial);
    d.op("HideBanner", &AdsManager::HideBanner);
    d.op("ShowInterstitial", &AdsManager::ShowInterstitial);
    d.op("ShowBanner", &AdsManager::ShowBanner);
    d.op("RequestLoadingInterstitial", &AdsManager::RequestLoadingInterstitial);
    d.op("ShowRewarded", &AdsManager::ShowRewarded);
    d.op("RateUs", &AdsManager::RateUs);
    d.op("ShowSplashAd", &AdsManager::ShowSplashAd);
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

// No rewarded ad is ever loaded until an ad source exists, so none is ready and none pays out.
void AdsManager::ShowRewarded() {}

bool AdsManager::isRewardedAvailable() const {
    return false;
}

void AdsManager::RateUs() {
    Application::openUrl("https://play.google.com/store/apps/details?id=" + Application::packageIdentifier());
}

// No splash SDK is wired in yet, so there is never a splash to show.
void AdsManager::ShowSplashAd() {}
