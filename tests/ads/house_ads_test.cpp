// The house-ads SDK on its own: loads that complete later, events that wait for the frame's
// delivery, readiness and pacing, failures as a mediation SDK reports them, and its ad data.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>

#include <nlohmann/json.hpp>

#include "platform/ads/ad_overlay.h"
#include "platform/ads/ads_platform.h"
#include "platform/ads/house_ads.h"
#include "platform/app/data_folder.h"
#include "platform/core/engine.h"
#include "platform/core/log.h"
#include "platform/core/random.h"
#include "platform/core/time.h"
#include "platform/storage/stored_settings.h"
#include "platform/ui/canvas.h"
#include "platform/ui/font.h"
#include "platform/ui/text.h"
#include "platform/ui/ui.h"

using namespace rr;

namespace {

// The same plain ad for the four kinds. It names no item or road, so nothing the player owns can
// hold it back, and the pacing stays at its defaults.
HouseAdCatalogue oneOfEach() {
    HouseAdCatalogue c;
    HouseAd ad;
    ad.name = "Test";
    ad.headline = "TEST";
    ad.action = "GO";
    c.interstitial = c.rewarded = c.banner = c.splash = {ad};
    return c;
}

// Runs the SDK without the game: the tests call it directly, and frame() takes the main loop's
// part in delivering events and moving the clocks. What the SDK raises ends up as text in
// `events`, so a test can compare what happened and in which order.
class HouseAdsTest : public ::testing::Test {
  protected:
    // Made first and gone last: the test plays on an engine of its own, as a run of the app does.
    Engine engine;
    std::unique_ptr<StoredSettings> store = StoredSettings::inMemory();

