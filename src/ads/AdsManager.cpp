/*
 * Drives the mediation SDK's banner, interstitial and rewarded ads from a single surviving
 * component. Each constructed manager enters a list held by the engine; Instance searches that
 * list when no manager is registered, and awake settles which one stays and starts the SDK. From
 * then on the SDK's events keep the cycle going: a failed load is asked for again after a pause, a
 * closed or undisplayable ad leads to the next load. The Show methods only ask the SDK what is
 * ready at that moment.
 */
#include "ads/AdsManager.h"

#include <algorithm>

#include "platform/ads/house_ads.h"
#include "platform/ads/splash_ad.h"
#include "platform/app/application.h"
#include "platform/core/engine.h"
#include "platform/core/entity.h"
#include "platform/core/scene.h"
#include "progress/StoredKeys.h"

using namespace rr;

// LoadInterstitial and LoadRewardedAd also appear as strings in the invoke calls of the failure
// handlers, so renaming either operation means changing both places.
void AdsManager::describe(Describe<AdsManager>& d) {
    d.singleton("Instance", &AdsManager::_instance);
    d.staticState(&AdsManager::OnRewardedVideoCompleted);
    d.field("sdkKey", &AdsManager::sdkKey);
    d.field("moreFun", &AdsManager::moreFun);
    d.enumField("bannerPosition", &AdsManager::bannerPosition, AdMediationSdk::bannerPositionNames());
    d.field("bannerUnitId", &AdsManager::bannerUnitId);
    d.field("interstitialUnitId", &AdsManager::interstitialUnitId);
    d.field("rewardedUnitId", &AdsManager::rewardedUnitId);
    d.field("loadingInterstitialUnitId", &AdsManager::loadingInterstitialUnitId);
    d.field("splashAdAppId", &AdsManager::splashAdAppId);
    d.field("coloree", &AdsManager::coloree);
    d.op("ShowBanner", &AdsManager::ShowBanner);
    d.op("HideBanner", &AdsManager::HideBanner);
    d.op("ShowInterstitial", &AdsManager::ShowInterstitial);
    d.op("RequestLoadingInterstitial", &AdsManager::RequestLoadingInterstitial);
    d.op("ShowLoadingInterstitial", &AdsManager::ShowLoadingInterstitial);
    d.op("ShowRewarded", &AdsManager::ShowRewarded);
    d.op("LoadInterstitial", &AdsManager::LoadInterstitial);
    d.op("LoadRewardedAd", &AdsManager::LoadRewardedAd);
    d.op("ShowSplashAd", &AdsManager::ShowSplashAd);
    d.op("RateUs", &AdsManager::RateUs);
    d.op("MoreFun", &AdsManager::MoreFun);
}
RR_REGISTER_COMPONENT(AdsManager)

namespace {
AdMediationSdk& sdk() {
    return AdMediationSdk::current();
}
} // namespace

namespace {
// The run's live managers, made or not yet woken.
struct Managers {
    // Plain pointers that own nothing: both constructors add the object and the destructor takes
    // it out, so no entry outlives its manager.
    std::vector<AdsManager*> live;
};
} // namespace

std::vector<AdsManager*>& AdsManager::all() {
    return Engine::current().part<Managers>().live;
}

AdsManager::AdsManager() {
    all().push_back(this);
}

// Members are copied by hand, so a new field has to be added here or copies keep its default.
// subscribed_ is left out because a copy has no handlers at the SDK until its own Initialiaze
// runs.
AdsManager::AdsManager(const AdsManager& other) : ComponentOf<AdsManager>(other) {
    sdkKey = other.sdkKey;
    moreFun = other.moreFun;
    bannerPosition = other.bannerPosition;
    bannerUnitId = other.bannerUnitId;
    interstitialUnitId = other.interstitialUnitId;
    rewardedUnitId = other.rewardedUnitId;
    loadingInterstitialUnitId = other.loadingInterstitialUnitId;
    splashAdAppId = other.splashAdAppId;
    coloree = other.coloree;
    all().push_back(this);
}

AdsManager::~AdsManager() {
    // The SDK's handlers capture this as a plain pointer; left subscribed, they would call into a
    // destroyed object.
    unsubscribe();
    std::erase(all(), this);
}

