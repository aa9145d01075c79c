// The sound controller: its pool of three one-shot sources, named cues, engine pitch and mute.
#include <gtest/gtest.h>

#include "platform/audio/audio.h"
#include "presentation/SoundController.h"
#include "progress/TotalCoins.h"
#include "support/game_fixture.h"

using namespace rr;

namespace {

// Gives each test a controller wired by hand, without a stored sound scene. The controller gets
// three pool sources, a separate engine source and a listener on an entity of its own, so a test
// can see which of them a call touched. The raw pointers belong to the scene's entities and are
// good only while the scene keeps them.
class SoundTest : public GameFixture {
  protected:
    void SetUp() override {
        // A fatal failure inside the base set-up returns only from that function; the wrapper
        // makes this one stop too, before scene() is used.
        ASSERT_NO_FATAL_FAILURE(GameFixture::SetUp());
        Entity* host = scene().createEntity("Sound");
        for (int i = 0; i < 3; ++i)
            pool.push_back(scene().createEntity("Pool", host)->addComponent<AudioSource>());
        bg = scene().createEntity("Engine", host)->addComponent<AudioSource>();
        listener = scene().createEntity("Ears")->addComponent<AudioListener>();
        sound = host->addComponent<SoundController>();
        for (auto* p : pool)
            sound->audioSources.emplace_back(p);
        sound->bgSound = bg;
        sound->thisListner = listener;
        // Names and clips are matched by index. "crash" stands at 0 and again at 2, where the clip
        // is "CarHit", so a lookup that took the last match would play a different clip and be
        // noticed.
        sound->ClipsName = {"crash", "Bullet1", "crash"};
        sound->Clips = {{"crash"}, {"Bullet1"}, {"CarHit"}};
        sound->ClickSound = {"Click"};
        // The controller starts in this frame, after its fields are filled in; the tests rely on
        // that start having happened.
        frames(1);
    }
    std::vector<AudioSource*> pool;
    AudioSource* bg = nullptr;
    AudioListener* listener = nullptr;
    SoundController* sound = nullptr;
};

TEST_F(SoundTest, ItRegistersItselfWhenItStarts) {
    EXPECT_EQ(SoundController::Static.get(), sound);
}

TEST_F(SoundTest, EachEffectTakesTheFirstQuietSourceTryingTwoThenOneThenZero) {
    struct Case {
        bool busy2, busy1;
        int expected;
    };
    // With 2 and 1 both busy the effect falls to 0, which is never made busy here. In the last row
    // 1 is busy but 2 is quiet, so 2 still wins.
    for (Case c : {Case{false, false, 2}, Case{true, false, 1}, Case{true, true, 0}, Case{false, true, 2}}) {
        for (auto* p : pool)
            p->stop();
        if (c.busy2) pool[2]->playOneShot({"crash"});
        if (c.busy1) pool[1]->playOneShot({"crash"});
        frames(1);
        // The row proves nothing unless the source is still playing after the frame, so that is
        // checked before the click.
        ASSERT_EQ(pool[2]->isPlaying(), c.busy2);
        // The sources made busy already have "crash" in their history, so the click is found by
        // growth in the count and not by a non-empty list.
        std::vector<size_t> before;
        for (auto* p : pool)
            before.push_back(p->played().size());
        sound->PlayClickSound();
        for (int i = 0; i < 3; ++i) {
            bool got = pool[static_cast<size_t>(i)]->played().size() > before[static_cast<size_t>(i)];
            EXPECT_EQ(got, i == c.expected) << "busy2 " << c.busy2 << " busy1 " << c.busy1 << " source " << i;
        }
        EXPECT_EQ(pool[static_cast<size_t>(c.expected)]->played().back(), "Click");
    }
}

TEST_F(SoundTest, ANameListedTwicePlaysTheClipOfItsFirstEntry) {
    sound->playSoundFromName("crash");
    EXPECT_EQ(pool[2]->played().back(), "crash");
}

// The cue differs from the listed "crash" only in its capital letter, so this also holds the
// lookup to exact case.
TEST_F(SoundTest, AnUnknownCueIsLoggedAndPlaysNothing) {
    LogCapture log;
    sound->playSoundFromName("Crash");
    EXPECT_TRUE(log.contains("SoundController has no clip named \"Crash\""));
    for (auto* p : pool)
        EXPECT_TRUE(p->played().empty());
}

TEST_F(SoundTest, EnginePitchIsTheValuePlusOnePointTwoEight) {
    struct Case {
        float in, pitch;
    };
    for (Case c : {Case{0, 1.28f}, Case{-1.1f, 0.18f}, Case{1.1f, 2.38f}}) {
        sound->changePitchEngine(c.in);
        EXPECT_NEAR(bg->pitch, c.pitch, 1e-6);
    }
}

TEST_F(SoundTest, MuteTogglesTheListenerAndTwiceRestoresIt) {
    ASSERT_TRUE(listener->enabled());
    sound->ToggleMute();
    EXPECT_FALSE(listener->enabled());
    EXPECT_TRUE(Audio::muted());
    sound->ToggleMute();
    EXPECT_TRUE(listener->enabled());
    EXPECT_FALSE(Audio::muted());
}

// StopBG switches off the whole entity, so making the entity active again is enough to bring the
// source back.
TEST_F(SoundTest, StopBGSilencesTheBackgroundUntilItsEntityIsActiveAgainAndStopSoundsDoesNothing) {
    sound->StopSounds();
    EXPECT_TRUE(bg->entity().activeSelf());
    sound->StopBG();
    EXPECT_FALSE(bg->entity().activeSelf());
    EXPECT_FALSE(bg->isActiveAndEnabled());
    bg->entity().setActive(true);
    EXPECT_TRUE(bg->isActiveAndEnabled());
}

// The wallet sits below the sound controller and only tells that it opened the coin shop; the
// click is the scene's sound controller's, as for every other button.
TEST_F(SoundTest, TheWalletsCoinShopButtonClicksAndNoOtherButtonOfItsDoes) {
    auto* wallet = scene().createEntity("Wallet")->addComponent<TotalCoins>();
    frames(1);
    wallet->OnButtonClic("Home");
    for (auto* p : pool)
        EXPECT_TRUE(p->played().empty());
    wallet->OnButtonClic("BuyCoins");
    // Comparing the whole history shows one click and no more, on source 2 because the pool is
    // quiet.
    EXPECT_EQ(pool[2]->played(), std::vector<std::string>{"Click"});
    EXPECT_TRUE(pool[1]->played().empty());
}

TEST_F(SoundTest, ATooSmallPoolIsASceneDataMistake) {
    // This controller belongs to no scene and has an empty pool; validate is called directly and
    // must report just that one problem.
    SoundController broken;
    std::vector<std::string> problems;
    broken.validate(problems);
    ASSERT_EQ(problems.size(), 1u);
    EXPECT_NE(problems[0].find("three sources"), std::string::npos);
}

} // namespace
