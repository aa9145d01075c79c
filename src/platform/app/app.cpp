#include "platform/app/app.h"

#include <chrono>
#include <cstdio>
#include <fstream>
#include <random>
#include <sstream>
#include <thread>

#include "platform/ads/ad_overlay.h"
#include "platform/ads/ads_platform.h"
#include "platform/app/application.h"
#include "platform/app/dump.h"
#include "platform/app/frame_pacing.h"
#include "platform/app/game_loop.h"
#include "platform/app/input_script.h"
#include "platform/app/options.h"
#include "platform/app/window.h"
#include "platform/app/window_backend.h"
#include "platform/audio/audio.h"
#include "platform/core/engine.h"
#include "platform/core/log.h"
#include "platform/core/random.h"
#include "platform/core/time.h"
#include "platform/input/input.h"
#include "platform/input/sdl_input.h"
#include "platform/render/procedural_textures.h"
#include "platform/render/screen.h"
#include "platform/scene/scene_manager.h"
#include "platform/storage/stored_settings.h"
#include "platform/ui/notice.h"

namespace rr {
namespace {

void say(const std::string& s) {
    std::fprintf(stderr, "road-rot: %s\n", s.c_str());
}

void sayNoWindow(const std::string& why) {
    say(why);
    say("to play without a window: ./play --headless (add --seconds S or --input FILE)");
}

// How long a headless run that only its script can end waits for a button the script names.
constexpr double kButtonWait = 120;

std::string seconds1(double s) {
    char text[32];
    std::snprintf(text, sizeof text, "%.1f", s);
    return text;
}

// The headless backend: no window, no sound device, input from the script, a fixed frame time.
int runHeadless(GameLoop& loop, const Options& o, InputScriptPlayer* script) {
    const double dt = o.frameTime.value_or(1.0 / 60.0);
    std::optional<double> seconds = o.seconds;
    if (!o.frames && !seconds && !script) {
        seconds = 60.0;
        say("headless run of 60 s (set --seconds or --frames for another length)");
    }
    // Nothing else would end a scripted run without --frames or --seconds: it ends with its script.
    const bool endsWithScript = script && !o.frames && !seconds;
    // Unpaced, a headless run goes as fast as it can; paced (--fps), downloads from a real server
    // arrive at the frame they would in play.
    const bool paced = o.fpsGiven && o.fps > 0;
    const auto period = std::chrono::duration<double>(paced ? 1.0 / o.fps : 0.0);
    auto next = std::chrono::steady_clock::now();
    int64_t frame = 0;
    double now = 0;
    int status = 0;
    // No accelerometer here: the script's steering keys tilt a virtual phone, as in the window.
    TiltEmulation phone;
    for (;;) {
        if (o.frames && frame >= *o.frames) break;
        if (seconds && now + 1e-9 >= *seconds) break;
        loop.frame(static_cast<float>(dt), [&] {
            if (script) script->feed(now, loop.scene());
            phone.feed(static_cast<float>(dt));
        });
        // Nothing is drawn, so a screenshot asked for fails (one log line from whoever asked).
        Screen::Control::takeCaptures({});
        ++frame;
        now += dt;
        if (paced) {
            next += std::chrono::duration_cast<std::chrono::steady_clock::duration>(period);
            std::this_thread::sleep_until(next);
        }
        if (Application::quitRequested() || (script && script->quitRequested())) break;
        if (!endsWithScript) continue;
        if (script->finished()) {
            say("the input script is over at " + seconds1(now) +
                " s, and so is the run (a quit line, --seconds or --frames ends it elsewhere)");
            break;
        }
        if (const ScriptEvent* e = script->waitingFor(); e && now - script->waitingSince() >= kButtonWait) {
            say("input script line " + std::to_string(e->line) + ": no active button \"" +
                scriptExcerpt(e->text) + "\" came in " + seconds1(kButtonWait) + " s; ending the run");
            status = 2;
            break;
        }
    }
    if (status == 0 && script)
        if (const ScriptEvent* e = script->waitingFor())
            say("input script line " + std::to_string(e->line) + ": the button \"" + scriptExcerpt(e->text) +
                "\" never became active");
    return status;
}

int run(const Options& o, InputScriptPlayer* script) {
    GameLoop loop;
    bool started =
        o.scene ? SceneManager::loadNow(loop.scene(), *o.scene) : SceneManager::loadNow(loop.scene(), 0);
    if (!started) {
        say("the first scene did not load (see the lines above)");
        return 1;
    }
    int status;
    if (o.headless) {
        status = runHeadless(loop, o, script);
    } else {
        WindowRun w = runWindow(loop, o, script);
        if (!w.started && w.noBackend) {
            say(w.error);
            w.status = runHeadless(loop, o, script);
        } else if (!w.started) {
            sayNoWindow(w.error);
            return 1;
        }
        status = w.status;
    }
    if (o.dumpFile && !writeSnapshot(loop.scene(), *o.dumpFile)) return 1;
    return status;
}

} // namespace

int runApp(const std::vector<std::string>& args, const std::filesystem::path& defaultScenesDir,
           const std::function<void()>& storeOpened) {
    // Everything the platform keeps lives in this run's engine: a second run in the same process
    // starts as fresh as the first, whatever the first left behind.
    Engine engine;
    ParsedOptions parsed = parseOptions(args);
    if (!parsed.error.empty()) {
        say(parsed.error);
        return 2;
    }
    const Options& o = parsed.options;
    if (o.help) {
        std::fputs(usageText().c_str(), stdout);
        return 0;
    }
    if (o.version) {
        std::fputs(versionText().c_str(), stdout);
        return 0;
    }

    if (std::string why = checkOptionFiles(o); !why.empty()) {
        say(why);
        return 2;
    }
    // Said first and alone: a player without a display needs to hear that, not about sound or saves.
    if (std::string why; !o.headless && !Window::displayAvailable(why)) {
        sayNoWindow(why);
        return 1;
    }
    // The renderer's textures are painted while the scenes are read and the window opens.
    if (!o.headless) paintTextureArrayAhead();

    std::optional<InputScriptPlayer> script;
    if (o.inputFile) {
        std::ifstream in(*o.inputFile, std::ios::binary);
        if (!in) {
            say("cannot read the input script " + *o.inputFile);
            return 2;
        }
        // Checked whole first, a line at a time; a script in time order (as written by hand or by a
        // recorder) then plays straight from its file, so its length costs no memory.
        ScriptCheck check = checkInputScript(in);
        if (!check.error.empty()) {
            say("input script " + *o.inputFile + ", " + check.error);
            return 2;
        }
        if (check.inTimeOrder) {
            script.emplace(std::filesystem::path(*o.inputFile));
        } else {
            in.clear();
            in.seekg(0);
            ParsedScript ps = parseInputScript(in);
            if (!ps.error.empty()) {
                say("input script " + *o.inputFile + ", " + ps.error);
                return 2;
            }
            script.emplace(std::move(ps.events));
        }
    }

    const uint64_t seed = o.seed ? *o.seed : std::random_device{}();
    Random::global().reseed(seed);
    AdsPlatform::reset(seed);
    Application::Control::setDevMode(o.dev);
    Application::Control::setAutopilot(o.autopilot);
    FramePacing::Control::setCommandLine(o.fpsGiven ? std::optional<int>(o.fps) : std::nullopt);

    auto scenesDir = o.scenesDir ? std::filesystem::path(*o.scenesDir) : defaultScenesDir;
    SceneLoadResult cfg = SceneManager::configure(scenesDir);
    for (const auto& e : cfg.errors)
        logLine(e);
    if (SceneManager::buildOrder().empty()) {
        say("no scenes to play in " + scenesDir.string());
        return 1;
    }

    const std::filesystem::path dataDir = o.dataDir ? std::filesystem::path(*o.dataDir) : defaultDataFolder();
    Application::Control::setDataFolder(dataDir.string());
    auto store = StoredSettings::open(dataDir);
    if (store->refused()) {
        // Two copies on one folder would each overwrite the other's progress with their own.
        say("another copy of the game is already using the data folder " + dataDir.string() +
            "; close it first, or give this one a folder of its own with --data-dir DIR");
        return 1;
    }
    // The store has said what is wrong in the log; the player hears it on screen, too.
    store->onSavingStopped(
        [](const std::string& why) { Notice::show("Progress is not being saved: " + why); });
    StoredSettings::setCurrent(store.get());
    if (storeOpened) storeOpened();

    // Without a device (headless, or a machine with no sound) the game plays silently.
    std::string audioError;
    Audio::init(!o.headless, audioError);
    int status = run(o, script ? &*script : nullptr);
    AdOverlay::reset();
    Audio::shutdown();
    StoredSettings::setCurrent(nullptr);
    return status;
}

} // namespace rr
