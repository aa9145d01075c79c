// Sound that is really made: each case plays in a child process on OpenAL's wave output
// (wave_output.h), and the test then measures what the device wrote.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <optional>
#include <ostream>
#include <string>
#include <thread>
#include <vector>

#include "audio/sound_analysis.h"
#include "audio/wave_output.h"
#include "platform/audio/audio.h"
#include "platform/audio/audio_device.h"
#include "platform/audio/audio_listener.h"
#include "platform/audio/audio_source.h"
#include "platform/audio/clip_library.h"
#include "platform/audio/openal_device.h"
#include "platform/core/log.h"
#include "platform/core/scene.h"

using namespace rr;

namespace {

// What the child does at a moment of its run, in seconds after the device opened.
struct Step {
    // AllMute / AllUnmute: the player's mute; EngineGain: the engine group's gain to `value`.
    enum Kind { Play, PlayOneShot, Mute, Unmute, Volume, Pitch, AllMute, AllUnmute, EngineGain };
    // Seconds into the run. Steps must be listed in ascending order of this, because the child
    // stops at the first one that isn't due yet, so a step listed too late would run late.
    double at;
    Kind kind;
    std::string clip = {};
    float value = 0;
};

// Seconds from the start of the wave file. The test reads the same numbers as seconds on the
// child's clock, so the two are treated as starting together.
struct Window {
    double from, to;
};

// Cases fill this struct by position, so a field inserted in the middle shifts the meaning of
// every later value in them. Leaving out the trailing fields skips their checks.
struct HeardCase {
    std::string label;
    std::vector<Step> steps;
    double length; // of the whole run
    // Silent means an RMS below 1e-4 and loud means one above 0.01. A level between the two fails
    // either check, so a faint sound never passes for one or the other.
    std::vector<Window> silent, loud;
    // What the source says of itself at these moments (checked in the child).
    std::vector<std::pair<double, bool>> playingAt = {};
    // The engine's pitch in the second window over that in the first.
    std::optional<double> pitchRatio = std::nullopt;
    // Read only when pitchRatio is set.
    Window pitchBefore = {}, pitchAfter = {};
};
// GoogleTest finds this overload by the argument's type and uses it to print the parameter by its
// label.
void PrintTo(const HeardCase& c, std::ostream* os) {
    *os << c.label;
}

// The child's exit status when the source's isPlaying() was wrong at playingAt[i].
constexpr int kWrongPlayingState = 10;

// The child's whole life: plays the steps on a live device writing to the wave file.
int renderInChild(const HeardCase& c, const WaveOutput& out) {
    // Comes before the device is opened, since the choice of output has to be in place by then.
    out.useInThisProcess();
    // Status 3 stays below kWrongPlayingState, so the parent can tell a device that didn't open
    // from a failed isPlaying() check.
    if (!Audio::init(openOpenAlDevice())) return 3;
    {
        // The inner block destroys the scene, with its listener and source, before
        // Audio::shutdown() is reached below.
        Scene scene;
        auto* listener = scene.createEntity("Camera")->addComponent<AudioListener>();
        auto* source = scene.createEntity("Sound")->addComponent<AudioSource>();
        // Puts the source in the group whose gain the EngineGain step changes; in another group
        // that step would not be aimed at it.
        source->group = AudioGroup::Engine;
        using Clock = std::chrono::steady_clock;
        const auto start = Clock::now();
        auto last = start;
        // Both cursors only move forward, so each step runs once and each check is made once.
        size_t next = 0, nextCheck = 0;
        for (;;) {
            auto now = Clock::now();
            double t = std::chrono::duration<double>(now - start).count();
            if (t >= c.length) break;
            // Runs everything that has come due, not just one step, so a slow pass catches up in
            // order. After a pass that lasted from 0.7 s to 1.1 s, steps at 0.8 and 1.0 both run
            // here.
            for (; next < c.steps.size() && c.steps[next].at <= t; ++next) {
                const Step& s = c.steps[next];
                switch (s.kind) {
                case Step::Play:
                    source->clip = AudioClip{s.clip};
                    // Whether the sound repeats comes from the library's entry for the clip, so a
                    // case only has to name it.
                    source->loop = ClipLibrary::get(s.clip)->loop;
                    source->play();
                    break;
                case Step::PlayOneShot:
                    source->playOneShot(AudioClip{s.clip});
                    break;
                case Step::Mute:
                case Step::Unmute:
                    listener->setEnabled(s.kind == Step::Unmute);
                    break;
                case Step::Volume:
                    source->volume = s.value;
                    break;
                case Step::Pitch:
                    source->pitch = s.value;
                    break;
                case Step::AllMute:
                case Step::AllUnmute:
                    Audio::setAllMuted(s.kind == Step::AllMute);
                    break;
                case Step::EngineGain:
                    Audio::setGroupGain(AudioGroup::Engine, s.value);
                    break;
                }
            }
            // The update follows the steps, so it sees what they changed in the same pass. It is
            // given the real time since the previous pass, which keeps game time level with the
            // device's output.
            Audio::update(std::chrono::duration<float>(now - last).count());
            last = now;
            // Checked after the update, so the answer includes the steps and time of this pass.
            // The index is added to the status: a wrong answer at playingAt[2] returns 12.
            for (; nextCheck < c.playingAt.size() && c.playingAt[nextCheck].first <= t; ++nextCheck)
                if (source->isPlaying() != c.playingAt[nextCheck].second)
                    return kWrongPlayingState + static_cast<int>(nextCheck);
            std::this_thread::sleep_for(std::chrono::milliseconds(5));
        }
    }
    Audio::shutdown();
    return 0;
}

// The child inherits the case and the output object from the fixture, so nothing has to be passed
// to it; only its exit status and the wave file come back.
class Heard : public ::testing::TestWithParam<HeardCase> {
  protected:
    int render() {
        return inChild([&] { return renderInChild(GetParam(), out); });
    }

