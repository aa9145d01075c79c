#include "platform/app/app.h"

#include <cstdio>
#include <fstream>
#include <random>
#include <sstream>

#include "platform/app/application.h"
#include "platform/app/dump.h"
#include "platform/app/game_loop.h"
#include "platform/app/input_script.h"
#include "platform/app/options.h"
#include "platform/app/window_backend.h"
#include "platform/audio/audio.h"
#include "platform/core/log.h"
#include "platform/core/random.h"
#include "platform/core/time.h"
#include "platform/input/input.h"
#include "platform/render/screen.h"
#include "platform/scene/scene_manager.h"
#include "platform/storage/stored_settings.h"

namespace rr {
namespace {

void say(const std::string& s) {
    std::fprintf(stderr, "road-rot: %s\n", s.c_str());
}

// The headless backend: no window, no sound device, input from the script, a fixed frame time.
int runHeadless(GameLoop& loop, const Options& o, InputScriptPlayer* script) {
    const double dt = o.frameTime.value_or(1.0 / 60.0);
    std::optional<double> seconds = o.seconds;
    if (!o.frames && !seconds && !script) {
        seconds = 60.0;
        say("headless run of 60 s (set --seconds or --frames for another length)");
    }
    int64_t frame = 0;
    double now = 0;
    for (;;) {
        if (o.frames && frame >= *o.frames) break;
        if (seconds && now + 1e-9 >= *seconds) break;
        loop.frame(static_cast<float>(dt), [&] {
            if (script) script->feed(now, loop.scene());
        });
        // Nothing is drawn, so a screenshot asked for fails (one log line from whoever asked).
        Screen::Control::takeCaptures({});
        ++frame;
        now += dt;
        if (Application::quitRequested() || (script && script->quitRequested())) break;
    }
    return 0;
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
            say(w.error);
            say("to play without a window: ./play --headless (add --seconds S or --input FILE)");
            return 1;
        }
        status = w.status;
    }
    if (o.dumpFile && !writeSnapshot(loop.scene(), *o.dumpFile)) return 1;
    return status;
}

} // namespace

int runApp(const std::vector<std::string>& args, const std::filesystem::path& defaultScenesDir) {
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

    std::optional<InputScriptPlayer> script;
    if (o.inputFile) {
        std::ifstream in(*o.inputFile, std::ios::binary);
        if (!in) {
            say("cannot read the input script " + *o.inputFile);
            return 2;
        }
        std::stringstream ss;
        ss << in.rdbuf();
        ParsedScript ps = parseInputScript(ss.str());
        if (!ps.error.empty()) {
            say("input script " + *o.inputFile + ", " + ps.error);
            return 2;
        }
        script.emplace(std::move(ps.events));
    }

    Random::global().reseed(o.seed ? *o.seed : std::random_device{}());
    Application::Control::reset();
    Application::Control::setDevMode(o.dev);
    Application::Control::setAutopilot(o.autopilot);
    Time::Control::reset();
    Input::Feed::reset();
    SceneManager::reset();

    auto scenesDir = o.scenesDir ? std::filesystem::path(*o.scenesDir) : defaultScenesDir;
    SceneLoadResult cfg = SceneManager::configure(scenesDir);
    for (const auto& e : cfg.errors)
        logLine(e);
    if (SceneManager::buildOrder().empty()) {
        say("no scenes to play in " + scenesDir.string());
        return 1;
    }

    std::filesystem::path dataFolder = o.dataDir ? std::filesystem::path(*o.dataDir) : defaultDataFolder();
    Application::Control::setDataFolder(dataFolder.string());
    auto store = StoredSettings::open(dataFolder);
    StoredSettings::setCurrent(store.get());

    // Without a device (headless, or a machine with no sound) the game plays silently.
    std::string audioError;
    Audio::init(!o.headless, audioError);
    int status = run(o, script ? &*script : nullptr);
    Audio::shutdown();
    StoredSettings::setCurrent(nullptr);
    return status;
}

} // namespace rr
