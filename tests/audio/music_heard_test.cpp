// The music as the player hears it: the game's own scenes run in real time on OpenAL's wave output
// (wave_output.h), things happen to them at set moments (a boost, the pause, the music volume, a
// shot), and the test measures what the device wrote. Times count from the moment the music
// starts, which waits for the theme to be rendered on the clip library's worker.
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <fstream>
#include <optional>
#include <ostream>
#include <string>
#include <thread>
#include <vector>

#include "audio/sound_analysis.h"
#include "audio/wave_output.h"
#include "hud/Zub_IngameUiControl.h"
#include "platform/ads/ads_platform.h"
#include "platform/ads/house_ads.h"
#include "platform/app/game_loop.h"
#include "platform/audio/audio.h"
#include "platform/audio/audio_device.h"
#include "platform/audio/openal_device.h"
#include "platform/core/engine.h"
#include "platform/core/random.h"
#include "platform/core/time.h"
#include "platform/input/input.h"
#include "platform/scene/scene_manager.h"
#include "platform/storage/stored_settings.h"
#include "presentation/MusicController.h"
#include "presentation/SoundController.h"
#include "progress/StoredKeys.h"

using namespace rr;

namespace {

struct Act {
    // Volley: all four guns at once.
    enum Kind { Boost, Pause, Resume, Volume, Shot, Volley };
    double at;
    Kind kind;
    float value = 0;
};

struct Window {
    double from, to;
};

// The loudness of one window over that of another, within a tolerance.
struct Ratio {
    const char* what;
    Window window, against;
    double expected, tolerance;
};

struct MusicCase {
    std::string label;
    std::string scene;
    double length;
    // Whether the scene's effects are heard; otherwise every source of its sound controller is kept
    // at volume 0, so what is measured is the music alone.
    bool effects;
    std::vector<Act> acts;
    std::vector<Window> heard = {}, silent = {};
    std::vector<Ratio> ratios = {};
};
void PrintTo(const MusicCase& c, std::ostream* os) {
    *os << c.label;
}

enum ChildStatus { kOk, kNoDevice = 3, kNoScene, kNoMusic };

void silenceEffects() {
    SoundController* s = SoundController::Static.get();
    if (!s) return;
    for (const auto& src : s->audioSources)
        if (src) src->volume = 0;
    if (s->bgSound) s->bgSound->volume = 0;
    if (s->Booster) s->Booster->volume = 0;
}

// Enemy cars would end the run (and the run's end ducks the music); the road is kept clear.
void clearTheRoad(Scene& scene) {
    std::vector<Entity*> cars;
    scene.forEachEntity([&](Entity& e) {
        if (e.activeSelf() && e.tag.find("EnemyCars") != std::string::npos) cars.push_back(&e);
    });
    for (Entity* e : cars)
        e->setActive(false);
}

void perform(const Act& a) {
    Zub_IngameUiControl* hud = Zub_IngameUiControl::Static.get();
    switch (a.kind) {
    case Act::Boost:
        if (hud) hud->OnButtonClick("N20");
        break;
    case Act::Pause:
        if (hud) hud->OnButtonClick("Pause");
        break;
    case Act::Resume:
        if (hud) hud->OnButtonClick("Resume");
        break;
    case Act::Volume:
        StoredKeys::MusicVolume.set(a.value);
        break;
    case Act::Shot:
        if (SoundController* s = SoundController::Static.get()) s->playSoundFromName("Bullet1");
        break;
    case Act::Volley:
        if (SoundController* s = SoundController::Static.get())
            for (int gun = 0; gun < 4; ++gun)
                s->playSoundFromName("Bullet1");
        break;
    }
}

MusicController* musicOf(Scene& scene) {
    MusicController* found = nullptr;
    scene.forEachEntity([&](Entity& e) {
        if (!found) found = e.getComponent<MusicController>();
    });
    return found;
}

// The child's whole life. Writes the moment the music started (seconds after the device opened)
// into `start`.
int playInChild(const MusicCase& c, const WaveOutput& out, const std::filesystem::path& start) {
    out.useInThisProcess();
    // The child's game plays on an engine of its own, as a run of the app does.
    Engine engine;
    if (!Audio::init(openOpenAlDevice())) return kNoDevice;
    using Clock = std::chrono::steady_clock;
    const auto opened = Clock::now();
    Random::global().reseed(7);
    // No ad ever fills here: an interstitial over the pause would silence what this test listens to.
    AdsPlatform::reset(7);
    HouseAdsSdk::Control::failLoads(true);
    auto store = StoredSettings::inMemory();
    StoredSettings::setCurrent(store.get());
    SceneManager::configure(ROADROT_SCENES_DIR);
    int status = kOk;
    {
        GameLoop loop;
        MusicController* music = nullptr;
        if (!SceneManager::loadNow(loop.scene(), c.scene) || !(music = musicOf(loop.scene())))
            return kNoScene;
        std::optional<Clock::time_point> t0;
        auto last = Clock::now();
        size_t next = 0;
        for (;;) {
            auto now = Clock::now();
            if (!t0 && music->source && music->source->isPlaying()) t0 = now;
            if (!t0 && now - opened > std::chrono::seconds(30)) {
                status = kNoMusic;
                break;
            }
            double t = t0 ? std::chrono::duration<double>(now - *t0).count() : -1;
            if (t >= c.length) break;
            loop.frame(std::chrono::duration<float>(now - last).count(), [&] {
                for (; t0 && next < c.acts.size() && c.acts[next].at <= t; ++next)
                    perform(c.acts[next]);
                if (!c.effects) silenceEffects();
                clearTheRoad(loop.scene());
            });
            last = now;
            std::this_thread::sleep_for(std::chrono::milliseconds(5));
        }
        if (t0) std::ofstream(start) << std::chrono::duration<double>(*t0 - opened).count();
    }
    Audio::shutdown();
    StoredSettings::setCurrent(nullptr);
    return status;
}

// What the device wrote while the case played, and when in it the music started.
struct Played {
    sound::Pcm pcm;
    double start = 0;
    double rms(Window w) const { return sound::rms(pcm.mono, pcm.rate, start + w.from, start + w.to); }
    // The loudest 50 ms of the window: a shot's burst, wherever the output's delay put it.
    double burst(Window w) const {
        double top = 0;
        for (double t = w.from; t + 0.05 <= w.to; t += 0.005)
            top = std::max(top, rms({t, t + 0.05}));
        return top;
    }
};

void play(const MusicCase& c, Played& p) {
    WaveOutput out(c.label);
    const auto start = out.dir() / "start.txt";
    int status = inChild([&] { return playInChild(c, out, start); }, 90);
    ASSERT_NE(status, kNoDevice) << "the child could not open OpenAL's wave output";
    ASSERT_NE(status, kNoScene) << c.scene << " did not load, or has no MusicController";
    ASSERT_NE(status, kNoMusic) << "the music never started";
    ASSERT_EQ(status, kOk);
    std::ifstream(start) >> p.start;
    auto pcm = sound::readWav(out.wav());
    ASSERT_TRUE(pcm.has_value());
    ASSERT_GE(pcm->seconds(), p.start + c.length - 0.2) << "the output is shorter than the run";
    p.pcm = std::move(*pcm);
}

class MusicHeard : public ::testing::TestWithParam<MusicCase> {};

TEST_P(MusicHeard, TheMusicSoundsAsTheMomentWants) {
    const MusicCase& c = GetParam();
    Played p;
    ASSERT_NO_FATAL_FAILURE(play(c, p));
    for (const Window& w : c.heard)
        EXPECT_GT(p.rms(w), 0.003) << "the music should be heard from " << w.from << " s to " << w.to << " s";
    for (const Window& w : c.silent)
        EXPECT_LT(p.rms(w), 1e-4) << "nothing should be heard from " << w.from << " s to " << w.to << " s";
    for (const Ratio& r : c.ratios) {
        double a = p.rms(r.window), b = p.rms(r.against);
        ASSERT_GT(b, 0) << r.what;
        EXPECT_NEAR(a / b, r.expected, r.tolerance) << r.what << ": " << a << " against " << b;
        std::printf("%s: %.3f against %.3f, %.2f times (%+.1f dB)\n", r.what, a, b, a / b,
                    20 * std::log10(a / b));
    }
}

// Every window keeps a second or more after the change before it (the level eases over about a
// second), and the music alone is measured unless the case is about the effects. A window of the
// music is compared with one of the same music, so its own ups and downs stay within the tolerance.
INSTANTIATE_TEST_SUITE_P(
    Scenes, MusicHeard,
    ::testing::Values(MusicCase{"TheMenuThemePlaysAndFollowsTheMusicVolumeDownToSilence",
                                "Mainmenu",
                                10.0,
                                false,
                                {{3.5, Act::Volume, 0.15f}, {7.2, Act::Volume, 0.0f}},
                                {{1.0, 3.4}},
                                {{8.8, 9.8}},
                                {{"a quarter of the default volume", {4.7, 7.1}, {1.0, 3.4}, 0.25, 0.08}}},
                      MusicCase{"TheDrivingThemeRisesInABoostAndDucksInThePause",
                                "GamePlay",
                                16.2,
                                false,
                                {{2.6, Act::Boost}, {10.2, Act::Pause}, {13.5, Act::Resume}},
                                {{1.0, 2.5}, {11.4, 13.4}},
                                {},
                                {{"the boost", {3.8, 7.5}, {1.0, 2.5}, 1.5, 0.2},
                                 {"after the boost", {8.8, 10.1}, {1.0, 2.5}, 1.0, 0.12},
                                 {"the pause", {11.4, 13.4}, {8.8, 10.1}, 0.3, 0.07},
                                 {"after the pause", {14.7, 16.1}, {8.8, 10.1}, 1.0, 0.12}}}),
    [](const auto& info) { return info.param.label; });

// Levels add as powers: what one sound adds to a mix is the square root of the difference.
double added(double mix, double without) {
    return std::sqrt(std::max(0.0, mix * mix - without * without));
}

// The engine note alone (music at 0), then the music joins at its default volume, then three
// shots over both. The music must stay well under the engine note, even at full volume in a boost
// (its level there follows from the default's: the volume and the boost only scale it), and every
// shot well over the music. Then the pause: its mute silences a shot, but not the ducked music.
TEST(MusicUnderTheEffects, TheEngineNoteAndTheShotsStayClearlyAboveTheMusicAndThePauseMutesOnlyThem) {
    const MusicCase c{"TheEffectsStayClearlyAboveTheMusic",
                      "GamePlay",
                      10.2,
                      true,
                      {{0.0, Act::Volume, 0.0f},
                       {2.6, Act::Volume, 0.6f},
                       {5.0, Act::Shot},
                       {6.0, Act::Shot},
                       {7.0, Act::Shot},
                       {7.8, Act::Pause},
                       {9.5, Act::Shot}}};
    Played p;
    ASSERT_NO_FATAL_FAILURE(play(c, p));
    const double engine = p.rms({1.0, 2.5});
    const double engineAndMusic = p.rms({3.8, 4.9});
    const double music = added(engineAndMusic, engine);
    ASSERT_GT(engine, 0.01);
    EXPECT_GT(music, 0.2 * engine) << "the music should be heard over the engine note";
    EXPECT_LT(music, 0.5 * engine) << "the music should sit 6 dB or more under the engine note";
    const double loudest = music / 0.6 * MusicController{}.boostGain;
    EXPECT_LT(loudest, 0.9 * engine) << "at full volume in a boost the music must stay under the engine note";
    for (double at : {5.0, 6.0, 7.0}) {
        // Over what plays just before it (the music swells and falls from bar to bar), and in a
        // window wide enough for a loaded machine's later output.
        // The game's mix puts a shot 13 to 18 dB over the music, depending on where in the bar it
        // falls; 9.5 dB is still a shot that cuts clearly through.
        double shot = added(p.burst({at, at + 0.6}), p.rms({at - 0.45, at - 0.05}));
        EXPECT_GT(shot, 3 * music) << "the shot at " << at << " s should burst 9.5 dB over the music";
        std::printf("shot at %.0f s: %.1f dB over the music\n", at, 20 * std::log10(shot / music));
    }
    const double paused = p.rms({8.9, 9.45});
    EXPECT_GT(paused, 0.003) << "the ducked music plays on in the pause";
    EXPECT_LT(p.burst({9.5, 9.8}), 1.5 * p.burst({8.9, 9.45})) << "a shot in the pause is muted";
    std::printf("in the pause: music %.4f, its loudest 50 ms %.4f, with a shot fired %.4f\n", paused,
                p.burst({8.9, 9.45}), p.burst({9.5, 9.8}));
    std::printf(
        "engine note %.4f, music %.4f (%.1f dB under it); at full volume in a boost %.4f (%.1f dB under)\n",
        engine, music, 20 * std::log10(engine / music), loudest, 20 * std::log10(engine / loudest));
}

// Four guns fired together over the engine note and the music, at the loudest the settings allow:
// the mix keeps its headroom, so not one sample reaches full scale.
TEST(MusicUnderTheEffects, FourGunsFiringTogetherNeverClip) {
    MusicCase c{"FourGunsNeverClip", "GamePlay", 6.0, true, {{0.0, Act::Volume, 1.0f}}};
    for (double at = 1.0; at < 5.5; at += 0.25)
        c.acts.push_back({at, Act::Volley});
    Played p;
    ASSERT_NO_FATAL_FAILURE(play(c, p));
    ASSERT_GT(p.burst({1.0, 5.5}), 0.05) << "the volleys should be heard";
    EXPECT_EQ(p.pcm.clipped, 0u) << "samples at full scale: the mix clipped";
    std::printf("four guns at once: loudest 50 ms %.3f, %zu samples at full scale\n", p.burst({1.0, 5.5}),
                p.pcm.clipped);
}

} // namespace
