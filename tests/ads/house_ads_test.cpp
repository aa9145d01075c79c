// The house-ads SDK on its own: loads that complete later, events that wait for the frame's
// delivery, readiness and pacing, failures as a mediation SDK reports them, and its ad data.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>

#include <nlohmann/json.hpp>

#include "platform/ads/ad_overlay.h"
#include "platform/ads/ads_platform.h"
#include "platform/ads/house_ads.h"
#include "platform/core/engine.h"
#include "platform/core/log.h"
#include "platform/core/random.h"
#include "platform/core/time.h"

using namespace rr;

namespace {

HouseAdCatalogue oneOfEach() {
    HouseAdCatalogue c;
    HouseAd ad;
    ad.name = "Test";
    ad.headline = "TEST";
    ad.action = "GO";
    c.interstitial = c.rewarded = c.banner = c.splash = {ad};
    return c;
}

class HouseAdsTest : public ::testing::Test {
  protected:
    // Made first and gone last: the test plays on an engine of its own, as a run of the app does.
    Engine engine;

    void SetUp() override {
        start(oneOfEach());
        sdk().setSdkKey("key");
        sdk().initializeSdk();
    }
    // A fresh SDK with these ads, its events written into `events`.
    void start(HouseAdCatalogue ads, uint64_t seed = 3) {
        AdsPlatform::reset(seed);
        HouseAdsSdk::Control::setCatalogue(std::move(ads));
        events.clear();
        sdk().interstitialLoaded.subscribe({},
                                           [this](const std::string& u) { events.push_back("loaded " + u); });
        sdk().interstitialLoadFailed.subscribe({}, [this](const std::string& u, int e) {
            events.push_back("failed " + u + " " + std::to_string(e));
        });
        sdk().interstitialFailedToDisplay.subscribe({}, [this](const std::string& u, int e) {
            events.push_back("display failed " + u + " " + std::to_string(e));
        });
        sdk().interstitialHidden.subscribe({},
                                           [this](const std::string& u) { events.push_back("hidden " + u); });
        sdk().rewardedAdReceivedReward.subscribe(
            {}, [this](const std::string& u, const AdMediationSdk::Reward& r) {
                events.push_back("reward " + u + " " + std::to_string(r.amount));
            });
    }
    void TearDown() override { AdOverlay::reset(); }
    static HouseAdsSdk& sdk() { return HouseAdsSdk::instance(); }
    // One frame of `dt` seconds as the main loop runs it: events between frames, then countdowns.
    void frame(float dt = 0.1f) {
        AdsPlatform::beginFrame();
        if (AdsPlatform::covering())
            Time::Control::beginSuspendedFrame(dt);
        else
            Time::Control::beginFrame(dt);
        AdsPlatform::update(dt);
    }
    void seconds(float s) {
        for (int i = 0; i < static_cast<int>(s * 10 + 0.5f); ++i)
            frame();
    }
    std::string state(const char* kind, const std::string& unit) {
        return sdk().state()[kind].value(unit, std::string("absent"));
    }
    std::vector<std::string> events;
};

TEST_F(HouseAdsTest, ALoadCompletesAfterAShortDelayAndItsEventWaitsForTheFramesDelivery) {
    sdk().loadInterstitial("unit");
    EXPECT_EQ(state("interstitial", "unit"), "loading");
    EXPECT_TRUE(events.empty()) << "nothing is raised inside the call";
    int frames = 0;
    while (events.empty() && frames < 100) {
        frame();
        ++frames;
    }
    ASSERT_EQ(events, std::vector<std::string>{"loaded unit"});
    const float took = static_cast<float>(frames) * 0.1f;
    EXPECT_GE(took, HouseAdsSdk::kMinLoadDelay);
    EXPECT_LE(took, HouseAdsSdk::kMaxLoadDelay + 0.2f);
    EXPECT_TRUE(sdk().isInterstitialReady("unit"));
    sdk().loadInterstitial("unit");
    seconds(2);
    EXPECT_EQ(events.size(), 1u) << "loading a loaded ad again does nothing";
}

TEST_F(HouseAdsTest, TheSdksDelaysComeFromItsOwnSeededSourceAndLeaveTheGamesDrawsAlone) {
    auto delayWith = [&](uint64_t seed) {
        Time::Control::reset();
        start(oneOfEach(), seed);
        sdk().setSdkKey("key");
        sdk().initializeSdk();
        Random::global().reseed(11);
        sdk().loadRewardedAd("r");
        const uint32_t gameDraw = Random::global().nextU32();
        int frames = 0;
        while (!sdk().isRewardedAdReady("r") && frames < 100) {
            frame(0.01f);
            ++frames;
        }
        Random probe(11);
        EXPECT_EQ(gameDraw, probe.nextU32()) << "the game's first draw is the seed's first draw";
        return frames;
    };
    EXPECT_EQ(delayWith(5), delayWith(5));
}

struct FailureCase {
    const char* name;
    std::string key;
    std::string unit;
    bool failLoads;
    bool emptyCatalogue;
    int code;
};

class LoadFailures : public HouseAdsTest, public ::testing::WithParamInterface<FailureCase> {};

TEST_P(LoadFailures, AreReportedAsALoadFailureWithTheSdksCode) {
    const FailureCase& c = GetParam();
    start(c.emptyCatalogue ? HouseAdCatalogue{} : oneOfEach());
    HouseAdsSdk::Control::failLoads(c.failLoads);
    LogCapture log;
    sdk().setSdkKey(c.key);
    sdk().initializeSdk();
    sdk().loadInterstitial(c.unit);
    EXPECT_TRUE(events.empty());
    seconds(2);
    ASSERT_EQ(events.size(), 1u);
    EXPECT_EQ(events[0], "failed " + c.unit + " " + std::to_string(c.code));
    EXPECT_FALSE(sdk().isInterstitialReady(c.unit));
}

INSTANTIATE_TEST_SUITE_P(
    HouseAds, LoadFailures,
    ::testing::Values(FailureCase{"EmptyUnitId", "key", "", false, false, HouseAdsSdk::kInvalidAdUnitId},
                      FailureCase{"NoSdkKey", "", "unit", false, false, HouseAdsSdk::kNotInitialized},
                      FailureCase{"NoAdOfThatKind", "key", "unit", false, true, HouseAdsSdk::kNoFill},
                      FailureCase{"TestsMakeLoadsFail", "key", "unit", true, false, HouseAdsSdk::kNoFill}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(HouseAdsTest, AnInterstitialIsReportedReadyAtMostOnceAMinuteButRewardedAdsAreNeverHeldBack) {
    sdk().loadInterstitial("a");
    sdk().loadInterstitial("b");
    sdk().loadRewardedAd("r");
    seconds(2);
    ASSERT_TRUE(sdk().isInterstitialReady("a"));
    sdk().showInterstitial("a");
    EXPECT_TRUE(AdOverlay::covering());
    EXPECT_FALSE(AdOverlay::clickByName("CloseAd")) << "the close button waits for its countdown";
    seconds(HouseAdsSdk::kInterstitialCloseAfter);
    ASSERT_TRUE(AdOverlay::clickByName("CloseAd"));
    frame();
    EXPECT_FALSE(AdOverlay::covering());
    EXPECT_FALSE(sdk().isInterstitialReady("b")) << "another unit is held back too";
    EXPECT_EQ(state("interstitial", "b"), "paced");
    EXPECT_TRUE(sdk().isRewardedAdReady("r"));
    sdk().showInterstitial("b");
    frame();
    EXPECT_EQ(events.back(), "display failed b " + std::to_string(HouseAdsSdk::kNotReady));
    seconds(60);
    EXPECT_TRUE(sdk().isInterstitialReady("b"));
}

TEST_F(HouseAdsTest, ARewardedAdGrantsItsRewardWhenWatchedToTheEndAndNothingWhenSkipped) {
    sdk().loadRewardedAd("r");
    seconds(2);
    sdk().showRewardedAd("r");
    seconds(HouseAdsSdk::kRewardAfter - 1);
    ASSERT_TRUE(AdOverlay::clickByName("CloseAd")) << "it can be skipped before the reward";
    seconds(1);
    EXPECT_EQ(std::count(events.begin(), events.end(), "reward r 50"), 0);

    sdk().loadRewardedAd("r");
    seconds(2);
    sdk().showRewardedAd("r");
    seconds(HouseAdsSdk::kRewardAfter + 0.5f);
    ASSERT_FALSE(events.empty());
    EXPECT_EQ(events.back(), "reward r 50");
    ASSERT_TRUE(AdOverlay::clickByName("CloseAd"));
    seconds(1);
    EXPECT_EQ(std::count(events.begin(), events.end(), "reward r 50"), 1);
}

TEST_F(HouseAdsTest, TestsCanMakeDisplaysFailAndRewardsNeverArrive) {
    sdk().loadInterstitial("a");
    sdk().loadRewardedAd("r");
    seconds(2);
    HouseAdsSdk::Control::failDisplays(true);
    sdk().showInterstitial("a");
    frame();
    EXPECT_FALSE(AdOverlay::covering());
    EXPECT_EQ(events.back(), "display failed a " + std::to_string(HouseAdsSdk::kDisplayFailed));
    EXPECT_EQ(state("interstitial", "a"), "none") << "a failed display uses the ad up";

    HouseAdsSdk::Control::failDisplays(false);
    HouseAdsSdk::Control::withholdRewards(true);
    sdk().showRewardedAd("r");
    seconds(HouseAdsSdk::kRewardAfter * 2);
    EXPECT_TRUE(AdOverlay::covering());
    for (const auto& e : events)
        EXPECT_NE(e.rfind("reward", 0), 0u) << e;
}

struct CatalogueCase {
    const char* name;
    const char* text;
    size_t interstitials, rewarded;
    size_t problems;
};

class Catalogue : public ::testing::TestWithParam<CatalogueCase> {};

TEST_P(Catalogue, AMalformedKindHasNoAdsAndOneLineSaysSoWhileTheOthersLoad) {
    const CatalogueCase& c = GetParam();
    std::vector<std::string> problems;
    HouseAdCatalogue cat = HouseAdCatalogue::parse(c.text, "ads.json", problems);
    EXPECT_EQ(cat.interstitial.size(), c.interstitials);
    EXPECT_EQ(cat.rewarded.size(), c.rewarded);
    EXPECT_EQ(problems.size(), c.problems) << (problems.empty() ? "" : problems[0]);
    for (const auto& p : problems)
        EXPECT_EQ(p.rfind("ads.json: ", 0), 0u) << p;
}

INSTANTIATE_TEST_SUITE_P(
    HouseAds, Catalogue,
    ::testing::Values(
        CatalogueCase{
            "Good",
            R"({"interstitial": [{"name": "a", "headline": "A", "art": [{"texture": "circle", "at": [0, 0, 1, 1]}]}],
                          "rewarded": [{"name": "r", "headline": "R"}], "banner": [], "splash": []})",
            1, 1, 0},
        CatalogueCase{"NotJson", "{ interstitial", 0, 0, 1},
        CatalogueCase{"MissingKinds", R"({"interstitial": [{"name": "a", "headline": "A"}]})", 1, 0, 3},
        CatalogueCase{
            "AnAdWithoutAHeadline",
            R"({"interstitial": [{"name": "a"}], "rewarded": [{"name": "r", "headline": "R"}], "banner": [], "splash": []})",
            0, 1, 1},
        CatalogueCase{
            "AnUnknownTexture",
            R"({"interstitial": [{"name": "a", "headline": "A", "art": [{"texture": "moon", "at": [0, 0, 1, 1]}]}],
                          "rewarded": [], "banner": [], "splash": []})",
            0, 0, 1},
        CatalogueCase{
            "ABadColour",
            R"({"interstitial": [], "rewarded": [{"name": "r", "headline": "R", "accent": [1, 0]}], "banner": [], "splash": []})",
            0, 0, 1},
        // Numbers JSON allows but a float cannot hold: they would be drawn as infinities.
        CatalogueCase{"AColourBeyondAFloat",
                      R"({"interstitial": [{"name": "a", "headline": "A", "background": [1e39, 0, 0]}],
                          "rewarded": [{"name": "r", "headline": "R"}], "banner": [], "splash": []})",
                      0, 1, 1},
        CatalogueCase{
            "AnArtBoxBeyondAFloat",
            R"({"interstitial": [{"name": "a", "headline": "A", "art": [{"at": [0, -1e300, 1, 1]}]}],
                          "rewarded": [], "banner": [], "splash": []})",
            0, 0, 1}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(HouseAdsData, TheGamesOwnAdsLoadWithoutAProblem) {
    std::vector<std::string> problems;
    HouseAdCatalogue cat =
        HouseAdCatalogue::load(std::filesystem::path(ROADROT_SCENES_DIR) / "ads/house_ads.json", problems);
    EXPECT_TRUE(problems.empty()) << problems[0];
    EXPECT_FALSE(cat.interstitial.empty());
    EXPECT_FALSE(cat.rewarded.empty());
    EXPECT_FALSE(cat.banner.empty());
    EXPECT_FALSE(cat.splash.empty());
}

} // namespace
