// Stress benchmark, headless: the stress level (the highway with ten times its cars and zombies)
// and the highway itself, each played on the autopilot with the same seed, in turns for a few
// rounds on an engine of its own each time. Prints each one's CPU per frame (the median over the
// rounds) and the cars and zombies it held on average, and the stress level's frame against the
// target of 2 ms. The frame of the window is bench/stress_frame_bench's.
//
//   build/bench/stress_bench [simulated-seconds] [rounds]
#include <algorithm>
#include <cstdio>
#include <ctime>
#include <optional>
#include <string>
#include <vector>

#include "platform/ads/ads_platform.h"
#include "platform/ads/house_ads.h"
#include "platform/app/application.h"
#include "platform/app/game_loop.h"
#include "platform/audio/audio.h"
#include "platform/audio/audio_device.h"
#include "platform/audio/clip_library.h"
#include "platform/core/engine.h"
#include "platform/core/log.h"
#include "platform/core/random.h"
#include "platform/scene/scene_manager.h"
#include "platform/storage/stored_settings.h"

using namespace rr;

namespace {

double cpuSeconds() {
    return static_cast<double>(std::clock()) / CLOCKS_PER_SEC;
}

struct Figures {
    double cpuPerFrame = 0; // seconds
    double cars = 0, zombies = 0;
    int64_t frames = 0;    // frames played on the level itself
    int64_t framesOff = 0; // frames after a run's end took the autopilot elsewhere
};

std::optional<Figures> play(const std::string& level, double simulated) {
    Engine engine;
    auto store = StoredSettings::inMemory();
    StoredSettings::setCurrent(store.get());
    Random::global().reseed(21);
    Application::Control::setAutopilot(true);
    // The figures are the game's own cost: no ad covers the run and suspends it.
    AdsPlatform::reset(21);
    HouseAdsSdk::Control::failLoads(true);
    std::optional<Figures> out;
    if (SceneManager::configure(ROADROT_SCENES_DIR).ok()) {
        GameLoop loop;
        if (SceneManager::loadNow(loop.scene(), level)) {
            const float dt = 1.0f / 60.0f;
            // A few seconds first, so one-time costs (first layout, first spawns) stay out.
            for (int i = 0; i < 120; ++i)
                loop.frame(dt);
            Figures f;
            const auto frames = static_cast<int64_t>(simulated / dt);
            double cpu = 0, cars = 0, zombies = 0;
            int64_t samples = 0;
            for (int64_t i = 0; i < frames; ++i) {
                // A run that ends plays again on the highway: only the level's own frames count.
                if (loop.scene().name != level) {
                    loop.frame(dt);
                    ++f.framesOff;
                    continue;
                }
                const double c0 = cpuSeconds();
                loop.frame(dt);
                cpu += cpuSeconds() - c0;
                ++f.frames;
                if (i % 30 == 0) {
                    ++samples;
                    loop.scene().forEachEntity([&](Entity& e) {
                        if (e.parent() || e.isPendingRemoval()) return;
                        cars += e.tag == "EnemyCars";
                        zombies += e.name == "SmartZombie" || e.name == "RoadZombie";
                    });
                }
            }
            if (f.frames > 0) {
                f.cpuPerFrame = cpu / static_cast<double>(f.frames);
                f.cars = cars / static_cast<double>(std::max<int64_t>(samples, 1));
                f.zombies = zombies / static_cast<double>(std::max<int64_t>(samples, 1));
                out = f;
            }
        }
    }
    StoredSettings::setCurrent(nullptr);
    return out;
}

} // namespace

int main(int argc, char** argv) {
    const double simulated = argc > 1 ? std::stod(argv[1]) : 120.0;
    const int rounds = argc > 2 ? std::max(1, std::stoi(argv[2])) : 3;
    long logLines = 0;
    setLogSink([&](std::string_view) { ++logLines; });
    Audio::init();
    ClipLibrary::prepareAll();

    const char* const levels[] = {"GamePlay", "StressHighway"};
    std::vector<Figures> runs[2];
    for (int r = 0; r < rounds; ++r)
        for (int l = 0; l < 2; ++l) {
            std::optional<Figures> f = play(levels[l], simulated);
            if (!f) {
                std::fprintf(stderr, "%s did not play\n", levels[l]);
                return 1;
            }
            runs[l].push_back(*f);
        }
    auto median = [](std::vector<Figures> v) {
        std::sort(v.begin(), v.end(),
                  [](const Figures& a, const Figures& b) { return a.cpuPerFrame < b.cpuPerFrame; });
        return v[v.size() / 2];
    };
    const Figures highway = median(runs[0]), stress = median(runs[1]);
    std::printf("stress level headless on the autopilot: %.0f simulated s, %d rounds, median of the rounds\n",
                simulated, rounds);
    for (int l = 0; l < 2; ++l) {
        const Figures& f = l ? stress : highway;
        std::printf(
            "  %-14s cpu per frame %7.1f us   on average %5.1f cars and %5.1f zombies in the scene%s\n",
            levels[l], 1e6 * f.cpuPerFrame, f.cars, f.zombies,
            f.framesOff ? " (the run ended: its replay on the highway not counted)" : "");
    }
    std::printf("  the stress level's frame: %.3f ms (target at most 2 ms%s), %.1f times the highway's,\n"
                "  with %.1f times its cars and %.1f times its zombies; %ld log lines\n",
                1e3 * stress.cpuPerFrame, stress.cpuPerFrame <= 2e-3 ? "" : ", missed",
                stress.cpuPerFrame / highway.cpuPerFrame, stress.cars / std::max(highway.cars, 1e-9),
                stress.zombies / std::max(highway.zombies, 1e-9), logLines);
    return 0;
}