AdsManager* AdsManager::Instance() {
    // A registered manager is returned without a search. Otherwise the list is walked in order of
    // construction, so the oldest manager outside a template wins.
    if (AdsManager* m = _instance.get()) return m;
    // The loaded scene's manager, even one not woken yet (its scene is still being built); one
    // inside a template is only a pattern for clones.
    for (AdsManager* m : all()) {
        if (m->entity().isTemplate()) continue;
        // Registering does not start the SDK; that waits for awake, which finds itself already
        // registered and carries on.
        _instance.set(m);
        m->scene().keepAcrossLoads(&m->entity());
        return m;
    }
    return nullptr;
}

AdsManager* AdsManager::need(std::string_view who) {
    if (AdsManager* m = Instance()) return m;
    // Reached only after the search has failed, so a manager that is merely not woken yet causes
    // no log line.
    return _instance.need(who);
}

void AdsManager::awake() {
    // The comparison with this matters: Instance may have registered this very manager before it
    // woke, and without the check it would destroy itself.
    if (AdsManager* existing = _instance.get(); existing && existing != this) {
        // The first manager stays the only one: this copy goes, and nothing of it starts.
        scene().destroy(&entity());
        // Returning before Initialiaze leaves subscribed_ false, so this copy's destructor does
        // not touch the SDK.
        return;
    }
    _instance.set(this);
    scene().keepAcrossLoads(&entity());
    Initialiaze();
}

// Runs once for the surviving manager. The key is set before the SDK is initialised, and each kind
// of ad gets its handlers before its first load, so that even an early failure reaches the retry.
void AdsManager::Initialiaze() {
    AdMediationSdk& s = sdk();
    s.setSdkKey(sdkKey);
    s.initializeSdk();
    // The same id is the key for every subscription, and unsubscribe uses it to remove them.
    const ObjectId key = id();
    subscribed_.value = true;
    s.interstitialLoaded.subscribe(key, [this](const std::string& u) { OnInterstitialLoadedEvent(u); });
    s.interstitialLoadFailed.subscribe(
        key, [this](const std::string& u, int e) { OnInterstitialFailedEvent(u, e); });
    s.interstitialFailedToDisplay.subscribe(
        key, [this](const std::string& u, int e) { InterstitialFailedToDisplayEvent(u, e); });
    s.interstitialHidden.subscribe(key, [this](const std::string& u) { OnInterstitialDismissedEvent(u); });
    LoadInterstitial();
    s.rewardedAdLoaded.subscribe(key, [this](const std::string& u) { OnRewardedAdLoadedEvent(u); });
    s.rewardedAdLoadFailed.subscribe(key,
                                     [this](const std::string& u, int e) { OnRewardedAdFailedEvent(u, e); });
    s.rewardedAdFailedToDisplay.subscribe(
        key, [this](const std::string& u, int e) { OnRewardedAdFailedToDisplayEvent(u, e); });
    s.rewardedAdDisplayed.subscribe(key, [this](const std::string& u) { OnRewardedAdDisplayedEvent(u); });
    s.rewardedAdClicked.subscribe(key, [this](const std::string& u) { OnRewardedAdClickedEvent(u); });
    s.rewardedAdHidden.subscribe(key, [this](const std::string& u) { OnRewardedAdDismissedEvent(u); });
    s.rewardedAdReceivedReward.subscribe(key, [this](const std::string& u, const AdMediationSdk::Reward& r) {
        OnRewardedAdReceivedRewardEvent(u, r);
    });
    LoadRewardedAd();
    s.createBanner(bannerUnitId, bannerPosition);
    s.setBannerBackgroundColor(bannerUnitId, coloree);
    // The splash-ad SDK asks the live manager for its app id when it sets itself up.
    SplashAdSdk::setAppIdSource([]() -> std::optional<std::string> {
        // Looks the manager up at the time of the call and captures nothing, so the function stays
        // valid after this object is gone; with no manager it gives no id.
        if (AdsManager* m = Instance()) return m->splashAdAppId;
        return std::nullopt;
    });
    // The house ads never offer what the player has (item 0 is everyone's) or what the showrooms
    // do not sell.
    HouseAdsSdk::setItemsForSale(
        [](int item) { return StoredKeys::selectable(item) && !StoredKeys::owns(item); });
}

