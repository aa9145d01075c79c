// The music's level in the game's own scenes: the stored music volume (kept in range), the rise in
// a boost, the duck while the game stands still, every change eased; and, without a sound device,
// nothing rendered at all.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <optional>

#include "hud/Zub_IngameUiControl.h"
#include "platform/audio/clip_library.h"
#include "platform/core/log.h"
#include "presentation/MusicController.h"
#include "progress/StoredKeys.h"
#include "support/game_fixture.h"

using namespace rr;

namespace {

class MusicLevel : public GameFixture {
  protected:
    void start(const std::string& sceneName) {
        ASSERT_TRUE(load(sceneName));
        scene().forEachEntity([&](Entity& e) {
            if (!music) music = e.getComponent<MusicController>();
        });
        ASSERT_NE(music, nullptr) << sceneName << " has no MusicController";
        ASSERT_NE(music->source.get(), nullptr);
        seconds(2);
    }
    float volume() const { return music->source->volume; }
    float full() const { return StoredKeys::MusicVolume.defaultValue * music->level; }
    void press(const std::string& button) {
        if (Zub_IngameUiControl* hud = Zub_IngameUiControl::Static.get()) hud->OnButtonClick(button);
    }
    MusicController* music = nullptr;
};

TEST_F(MusicLevel, TheMenuThemeSitsAtTheDefaultVolumeTimesItsLevel) {
    ASSERT_NO_FATAL_FAILURE(start("Mainmenu"));
    EXPECT_NEAR(volume(), 0.6f * music->level, 1e-3f);
    EXPECT_TRUE(music->source->heardWhileMuted) << "the pause ducks the music; it does not mute it";
    EXPECT_TRUE(music->source->loop);
}

TEST_F(MusicLevel, ARunsMusicRisesInABoostDucksInThePauseAndComesBackAfterEach) {
    ASSERT_NO_FATAL_FAILURE(start("GamePlay"));
    EXPECT_NEAR(volume(), full(), 1e-3f);
    press("N20");
    frames(1);
    EXPECT_LT(volume(), full() * music->boostGain - 0.01f) << "eased in, not a step";
    seconds(1.5);
    EXPECT_NEAR(volume(), full() * music->boostGain, 1e-3f);
    seconds(5);
    EXPECT_NEAR(volume(), full(), 1e-3f) << "the boost is over";
    press("Pause");
    seconds(2);
    EXPECT_NEAR(volume(), full() * music->pauseGain, 1e-3f);
    press("Resume");
    seconds(2);
    EXPECT_NEAR(volume(), full(), 1e-3f);
}

TEST_F(MusicLevel, ABoostPausedKeepsTheDuckOverTheRise) {
    ASSERT_NO_FATAL_FAILURE(start("GamePlay"));
    press("N20");
    press("Pause");
    seconds(2);
    EXPECT_NEAR(volume(), full() * music->boostGain * music->pauseGain, 1e-3f);
}

// What a settings panel does: it stores the volume, and the music follows at once.
TEST_F(MusicLevel, FollowsTheStoredMusicVolumeAtOnce) {
    ASSERT_NO_FATAL_FAILURE(start("GamePlay"));
    for (float v : {0.3f, 1.0f, 0.0f}) {
        StoredKeys::MusicVolume.set(v);
        seconds(2.5);
        EXPECT_NEAR(volume(), v * music->level, 1e-3f) << v;
    }
    EXPECT_EQ(volume(), 0.0f) << "a volume of 0 is silence, not a whisper";
}

// A hand-edited store: outside 0..1 reads as the nearest end, NaN as 0, with one log line however
// often the music reads it.
TEST_F(MusicLevel, AStoredVolumeOutOfRangeIsClampedWithOneLogLine) {
    struct Case {
        float stored, heard;
        std::optional<std::string> logged;
    };
    const Case cases[] = {
        {0.45f, 0.45f, std::nullopt},
        {-1.0f, 0.0f, "Stored \"MusicVolume\" = -1 is out of range; using 0"},
        {2.5f, 1.0f, "Stored \"MusicVolume\" = 2.5 is out of range; using 1"},
        {std::numeric_limits<float>::quiet_NaN(), 0.0f,
         "Stored \"MusicVolume\" = nan is out of range; using 0"},
        {-std::numeric_limits<float>::infinity(), 0.0f,
         "Stored \"MusicVolume\" = -inf is out of range; using 0"},
    };
    ASSERT_NO_FATAL_FAILURE(start("Mainmenu"));
    for (const Case& c : cases) {
        store->setFloat("MusicVolume", c.stored); // as a hand edit leaves it, past the key's own check
        LogCapture log;
        seconds(2.5);
        EXPECT_NEAR(volume(), c.heard * music->level, 1e-3f) << c.stored;
        std::vector<std::string> expected, said;
        if (c.logged) expected.push_back(*c.logged);
        // Only the volume's lines: the menu's other parts (its icon's download) may speak meanwhile.
        for (const std::string& line : log.lines())
            if (line.find("MusicVolume") != std::string::npos) said.push_back(line);
        EXPECT_EQ(said, expected) << c.stored;
    }
}

TEST(MusicVolumeKey, StoresWhatItIsGivenBroughtIntoRange) {
    auto store = StoredSettings::inMemory();
    StoredSettings::setCurrent(store.get());
    EXPECT_EQ(StoredKeys::MusicVolume.get(), 0.6f) << "the default";
    for (auto [given, kept] : {std::pair{0.25f, 0.25f}, std::pair{7.0f, 1.0f}, std::pair{-0.5f, 0.0f},
                               std::pair{std::numeric_limits<float>::quiet_NaN(), 0.0f}}) {
        StoredKeys::MusicVolume.set(given);
        EXPECT_EQ(store->getFloat("MusicVolume"), kept) << given;
    }
    StoredSettings::setCurrent(nullptr);
}

// Headless runs (tests, benchmarks, soak runs) have no device: the theme is never rendered, so they
// pay nothing for the music.
TEST_F(MusicLevel, WithoutASoundDeviceNothingIsRenderedOrPlayed) {
    ASSERT_NO_FATAL_FAILURE(start("GamePlay"));
    seconds(1);
    EXPECT_FALSE(music->source->isPlaying());
    EXPECT_FALSE(ClipLibrary::ready(music->clipName()));
}

TEST(MusicControllerData, NamesEveryNumberOutOfRange) {
    struct Case {
        void (*spoil)(MusicController&);
        std::string problem;
    };
    const Case cases[] = {
        {[](MusicController& m) { m.tempo = 20; }, "the theme's tempo must be 60 to 200, not 20"},
        {[](MusicController& m) { m.level = 1.5f; }, "level must be 0 to 1"},
        {[](MusicController& m) { m.level = std::numeric_limits<float>::quiet_NaN(); },
         "level must be 0 to 1"},
        {[](MusicController& m) { m.pauseGain = -0.1f; }, "pauseGain must be 0 to 1"},
        {[](MusicController& m) { m.boostGain = 0.5f; },
         "boostGain must be at least 1 and keep level x boostGain within 1"},
        {[](MusicController& m) { m.level = 0.8f; },
         "boostGain must be at least 1 and keep level x boostGain within 1"},
        {[](MusicController& m) { m.fadeSeconds = 0; }, "fadeSeconds must be above 0"},
    };
    Scene scene;
    auto* source = scene.createEntity("Music")->addComponent<AudioSource>();
    for (const Case& c : cases) {
        MusicController m;
        m.source = source;
        c.spoil(m);
        std::vector<std::string> problems;
        m.validate(problems);
        EXPECT_EQ(problems, std::vector<std::string>{c.problem});
    }
    MusicController unplugged;
    std::vector<std::string> problems;
    unplugged.validate(problems);
    EXPECT_EQ(problems, std::vector<std::string>{"source needs the audio source the music plays on"});
}

} // namespace
