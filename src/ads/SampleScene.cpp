/*
 * Turns the panel's button presses into requests to the ads manager and counts the rewarded videos
 * that complete. While enabled, the component holds a subscription to the manager's reward event
 * and a GUI callback; disabling takes both back. Each handler looks the manager up anew and drops
 * the press when there is none.
 */
#include "ads/SampleScene.h"

#include "ads/AdsManager.h"
#include "platform/ui/immediate_gui.h"
#include "platform/ui/text.h"

using namespace rr;

void SampleScene::describe(Describe<SampleScene>& d) {
    d.field("rewardText", &SampleScene::rewardText);
    d.field("countReward", &SampleScene::countReward);
    d.op("ShowBanner", &SampleScene::ShowBanner);
    d.op("ShowInterstitial", &SampleScene::ShowInterstitial);
    d.op("ShowRewarded", &SampleScene::ShowRewarded);
    d.op("RequstLoadingInt", &SampleScene::RequstLoadingInt);
    d.op("ShowLoadingInt", &SampleScene::ShowLoadingInt);
}
RR_REGISTER_COMPONENT(SampleScene)

void SampleScene::onEnable() {
    // The handler captures this, so the subscription has to end, under the same id, in onDisable.
    AdsManager::OnRewardedVideoCompleted.subscribe(id(), [this] { RewardComplete(); });
    ImmediateGui::add(Ref<Component>(this), [] {
        if (AdsManager* ads = AdsManager::Instance()) ads->ShowSplashAd();
    });
}

void SampleScene::onDisable() {
    AdsManager::OnRewardedVideoCompleted.unsubscribe(id());
    ImmediateGui::remove(this);
}

// The count grows even with no text assigned. From the default of 1, the first reward displays 2.
void SampleScene::RewardComplete() {
    ++countReward;
    if (Text* t = rewardText.get()) t->text = std::to_string(countReward);
}

void SampleScene::ShowBanner() {
    if (AdsManager* ads = AdsManager::need("SampleScene.ShowBanner")) ads->ShowBanner();
}

void SampleScene::ShowInterstitial() {
    if (AdsManager* ads = AdsManager::need("SampleScene.ShowInterstitial")) ads->ShowInterstitial();
}

void SampleScene::ShowRewarded() {
    if (AdsManager* ads = AdsManager::need("SampleScene.ShowRewarded")) ads->ShowRewarded();
}

void SampleScene::RequstLoadingInt() {
    if (AdsManager* ads = AdsManager::need("SampleScene.RequstLoadingInt")) ads->RequestLoadingInterstitial();
}

void SampleScene::ShowLoadingInt() {
    if (AdsManager* ads = AdsManager::need("SampleScene.ShowLoadingInt")) ads->ShowLoadingInterstitial();
}