    void SetUp() override {
        // A player who has started the game before, unless a test says otherwise.
        StoredSettings::setCurrent(store.get());
        // A stored count of 1 makes the next start a later one, so the first session's grace does
        // not hold interstitials back. It has to be there before the SDK first asks which start
        // this is.
        store->setInt(HouseAdsSdk::kStartsKey, 1);
        start(oneOfEach());
        sdk().setSdkKey("key");
        sdk().initializeSdk();
    }
    // A fresh SDK with these ads, its events written into `events`.
    void start(HouseAdCatalogue ads, uint64_t seed = 3) {
        // The reset comes first because it replaces the SDK's state; subscriptions made before it
        // would not belong to the fresh one. The key and the initialisation are left to the
        // caller, which is how the failure tests can start with an empty key.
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
    void TearDown() override {
        AdOverlay::reset();
        // The store is a member and dies with the fixture, so the current settings must let go of
        // it here.
        StoredSettings::setCurrent(nullptr);
    }
    static HouseAdsSdk& sdk() { return HouseAdsSdk::instance(); }
    // One frame of `dt` seconds as the main loop runs it: events between frames, then countdowns.
    void frame(float dt = 0.1f) {
        // Events raised during the last frame are delivered first, and their handlers may open or
        // close an ad. Whether the game's clock moves is therefore decided after that. The ad side
        // gets `dt` in either case, or the countdown of an ad covering the game would stand still
        // along with the game.
        AdsPlatform::beginFrame();
        if (AdsPlatform::covering())
            Time::Control::beginSuspendedFrame(dt);
        else
            Time::Control::beginFrame(dt);
        AdsPlatform::update(dt);
    }
    void seconds(float s) {
        // Adding a half rounds to the nearest whole number of tenths, so a product that falls just
        // short is not cut down a frame: 1.5 seconds are 15 frames of 0.1.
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
    // The cap of 100 frames, ten seconds, turns an event that does not come into a failed
    // assertion instead of an endless loop.
    while (events.empty() && frames < 100) {
        frame();
        ++frames;
    }
    ASSERT_EQ(events, std::vector<std::string>{"loaded unit"});
    const float took = static_cast<float>(frames) * 0.1f;
    EXPECT_GE(took, HouseAdsSdk::kMinLoadDelay);
    // The time is counted in steps of 0.1, and the event comes with a later frame's delivery than
    // the one that ended the countdown, which explains the 0.2 on top of the longest delay.
    EXPECT_LE(took, HouseAdsSdk::kMaxLoadDelay + 0.2f);
    EXPECT_TRUE(sdk().isInterstitialReady("unit"));
    sdk().loadInterstitial("unit");
    seconds(2);
    EXPECT_EQ(events.size(), 1u) << "loading a loaded ad again does nothing";
}

TEST_F(HouseAdsTest, TheSdksDelaysComeFromItsOwnSeededSourceAndLeaveTheGamesDrawsAlone) {
    // A complete fresh start for the given seed: clock, SDK, key and initialisation. Without it
    // the second call would carry on from the first and the two delays could not be compared.
    auto delayWith = [&](uint64_t seed) {
        Time::Control::reset();
        start(oneOfEach(), seed);
        sdk().setSdkKey("key");
        sdk().initializeSdk();
        // Reseeded right before the load. If the SDK took its delay from the game's source, the
        // draw after the load would be the second of seed 11 and would differ from the first draw
        // of the separate generator below.
        Random::global().reseed(11);
        sdk().loadRewardedAd("r");
        const uint32_t gameDraw = Random::global().nextU32();
        int frames = 0;
        while (!sdk().isRewardedAdReady("r") && frames < 100) {
            // Frames of a hundredth of a second, ten times finer than usual, so that a small
            // difference between two delays still shows in the count.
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
    // Starting again drops the key given by SetUp(), so the case's own key, empty or not, is the
    // one that counts.
    start(c.emptyCatalogue ? HouseAdCatalogue{} : oneOfEach());
    HouseAdsSdk::Control::failLoads(c.failLoads);
    LogCapture log;
    sdk().setSdkKey(c.key);
    sdk().initializeSdk();
    sdk().loadInterstitial(c.unit);
    // Even a request that cannot succeed, as with an empty unit id, does not answer inside the
    // call. Its failure is delivered with a later frame like the result of a real load, so callers
    // need to handle just one order of events.
    EXPECT_TRUE(events.empty());
    seconds(2);
    ASSERT_EQ(events.size(), 1u);
    EXPECT_EQ(events[0], "failed " + c.unit + " " + std::to_string(c.code));
    EXPECT_FALSE(sdk().isInterstitialReady(c.unit));
}

// An empty catalogue and loads made to fail by a test give the same code, so a listener cannot
// tell the two apart.
INSTANTIATE_TEST_SUITE_P(
    HouseAds, LoadFailures,
    ::testing::Values(FailureCase{"EmptyUnitId", "key", "", false, false, HouseAdsSdk::kInvalidAdUnitId},
                      FailureCase{"NoSdkKey", "", "unit", false, false, HouseAdsSdk::kNotInitialized},
                      FailureCase{"NoAdOfThatKind", "key", "unit", false, true, HouseAdsSdk::kNoFill},
                      FailureCase{"TestsMakeLoadsFail", "key", "unit", true, false, HouseAdsSdk::kNoFill}),
    [](const auto& info) { return std::string(info.param.name); });

// Two interstitial units and a rewarded ad are loaded before the first is shown. The gap belongs
// to the player and not to a unit, so showing "a" holds back "b" although it has loaded; the SDK
// calls it "paced" and reports it as not ready.
TEST_F(HouseAdsTest, AnInterstitialIsReportedReadyAtMostOnceInThePacingsGapButRewardedAdsAreNeverHeldBack) {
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
    // Showing a unit that is held back opens nothing and is answered by a failure event with the
    // next frame.
    sdk().showInterstitial("b");
    frame();
    EXPECT_EQ(events.back(), "display failed b " + std::to_string(HouseAdsSdk::kNotReady));
    const double gap = sdk().catalogue().pacing.minSecondsBetween;
    // With the default gap of 180 this is 179 seconds of play, which with the two single frames
    // above is still short of it. The 1.5 seconds added afterwards take it past 180, and "b" is
    // ready without having been loaded again.
    seconds(static_cast<float>(gap) - 1);
    EXPECT_FALSE(sdk().isInterstitialReady("b"))
        << "the gap is play time: the seconds under the ad do not count";
    seconds(1.5f);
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

    // The skipped ad is used up although it paid nothing, so a new one has to be loaded before the
    // next show.
    sdk().loadRewardedAd("r");
    seconds(2);
    sdk().showRewardedAd("r");
    seconds(HouseAdsSdk::kRewardAfter + 0.5f);
    ASSERT_FALSE(events.empty());
    EXPECT_EQ(events.back(), "reward r 50");
    ASSERT_TRUE(AdOverlay::clickByName("CloseAd"));
    seconds(1);
    // The list has not been cleared in between, so the single reward counts for both showings:
    // none from the skipped one, one from the other, and no second one at the close.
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

    // Displays work again from here on, so that the rewarded ad does open and the missing reward
    // is due to the withholding alone.
    HouseAdsSdk::Control::failDisplays(false);
    HouseAdsSdk::Control::withholdRewards(true);
    sdk().showRewardedAd("r");
    seconds(HouseAdsSdk::kRewardAfter * 2);
    // After twice the reward's time the ad is still up: it does not close by itself, with or
    // without a reward.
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

// One bad ad empties its whole kind, and the other kinds are read as usual. The counts show both
// sides: where the interstitials are at fault they come to 0 while a well-formed rewarded ad
// beside them still counts 1.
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

// Problems are counted by kind, not by ad: a text with interstitials alone gives three lines, one
// for each of the missing kinds. A text that is not JSON gives a single line, since there are no
// kinds to look at.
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
        CatalogueCase{"AdvertisingAnItemByName",
                      R"({"interstitial": [{"name": "a", "headline": "A", "advertises": {"item": "rig"}}],
                          "rewarded": [{"name": "r", "headline": "R"}], "banner": [], "splash": []})",
                      0, 1, 1},
        CatalogueCase{
            "AnnouncingNoRoad",
            R"({"interstitial": [{"name": "a", "headline": "A", "advertises": {"comingSoon": true}}],
                          "rewarded": [], "banner": [], "splash": []})",
            0, 0, 1},
        CatalogueCase{
            "AdvertisingAnItemAndARoad",
            R"({"interstitial": [{"name": "a", "headline": "A", "advertises": {"item": 1, "road": "NightGameplay"}}],
                          "rewarded": [], "banner": [], "splash": []})",
            0, 0, 1},
        CatalogueCase{"WhatAnAdAdvertises",
                      R"({"interstitial": [{"name": "a", "headline": "A", "advertises": {"item": 2}},
                                 {"name": "b", "headline": "B", "advertises": {"road": "Moon", "comingSoon": true}}],
                          "rewarded": [], "banner": [], "splash": []})",
                      2, 0, 0},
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