    // Must be declared before wav, which is initialised from it.
    WaveOutput out{GetParam().label};
    std::filesystem::path wav = out.wav();
};

TEST_P(Heard, TheDeviceOutputSoundsExactlyWhenTheGameMeansIt) {
    const HeardCase& c = GetParam();
    int status = render();
    // The message indexes playingAt, but it is evaluated only when the assertion fails. With
    // status 0 the index would be -10.
    ASSERT_LT(status, kWrongPlayingState)
        << "isPlaying() was wrong at " << c.playingAt[status - kWrongPlayingState].first << " s";
    ASSERT_EQ(status, 0) << "the child could not open OpenAL's wave output";
    auto pcm = sound::readWav(wav);
    ASSERT_TRUE(pcm.has_value()) << wav;
    ASSERT_GT(pcm->rate, 0);
    // Allows the file to fall 0.15 s short of the run, as the output lags the calls. A much
    // shorter file would leave the later windows without sound to measure.
    ASSERT_GE(pcm->seconds(), c.length - 0.15) << "the output is shorter than the run";
    for (const Window& w : c.silent)
        EXPECT_LT(sound::rms(pcm->mono, pcm->rate, w.from, w.to), 1e-4)
            << "should be silent from " << w.from << " s to " << w.to << " s";
    for (const Window& w : c.loud)
        EXPECT_GT(sound::rms(pcm->mono, pcm->rate, w.from, w.to), 0.01)
            << "should be heard from " << w.from << " s to " << w.to << " s";
    if (c.pitchRatio) {
        // Turns the window's seconds into sample indexes: at a rate of 44100, 0.4 s becomes sample
        // 17640.
        auto pitch = [&](Window w) {
            return sound::pitchHz(pcm->mono, pcm->rate, static_cast<size_t>(w.from * pcm->rate),
                                  static_cast<size_t>(w.to * pcm->rate), 40, 400);
        };
        // Only the ratio is judged, so the clip's own pitch needn't be known. For an expected 2.0
        // the 5% tolerance accepts 1.9 to 2.1.
        double before = pitch(c.pitchBefore), after = pitch(c.pitchAfter);
        ASSERT_GT(before, 0);
        EXPECT_NEAR(after / before, *c.pitchRatio, 0.05 * *c.pitchRatio)
            << before << " Hz, then " << after << " Hz";
    }
}

// The output runs on wall time, a little behind the calls: windows keep a tenth of a second or
// more away from every step.
INSTANTIATE_TEST_SUITE_P(
    Runs, Heard,
    ::testing::Values(
        HeardCase{"ACrashIsHeardOnceItPlaysAndEnds",
                  {{0.4, Step::Play, "crash"}},
                  2.2,
                  {{0.0, 0.35}, {1.95, 2.15}},
                  {{0.5, 1.0}},
                  {{0.3, false}, {1.0, true}, {1.95, false}}},
        HeardCase{"AMutedListenerSilencesEverything",
                  {{0.0, Step::Mute}, {0.4, Step::PlayOneShot, "crash"}},
                  1.6,
                  {{0.0, 1.55}},
                  {},
                  {{1.0, true}}},
        HeardCase{"SwitchingTheListenerBackOnBringsTheSoundBack",
                  {{0.0, Step::Mute}, {0.3, Step::Play, "engine"}, {1.0, Step::Unmute}},
                  1.8,
                  {{0.0, 0.95}},
                  {{1.15, 1.75}}},
        HeardCase{"TheBoostIsSilentAtVolumeZeroAndHeardWhenTurnedUp",
                  {{0.0, Step::Volume, "", 0.0f}, {0.3, Step::Play, "boost"}, {1.0, Step::Volume, "", 1.0f}},
                  1.8,
                  {{0.0, 0.95}},
                  {{1.15, 1.75}},
                  {{0.6, true}}},
        HeardCase{"ThePlayersMuteSilencesARunningSoundAndLiftingItBringsItBack",
                  {{0.1, Step::Play, "engine"}, {0.8, Step::AllMute}, {1.5, Step::AllUnmute}},
                  2.2,
                  {{0.95, 1.45}},
                  {{0.3, 0.7}, {1.65, 2.15}},
                  {{1.2, true}}},
        HeardCase{"TheEngineGroupsGainReachesAPlayingEngineAtOnce",
                  {{0.1, Step::Play, "engine"},
                   {0.8, Step::EngineGain, "", 0.0f},
                   {1.5, Step::EngineGain, "", 1.0f}},
                  2.2,
                  {{0.95, 1.45}},
                  {{0.3, 0.7}, {1.65, 2.15}}},
        HeardCase{"ThePitchFieldBendsTheRunningEngine",
                  {{0.2, Step::Play, "engine"}, {1.0, Step::Pitch, "", 2.0f}},
                  1.8,
                  {{0.0, 0.15}},
                  {{0.4, 1.7}},
                  {},
                  2.0,
                  {0.4, 0.9},
                  {1.2, 1.7}}),
    [](const auto& info) { return info.param.label; });

// A wave output whose file cannot be made does not open: a machine without sound, made to order,
// whose sound library complains on standard error as ALSA does on a machine without a card.
TEST(NoDevice, TheGameSaysSoInOneLineAndGoesOnSilently) {
    // The process id keeps test runs going on at the same time out of each other's directory.
    auto dir = std::filesystem::temp_directory_path() / ("roadrot-nodevice-" + std::to_string(::getpid()));
    std::filesystem::create_directories(dir);
    auto conf = dir / "alsoft.conf", errors = dir / "stderr.txt";
    // The "missing" directory is never created, which is why the wave file cannot be made.
    std::ofstream(conf) << "[wave]\nfile = " << (dir / "missing" / "out.wav").string() << "\n";
    enum { kOk, kOpened, kWrongLog, kWrongState, kNoErrorText };
    int status = inChild([&] {
        // Redirecting the descriptor itself also catches what a C library writes to standard
        // error, which replacing a C++ stream would not.
        int err = ::open(errors.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
        ::dup2(err, STDERR_FILENO);
        ::unsetenv("ALSOFT_LOGLEVEL");
        ::setenv("ALSOFT_DRIVERS", "wave", 1);
        ::setenv("ALSOFT_CONF", conf.c_str(), 1);
        std::vector<std::string> lines;
        std::string error;
        {
            // The capture ends with this block, before logLine() below, so that the line logged
            // there reaches the error file. The error and the lines are copied out first because
            // they are needed afterwards.
            LogCapture log;
            Status opened = Audio::init(openOpenAlDevice());
            if (opened) return kOpened;
            error = opened.error();
            lines = log.lines();
        }
        if (error.empty()) return kNoErrorText;
        if (lines.size() != 1 || lines[0] != "No sound device: playing silently (" + error + ")")
            return kWrongLog;
        logLine(lines[0]); // to the file, for the parent to compare
        Scene scene;
        auto* s = scene.createEntity("Sound")->addComponent<AudioSource>();
        s->playOneShot(AudioClip{"crash"});
        // Two half-second updates with no device: the one-shot must still count as playing after a
        // full second of game time.
        Audio::update(0.5f);
        Audio::update(0.5f);
        if (Audio::hasDevice() || !s->isPlaying()) return kWrongState;
        return kOk;
    });
    // These checks are EXPECTs, so a failure still reaches the removal of the directory at the
    // end.
    EXPECT_EQ(status, kOk);
    std::ifstream in(errors);
    std::string all((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    // Searching backwards from position 0 can match only at the very start, so this is a prefix
    // test: text from the sound library ahead of the game's line fails it.
    EXPECT_EQ(all.rfind("No sound device: playing silently (", 0), 0u) << all;
    EXPECT_EQ(std::count(all.begin(), all.end(), '\n'), 1) << "nothing but the game's line:\n" << all;
    std::filesystem::remove_all(dir);
}

} // namespace