// Mirrors the subscriptions made in Initialiaze: an event added there needs its line here too. The
// flag makes a second call, or a call on a manager that never started, do nothing.
void AdsManager::unsubscribe() {
    if (!subscribed_.value) return;
    subscribed_.value = false;
    AdMediationSdk& s = sdk();
    const ObjectId key = id();
    s.interstitialLoaded.unsubscribe(key);
    s.interstitialLoadFailed.unsubscribe(key);
    s.interstitialFailedToDisplay.unsubscribe(key);
    s.interstitialHidden.unsubscribe(key);
    s.rewardedAdLoaded.unsubscribe(key);
    s.rewardedAdLoadFailed.unsubscribe(key);
    s.rewardedAdFailedToDisplay.unsubscribe(key);
    s.rewardedAdDisplayed.unsubscribe(key);
    s.rewardedAdClicked.unsubscribe(key);
    s.rewardedAdHidden.unsubscribe(key);
    s.rewardedAdReceivedReward.unsubscribe(key);
}

void AdsManager::ShowBanner() {
    sdk().showBanner(bannerUnitId);
}

void AdsManager::HideBanner() {
    sdk().hideBanner(bannerUnitId);
}

void AdsManager::ShowInterstitial() {
    // A request made too early is dropped, not queued. The next load is not asked for here but
    // when the SDK reports the ad hidden or not displayable.
    if (sdk().isInterstitialReady(interstitialUnitId)) sdk().showInterstitial(interstitialUnitId);
}

void AdsManager::RequestLoadingInterstitial() {
    sdk().loadInterstitial(loadingInterstitialUnitId);
}

void AdsManager::ShowLoadingInterstitial() {
    if (sdk().isInterstitialReady(loadingInterstitialUnitId))
        sdk().showInterstitial(loadingInterstitialUnitId);
}

void AdsManager::ShowRewarded() {
    if (sdk().isRewardedAdReady(rewardedUnitId)) sdk().showRewardedAd(rewardedUnitId);
}

bool AdsManager::isRewardedAvailable() {
    return sdk().isRewardedAdReady(rewardedUnitId);
}

void AdsManager::LoadInterstitial() {
    sdk().loadInterstitial(interstitialUnitId);
}

void AdsManager::LoadRewardedAd() {
    sdk().loadRewardedAd(rewardedUnitId);
}

void AdsManager::ShowSplashAd() {
    SplashAdSdk::showSplash();
}

void AdsManager::RateUs() {
    Application::openUrl("https://play.google.com/store/apps/details?id=" + Application::packageIdentifier());
}

void AdsManager::MoreFun() {
    Application::openUrl(moreFun);
}

// Nothing to record: the Show methods ask the SDK for readiness themselves.
void AdsManager::OnInterstitialLoadedEvent(const std::string&) {}

// The pause keeps a lasting failure, such as no network, from turning into a tight loop of
// requests. Each failure schedules one further load: one reported at second 10 leads to a new
// request at about second 13.
void AdsManager::OnInterstitialFailedEvent(const std::string&, int) {
    invoke("LoadInterstitial", 3);
}

// Here the showing failed, not the loading, so the replacement is requested at once.
void AdsManager::InterstitialFailedToDisplayEvent(const std::string&, int) {
    LoadInterstitial();
}

// Also for the loading-screen unit: whichever interstitial closed, the regular one is loaded next.
void AdsManager::OnInterstitialDismissedEvent(const std::string&) {
    LoadInterstitial();
}

void AdsManager::OnRewardedAdLoadedEvent(const std::string&) {}

void AdsManager::OnRewardedAdFailedEvent(const std::string&, int) {
    invoke("LoadRewardedAd", 3);
}

void AdsManager::OnRewardedAdFailedToDisplayEvent(const std::string&, int) {
    LoadRewardedAd();
}

void AdsManager::OnRewardedAdDisplayedEvent(const std::string&) {}

void AdsManager::OnRewardedAdClickedEvent(const std::string&) {}

// Only refills the slot, whether or not the ad was watched to its reward; paying is left to the
// reward event.
void AdsManager::OnRewardedAdDismissedEvent(const std::string&) {
    LoadRewardedAd();
}

// The notification carries no amount, so what a reward is worth is up to the subscribers.
void AdsManager::OnRewardedAdReceivedRewardEvent(const std::string&, const AdMediationSdk::Reward&) {
    OnRewardedVideoCompleted.raise();
}