// Reads the shipped ad file itself, so a mistake in the data shows here. An empty kind would be
// valid JSON and raise no problem, which is why the four are also checked for having ads.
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

// Every banner of the game's own shows its words whole on its strip, across and upright: a pitch
// too long for its line is set smaller, never run off the strip.
TEST(HouseAdsData, EveryBannerOfTheGamesOwnShowsItsWordsWhole) {
    Engine engine;
    DataFolder gameData{{ROADROT_ASSETS_DIR}};
    Assets::setCurrent(&gameData);
    // Undoes the static settings on whichever way the test ends, a skip or a failed assertion
    // included. Locals go in reverse order, so this runs while the data folder and the engine
    // still exist, and the assets let go of the folder before it is destroyed.
    struct Reset {
        ~Reset() {
            AdOverlay::reset();
            Ui::shutdown();
            Canvas::setScreenSize(1280, 720);
            Assets::setCurrent(nullptr);
        }
    } reset;
    if (Status fonts = Ui::init(); !fonts) GTEST_SKIP() << "no font on this machine: " << fonts.error();
    std::vector<std::string> problems;
    HouseAdCatalogue cat =
        HouseAdCatalogue::load(std::filesystem::path(ROADROT_SCENES_DIR) / "ads/house_ads.json", problems);
    ASSERT_FALSE(cat.banner.empty());
    FontLibrary& fonts = *FontLibrary::current();
    for (auto [width, height] : {std::pair{1280, 720}, std::pair{720, 1280}})
        for (const HouseAd& ad : cat.banner) {
            SCOPED_TRACE(ad.name + " at " + std::to_string(width) + "x" + std::to_string(height));
            Canvas::setScreenSize(width, height);
            AdOverlay::showBanner(ad, AdMediationSdk::BannerPosition::BottomCenter, {0, 0, 0, 1});
            // The banner lives in the overlay's own scene, not in one of the game's, and is looked
            // up again after each showBanner().
            Entity* root = AdOverlay::scene().find("/Banner");
            ASSERT_NE(root, nullptr);
            Canvas* canvas = root->getComponent<Canvas>();
            canvas->layout();
            int texts = 0;
            for (const CanvasNode& n : canvas->nodes()) {
                // Nodes without words cannot be cut and are passed over. They are left out of the
                // count as well, so the check for two texts is about texts that can be read.
                if (!n.text || n.text->text.empty()) continue;
                ++texts;
                // The text is measured at the scale of its node, 1 if it has no transform, because
                // a pitch that was made smaller to fit would seem too wide at full size.
                EXPECT_TRUE(n.text->fits(fonts, n.rect, n.rectTransform ? n.rectTransform->scale() : 1))
                    << n.entity->path() << " is cut: \"" << n.text->text << "\"";
            }
            EXPECT_GE(texts, 2) << "the headline and the pitch at least";
            // Taken down before the next one, so that the lookup by path does not meet the banner
            // of the previous ad.
            AdOverlay::hideBanner();
        }
}

} // namespace

