// The synthesiser: every cue the game names exists, lasts as long as its part in the game wants,
// sounds like what it stands for, differs from every other cue and comes out the same every time.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <ostream>
#include <string>

#include "audio/sound_analysis.h"
#include "platform/audio/synth.h"

using namespace rr;

namespace {

constexpr int kRate = synth::kSampleRate;

std::vector<float> cue(const std::string& name) {
    auto s = synth::render(name);
    EXPECT_TRUE(s.has_value()) << name;
    return s ? sound::toFloat(*s) : std::vector<float>{};
}

double seconds(const std::vector<float>& s) {
    return static_cast<double>(s.size()) / kRate;
}

struct CueCase {
    std::string name;
    double minSeconds, maxSeconds;
    bool loops;
};
void PrintTo(const CueCase& c, std::ostream* os) {
    *os << c.name;
}

class EveryCue : public ::testing::TestWithParam<CueCase> {};

TEST_P(EveryCue, LastsAsLongAsItsPartAndUsesTheRangeWithoutClipping) {
    const CueCase& c = GetParam();
    auto s = cue(c.name);
    EXPECT_GE(seconds(s), c.minSeconds);
    EXPECT_LE(seconds(s), c.maxSeconds);
    EXPECT_EQ(synth::isLoop(c.name), c.loops);
    float peak = 0;
    for (float v : s)
        peak = std::max(peak, std::abs(v));
    EXPECT_GT(peak, 0.3f);
    EXPECT_LT(peak, 0.99f);
}

TEST_P(EveryCue, RendersTheSameSamplesEveryTime) {
    const CueCase& c = GetParam();
    EXPECT_EQ(synth::render(c.name), synth::render(c.name));
}

class OneShotCue : public EveryCue {};

TEST_P(OneShotCue, StartsAndEndsAtRestSoItDoesNotClick) {
    auto s = cue(GetParam().name);
    ASSERT_FALSE(s.empty());
    EXPECT_LT(std::abs(s.front()), 0.01f);
    EXPECT_LT(std::abs(s.back()), 0.01f);
}

// A loop's seam is heard as often as the loop repeats: the step from its last sample to its first
// must be no bigger than the steps inside it.
class LoopCue : public EveryCue {};

TEST_P(LoopCue, JoinsItsEndToItsStartWithoutAJump) {
    auto s = cue(GetParam().name);
    ASSERT_GT(s.size(), 2u);
    std::vector<float> steps;
    for (size_t i = 1; i < s.size(); ++i)
        steps.push_back(std::abs(s[i] - s[i - 1]));
    std::sort(steps.begin(), steps.end());
    float typical = steps[steps.size() * 999 / 1000];
    EXPECT_LE(std::abs(s.front() - s.back()), typical);
}

const CueCase kOneShots[] = {
    {"Click", 0.02, 0.08, false},    {"Bullet1", 0.2, 0.6, false},   {"crash", 1.0, 1.4, false},
    {"CarHit", 0.2, 0.4, false},     {"ZomieRoar", 0.7, 1.1, false}, {"ZomieHit", 0.15, 0.35, false},
    {"ZomieRoar2", 0.3, 0.7, false}, {"Bite", 0.15, 0.35, false},    {"Purchase", 0.5, 0.9, false},
};
const CueCase kLoops[] = {{"engine", 0.5, 2.0, true}, {"boost", 0.5, 2.0, true}, {"skid", 0.5, 2.0, true}};
// The menu's and the driving scene's themes, and one in a major key at an odd tempo: 8 bars of
// 100 bpm are 19.2 s, of 140 bpm 13.71 s, 4 bars of 97 bpm 9.9 s.
const CueCase kMusic[] = {{"music/100/45/minor/25/8/2", 19.19, 19.21, true},
                          {"music/140/40/minor/90/8/3", 13.70, 13.72, true},
                          {"music/97/52/major/60/4/11", 9.89, 9.91, true}};
auto cueName = [](const auto& info) {
    std::string n = info.param.name;
    std::replace(n.begin(), n.end(), '/', '_');
    return n;
};

INSTANTIATE_TEST_SUITE_P(OneShots, EveryCue, ::testing::ValuesIn(kOneShots), cueName);
INSTANTIATE_TEST_SUITE_P(Loops, EveryCue, ::testing::ValuesIn(kLoops), cueName);
INSTANTIATE_TEST_SUITE_P(OneShots, OneShotCue, ::testing::ValuesIn(kOneShots), cueName);
INSTANTIATE_TEST_SUITE_P(Loops, LoopCue, ::testing::ValuesIn(kLoops), cueName);
INSTANTIATE_TEST_SUITE_P(Music, EveryCue, ::testing::ValuesIn(kMusic), cueName);
INSTANTIATE_TEST_SUITE_P(Music, LoopCue, ::testing::ValuesIn(kMusic), cueName);

TEST(Synth, KnowsExactlyTheCuesTheGameNames) {
    EXPECT_EQ(synth::cueNames(),
              (std::vector<std::string>{"Click", "Bullet1", "crash", "CarHit", "ZomieRoar", "ZomieHit",
                                        "ZomieRoar2", "Bite", "Purchase", "engine", "boost", "skid"}));
    EXPECT_FALSE(synth::render("Crash").has_value()); // names are exact
    EXPECT_FALSE(synth::render("").has_value());
    EXPECT_FALSE(synth::isLoop("nothing"));
}

// No two cues may be mistaken for each other: where their energy lies in the spectrum differs
// by a good part of the whole.
TEST(Synth, EveryTwoCuesSpreadTheirEnergyDifferentlyOverTheSpectrum) {
    std::vector<std::vector<double>> profiles;
    for (const auto& n : synth::cueNames())
        profiles.push_back(sound::octaveProfile(sound::spectrum(cue(n), kRate)));
    const auto& names = synth::cueNames();
    for (size_t i = 0; i < names.size(); ++i)
        for (size_t j = i + 1; j < names.size(); ++j) {
            double d = 0;
            for (size_t k = 0; k < profiles[i].size(); ++k)
                d += std::abs(profiles[i][k] - profiles[j][k]);
            EXPECT_GT(d, 0.4) << names[i] << " and " << names[j];
        }
}

TEST(Synth, TheClickIsAShortHighTick) {
    auto s = cue("Click");
    EXPECT_LT(seconds(s), 0.08);
    EXPECT_GT(sound::spectrum(s, kRate).centroidHz(), 1800);
}

TEST(Synth, TheGunshotIsACrackAndAThumpThatDieAtOnce) {
    auto s = cue("Bullet1");
    auto env = sound::envelope(s, 10);
    EXPECT_EQ(env[0], 1.0); // loudest at once
    EXPECT_LT(env[4], 0.15);
    auto sp = sound::spectrum(s, kRate);
    EXPECT_GT(sp.share(20, 150), 0.3);     // the thump
    EXPECT_GT(sp.share(2000, 16000), 0.1); // the crack
}

TEST(Synth, TheCrashRingsOnWithMetallicPartials) {
    auto s = cue("crash");
    EXPECT_GT(sound::rms(s, kRate, 0.6, 0.9), 0.1 * sound::rms(s, kRate, 0.0, 0.1));
    // Ringing metal stands out of the noise as narrow peaks, far above the noise floor around them.
    auto sp = sound::spectrum(s, kRate);
    std::vector<double> mid(sp.power.begin() + static_cast<long>(1000 / sp.binHz),
                            sp.power.begin() + static_cast<long>(4000 / sp.binHz));
    double top = *std::max_element(mid.begin(), mid.end());
    std::nth_element(mid.begin(), mid.begin() + static_cast<long>(mid.size() / 2), mid.end());
    EXPECT_GT(top, 100 * mid[mid.size() / 2]);
}

TEST(Synth, TheCarHitIsAThudUnderAScrape) {
    auto sp = sound::spectrum(cue("CarHit"), kRate);
    EXPECT_GT(sp.share(20, 150), 0.2);
    EXPECT_GT(sp.share(1000, 4000), 0.2);
}

// The pitch over successive stretches of a voice.
std::vector<double> pitchTrack(const std::vector<float>& s, double from, double to, double lo, double hi) {
    std::vector<double> track;
    for (double t = from; t + 0.05 <= to; t += 0.05)
        track.push_back(sound::pitchHz(s, kRate, static_cast<size_t>(t * kRate),
                                       static_cast<size_t>((t + 0.05) * kRate), lo, hi));
    return track;
}

TEST(Synth, TheRoarIsALowGrowlWithVibratoAndTheSnarlHigherAndShorter) {
    auto roar = cue("ZomieRoar"), snarl = cue("ZomieRoar2");
    auto roarPitch = pitchTrack(roar, 0.15, 0.65, 50, 400);
    auto snarlPitch = pitchTrack(snarl, 0.05, 0.35, 50, 400);
    auto mean = [](const std::vector<double>& v) {
        double m = 0;
        for (double x : v)
            m += x;
        return m / static_cast<double>(v.size());
    };
    EXPECT_GT(mean(roarPitch), 70);
    EXPECT_LT(mean(roarPitch), 130);
    EXPECT_GT(mean(snarlPitch), 1.5 * mean(roarPitch));
    EXPECT_LT(seconds(snarl), seconds(roar));
    // A voice that wavers: its pitch moves by several per cent from stretch to stretch.
    auto [lo, hi] = std::minmax_element(roarPitch.begin(), roarPitch.end());
    EXPECT_GT((*hi - *lo) / mean(roarPitch), 0.05);
}

TEST(Synth, TheZombieHitIsAShortLowSmack) {
    auto s = cue("ZomieHit");
    // Short: under a third of a second, over well before the roar that follows it, and a smack:
    // loudest at once, and its sound spent within the first tenth of a second.
    EXPECT_GE(seconds(s), 0.15);
    EXPECT_LE(seconds(s), 0.3);
    EXPECT_LT(seconds(s), seconds(cue("ZomieRoar")) / 2);
    EXPECT_EQ(sound::envelope(s, 10)[0], 1.0);
    const double early = sound::rms(s, kRate, 0, 0.1), late = sound::rms(s, kRate, 0.1, seconds(s));
    EXPECT_LT(late, 0.25 * early) << "a thud, not a rumble";
    // Low: most of its energy sits below 2 kHz, with little of a hiss above 4 kHz.
    auto sp = sound::spectrum(s, kRate);
    EXPECT_LT(sp.centroidHz(), 1500);
    EXPECT_GT(sp.share(20, 2000), 0.8);
    EXPECT_LT(sp.share(4000, 22050), 0.1);
}

TEST(Synth, TheEngineIsASteadyNoteWithHarmonics) {
    auto s = cue("engine");
    EXPECT_NEAR(sound::pitchHz(s, kRate, 0, s.size(), 40, 200), 70, 1.0);
    auto env = sound::envelope(s, 10);
    EXPECT_GT(*std::min_element(env.begin(), env.end()), 0.8);
    auto sp = sound::spectrum(s, kRate);
    EXPECT_GT(sp.share(100, 2000), 0.2); // more than a sine: sawtooth-like overtones
}

TEST(Synth, TheBoostIsASteadyHissOverARoar) {
    auto s = cue("boost");
    auto env = sound::envelope(s, 10);
    EXPECT_GT(*std::min_element(env.begin(), env.end()), 0.7);
    auto sp = sound::spectrum(s, kRate);
    EXPECT_GT(sp.share(4000, 22050), 0.15);
    EXPECT_GT(sp.share(20, 250), 0.2);
}

} // namespace
