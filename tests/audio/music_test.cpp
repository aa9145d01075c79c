// The music the synthesiser writes: a theme's name says all it is, its length is its bars at its
// tempo, its numbers change what is heard, and it is rendered on the clip library's worker.
#include <gtest/gtest.h>

#include <chrono>
#include <optional>
#include <ostream>
#include <string>
#include <thread>

#include "audio/sound_analysis.h"
#include "platform/audio/clip_library.h"
#include "platform/audio/music.h"
#include "platform/audio/synth.h"
#include "platform/core/log.h"

using namespace rr;

namespace {

struct NameCase {
    std::string name;
    std::optional<music::Theme> theme;
};
void PrintTo(const NameCase& c, std::ostream* os) {
    *os << '"' << c.name << '"';
}

class ThemeName : public ::testing::TestWithParam<NameCase> {};

TEST_P(ThemeName, ReadsAsTheThemeItNamesOrAsNone) {
    const NameCase& c = GetParam();
    EXPECT_EQ(music::parse(c.name), c.theme);
    EXPECT_EQ(synth::knows(c.name), c.theme.has_value());
    if (c.theme) {
        EXPECT_EQ(music::clipName(*c.theme), c.name);
    }
}

INSTANTIATE_TEST_SUITE_P(
    Names, ThemeName,
    ::testing::Values(NameCase{"music/140/40/minor/90/8/3", music::Theme{140, 40, true, 90, 8, 3}},
                      NameCase{"music/60/28/major/0/1/0", music::Theme{60, 28, false, 0, 1, 0}},
                      NameCase{"music/200/64/minor/100/32/9999", music::Theme{200, 64, true, 100, 32, 9999}},
                      NameCase{"music/140/40/minor/90/8", std::nullopt},    // a number short
                      NameCase{"music/140/40/minor/90/8/3/", std::nullopt}, // one too many
                      NameCase{"music/140/40/dorian/90/8/3", std::nullopt}, // no such mode
                      NameCase{"music/201/40/minor/90/8/3", std::nullopt},  // too fast
                      NameCase{"music/140/40/minor/101/8/3", std::nullopt}, // past full drive
                      NameCase{"music/140/40/minor/90/0/3", std::nullopt},  // no bars
                      NameCase{"music/140/040/minor/90/8/3", std::nullopt}, // one spelling per theme
                      NameCase{"music/140/-40/minor/90/8/3", std::nullopt},
                      NameCase{"music/x/40/minor/90/8/3", std::nullopt},
                      NameCase{"Music/140/40/minor/90/8/3", std::nullopt}, NameCase{"music/", std::nullopt},
                      NameCase{"", std::nullopt}));

TEST(Theme, NamesWhatIsWrongWithItsNumbers) {
    EXPECT_EQ(music::problem({}), "");
    EXPECT_EQ(music::problem({.tempo = 40}), "tempo must be 60 to 200, not 40");
    EXPECT_EQ(music::problem({.key = 80}), "key must be 28 to 64, not 80");
    EXPECT_EQ(music::problem({.drive = -1}), "drive must be 0 to 100, not -1");
    EXPECT_EQ(music::problem({.bars = 33}), "bars must be 1 to 32, not 33");
    EXPECT_EQ(music::problem({.seed = 10000}), "seed must be 0 to 9999, not 10000");
}

double highShare(const music::Theme& t) {
    auto s = sound::toFloat(music::render(t));
    return sound::spectrum(s, synth::kSampleRate).share(5000, 16000);
}

// Cymbals come in with the drive: a driving theme has far more of its energy up high than a calm
// one of the same chords.
TEST(Theme, TheDriveBringsInTheDrums) {
    music::Theme calm{.tempo = 120, .key = 45, .minor = true, .drive = 10, .bars = 2, .seed = 1};
    music::Theme driving = calm;
    driving.drive = 90;
    EXPECT_GT(highShare(driving), 3 * highShare(calm));
}

TEST(Theme, EveryNumberMakesAnotherPiece) {
    const music::Theme base{.tempo = 120, .key = 45, .minor = true, .drive = 60, .bars = 2, .seed = 1};
    const auto samples = music::render(base);
    for (music::Theme other :
         {music::Theme{base.tempo, 47, true, 60, 2, 1}, music::Theme{120, 45, false, 60, 2, 1},
          music::Theme{120, 45, true, 61, 2, 1}, music::Theme{120, 45, true, 60, 2, 2}})
        EXPECT_NE(music::render(other), samples) << music::clipName(other);
}

// Seconds of music take longer to render than a frame lasts; the worker renders them while the
// game goes on, and the game asks whether they are ready instead of waiting.
TEST(ClipLibraryWorker, RendersMusicInTheBackgroundUntilItIsReady) {
    const std::string name = "music/111/41/major/70/2/77";
    ASSERT_FALSE(ClipLibrary::ready(name));
    ClipLibrary::prepareInBackground(name);
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(30);
    while (!ClipLibrary::ready(name) && std::chrono::steady_clock::now() < deadline)
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    ClipLibrary::finishPreparing();
    ASSERT_TRUE(ClipLibrary::ready(name));
    const Clip* clip = ClipLibrary::get(name);
    ASSERT_NE(clip, nullptr);
    EXPECT_TRUE(clip->loop);
    EXPECT_EQ(clip->samples, music::render(*music::parse(name)));
}

TEST(ClipLibraryWorker, AnUnknownNameIsLoggedAndNeverReady) {
    LogCapture log;
    ClipLibrary::prepareInBackground("music/999/41/major/70/2/77");
    ClipLibrary::finishPreparing();
    EXPECT_FALSE(ClipLibrary::ready("music/999/41/major/70/2/77"));
    EXPECT_EQ(log.lines(), (std::vector<std::string>{"Unknown sound clip \"music/999/41/major/70/2/77\""}));
}

} // namespace