// The pacing's rules, with the catalogue's default pacing unless a case gives its own.
struct PacingCase {
    const char* name;
    bool firstSession;
    int runs;
    double play;
    // Play seconds at which the last interstitial showed, on the same clock as `play`; empty if
    // there has been none, and then no gap applies.
    std::optional<double> last;
    bool allowed;
    std::optional<HouseAdPacing> pacing = std::nullopt;
};

class Pacing : public ::testing::TestWithParam<PacingCase> {};

// The rule is a static function of the pacing and the play state, so the cases need no engine, no
// clock and no loaded ad.
TEST_P(Pacing, LetsAnInterstitialShowOnlyPastTheFirstSessionsGraceAndTheGap) {
    const PacingCase& c = GetParam();
    HouseAdsSdk::PlayState s;
    s.firstSession = c.firstSession;
    s.runsStarted = c.runs;
    s.playSeconds = c.play;
    s.lastInterstitialAt = c.last;
    EXPECT_EQ(HouseAdsSdk::interstitialAllowed(c.pacing.value_or(HouseAdPacing{}), s), c.allowed);
}

// Differs from the defaults in all three numbers, so the cases using it show that the catalogue's
// values are followed and not the built-in ones.
HouseAdPacing noGrace() {
    HouseAdPacing p;
    p.firstSessionGraceRuns = 0;
    p.firstSessionGraceSeconds = 0;
    p.minSecondsBetween = 30;
    return p;
}

// The cases sit on the edges. Last shown at 10 with a gap of 180, 189 is refused (179 passed) and
// 190 allowed. In a first session both graces must be over: run 3 is refused at 400 seconds, and
// second 299 is refused at run 20, while run 4 at 300 passes. The gap then applies as well: 400 -
// 310 = 90 is too soon, 500 - 310 = 190 is not. A run grace of 0 asks for no run at all.
INSTANTIATE_TEST_SUITE_P(
    HouseAds, Pacing,
    ::testing::Values(PacingCase{"ALaterSessionsFirstAdAtOnce", false, 1, 5, std::nullopt, true},
                      PacingCase{"ALaterSessionTooSoonAfterTheLast", false, 9, 189, 10.0, false},
                      PacingCase{"ALaterSessionOnceTheGapIsOver", false, 9, 190, 10.0, true},
                      PacingCase{"TheFirstSessionsThirdRun", true, 3, 400, std::nullopt, false},
                      PacingCase{"TheFirstSessionsFirstMinutes", true, 20, 299, std::nullopt, false},
                      PacingCase{"TheFirstSessionPastBothGraces", true, 4, 300, std::nullopt, true},
                      PacingCase{"TheFirstSessionPastTheGraceButTooSoon", true, 9, 400, 310.0, false},
                      PacingCase{"TheFirstSessionPastTheGraceAndTheGap", true, 9, 500, 310.0, true},
                      PacingCase{"ACatalogueWithoutGrace", true, 0, 0, std::nullopt, true, noGrace()},
                      PacingCase{"ACatalogueWithAShortGap", true, 0, 45, 10.0, true, noGrace()},
                      PacingCase{"ACatalogueWithAShortGapTooSoon", false, 0, 39, 10.0, false, noGrace()}),
    [](const auto& info) { return std::string(info.param.name); });

// Bad pacing values: each keeps its default, after one line naming it; no ad is lost over them.
struct PacingDataCase {
    const char* name;
    const char* pacing; // the "pacing" value's text; "" none
    int graceRuns;
    double graceSeconds, gap;
    std::vector<std::string> runScenes;
    const char* problem; // a word of the one problem line; "" none
};

class PacingData : public ::testing::TestWithParam<PacingDataCase> {};

// The text holds one interstitial beside the pacing under test. That ad must survive whatever the
// pacing looks like, unlike the catalogue cases above, where a mistake costs the kind its ads.
TEST_P(PacingData, ABadValueKeepsItsDefaultAfterOneLineAndLosesNoAd) {
    const PacingDataCase& c = GetParam();
    std::string text =
        R"({"interstitial": [{"name": "a", "headline": "A"}], "rewarded": [], "banner": [], "splash": [])";
    // An empty text leaves the member out altogether, which is allowed and raises no problem.
    if (*c.pacing) text += std::string(R"(, "pacing": )") + c.pacing;
    text += "}";
    std::vector<std::string> problems;
    HouseAdCatalogue cat = HouseAdCatalogue::parse(text, "ads.json", problems);
    EXPECT_EQ(cat.interstitial.size(), 1u);
    EXPECT_EQ(cat.pacing.firstSessionGraceRuns, c.graceRuns);
    EXPECT_DOUBLE_EQ(cat.pacing.firstSessionGraceSeconds, c.graceSeconds);
    EXPECT_DOUBLE_EQ(cat.pacing.minSecondsBetween, c.gap);
    EXPECT_EQ(cat.pacing.runScenes, c.runScenes);
    if (*c.problem) {
        ASSERT_EQ(problems.size(), 1u);
        // The line has to begin with the file and the section, so that whoever edits the data can
        // find the place; the case's own word then shows that it names the right value.
        EXPECT_EQ(problems[0].rfind("ads.json: pacing: ", 0), 0u) << problems[0];
        EXPECT_NE(problems[0].find(c.problem), std::string::npos) << problems[0];
    } else {
        EXPECT_TRUE(problems.empty()) << problems[0];
    }
}

// The scenes whose loading counts as a run when the catalogue does not name its own.
const std::vector<std::string> kRoads = {"GamePlay", "cityGameplay", "NightGameplay"};

// Values are judged one by one: beside a run count of 2.5, which falls back to 3, the gap of 60 is
// kept. The list of scenes is judged as a whole, so one entry that is not a name brings back all
// three defaults, the valid "GamePlay" in it notwithstanding.
INSTANTIATE_TEST_SUITE_P(
    HouseAds, PacingData,
    ::testing::Values(
        PacingDataCase{"None", "", 3, 300, 180, kRoads, ""},
        PacingDataCase{
            "AllGiven",
            R"({"firstSessionGraceRuns": 0, "firstSessionGraceSeconds": 60, "minSecondsBetween": 30, "runScenes": ["Track"]})",
            0,
            60,
            30,
            {"Track"},
            ""},
        PacingDataCase{"NotAnObject", R"("often")", 3, 300, 180, kRoads, "not an object"},
        PacingDataCase{"ANegativeGap", R"({"minSecondsBetween": -5})", 3, 300, 180, kRoads,
                       "\"minSecondsBetween\" is not a number from 0 to 86400: 180 is used"},
        PacingDataCase{"AGapOfYears", R"({"minSecondsBetween": 1e9})", 3, 300, 180, kRoads,
                       "minSecondsBetween"},
        PacingDataCase{"HalfARun", R"({"firstSessionGraceRuns": 2.5, "minSecondsBetween": 60})", 3, 300, 60,
                       kRoads, "\"firstSessionGraceRuns\" is not a whole number from 0 to 1000: 3 is used"},
        PacingDataCase{"SecondsAsText", R"({"firstSessionGraceSeconds": "300"})", 3, 300, 180, kRoads,
                       "firstSessionGraceSeconds"},
        PacingDataCase{"ARunSceneThatIsNoName", R"({"runScenes": ["GamePlay", 3]})", 3, 300, 180, kRoads,
                       "runScenes"}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(HouseAdsTest, AStartCountThatIsNoCountIsSaidOnceAndTakenAsTheFirstStart) {
    // The reset makes the SDK forget which start it took this for. The count is read when
    // firstSession() is first asked, so the value stored after the reset is the one it finds.
    AdsPlatform::reset(3);
    store->setInt(HouseAdsSdk::kStartsKey, -4);
    LogCapture log;
    EXPECT_TRUE(sdk().firstSession());
    // Asked a second time, the SDK answers from what it remembers: the log keeps its single line
    // and the count is not raised again. Only the next reset, standing for a new start, moves it
    // from 1 to 2.
    EXPECT_TRUE(sdk().firstSession());
    ASSERT_EQ(log.lines().size(), 1u);
    EXPECT_NE(log.lines()[0].find(HouseAdsSdk::kStartsKey), std::string::npos) << log.lines()[0];
    EXPECT_EQ(store->getInt(HouseAdsSdk::kStartsKey), 1) << "counted from there";
    AdsPlatform::reset(3);
    EXPECT_FALSE(sdk().firstSession()) << "the next start is a later one";
    EXPECT_EQ(store->getInt(HouseAdsSdk::kStartsKey), 2);
}

TEST_F(HouseAdsTest, PlayTimeStopsWhileAFullScreenAdCoversTheGame) {
    sdk().loadRewardedAd("r");
    seconds(2);
    const double before = sdk().playState().playSeconds;
    sdk().showRewardedAd("r");
    seconds(3);
    // Compared exactly, since three seconds under the ad must add nothing to the play time. That
    // clock measures the gap between interstitials and the first session's grace, so watching ads
    // does not bring the next one closer.
    EXPECT_DOUBLE_EQ(sdk().playState().playSeconds, before);
    ASSERT_TRUE(AdOverlay::clickByName("CloseAd"));
    seconds(1);
    // Ten frames of 0.1 after the click make the whole second, so play time runs again from the
    // first frame after the close. The small tolerance is for the rounding of added tenths.
    EXPECT_NEAR(sdk().playState().playSeconds, before + 1, 1e-4);
}
