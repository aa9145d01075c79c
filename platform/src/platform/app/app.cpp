#include "platform/app/app.h"

#include <cstdio>
#include <istream>
#include <memory>
#include <optional>
#include <random>

#include "platform/ads/ad_overlay.h"
#include "platform/ads/ads_platform.h"
#include "platform/app/application.h"
#include "platform/app/backend_registry.h"
#include "platform/app/data_folder.h"
#include "platform/app/dump.h"
#include "platform/app/frame_pacing.h"
#include "platform/app/game_loop.h"
#include "platform/app/input_script.h"
#include "platform/app/main_loop.h"
#include "platform/app/options.h"
#include "platform/audio/audio.h"
#include "platform/audio/audio_device.h"
#include "platform/core/engine.h"
#include "platform/core/file_read.h"
#include "platform/core/log.h"
#include "platform/core/random.h"
#include "platform/net/download.h"
#include "platform/net/download_transport.h"
#include "platform/render/draw_stats.h"
#include "platform/render/procedural_textures.h"
#include "platform/scene/scene_manager.h"
#include "platform/storage/stored_settings.h"
#include "platform/ui/notice.h"
#include "platform/ui/ui.h"

namespace rr {
namespace {

void say(const std::string& s) {
    std::fprintf(stderr, "road-rot: %s\n", s.c_str());
}

// A backend that cannot start: for one that draws, the player also hears how to play without it.
void sayCannotStart(const BackendKind& kind, const std::string& why) {
    say(why);
    if (kind.draws) say("to play without a window: ./play --headless (add --seconds S or --input FILE)");
}

// The game's own assets (its fonts) sit beside its scenes folder: in the checkout, under the
// install prefix, and in an unpacked game alike.
std::filesystem::path assetsFolderBeside(std::filesystem::path scenes) {
    scenes = scenes.lexically_normal();
    if (!scenes.has_filename()) scenes = scenes.parent_path();
    return scenes.parent_path() / "assets";
}

struct AssetsReset {
    ~AssetsReset() {
        Ui::dropFontsAhead(); // it reads through the data folder
        Assets::setCurrent(nullptr);
    }
};

// One run of the app, from its command line to its exit status. What it sets up is kept here, not
// on a stack, so that a device which owns the frames (a browser) can step the run after runApp has
// returned; the members go in the order they are made, so they go away in the reverse, whoever
// drives the run.
class App : public SteppedRun {
  public:
    explicit App(RunSummary summary) : summary_(std::move(summary)) {}

    // Everything up to the run's first frame; the exit status when the run ends before it.
    std::optional<int> start(const std::vector<std::string>& args,
                             const std::filesystem::path& defaultScenesDir,
                             const std::function<void()>& storeOpened);
    bool step() override { return main_->step() == MainLoop::Step::Continue; }
    int finish() override;
    // Who steps the run: empty for the app's own blocking loop.
    const std::function<void(std::unique_ptr<SteppedRun>)>& driver() const { return kind_->driveSteps; }

  private:
    const Options& options() const { return parsed_.options; }
    std::optional<int> openRun();
    // What every started run does last, whatever became of it.
    int endRun(int status);

    // Everything the platform keeps lives in this run's engine: a second run in the same process
    // starts as fresh as the first, whatever the first left behind.
    Engine engine_;
    ParsedOptions parsed_;
    RunSummary summary_;
    const BackendKind* kind_ = nullptr;
    std::optional<InputScriptPlayer> script_;
    std::optional<DataFolder> data_;
    std::optional<AssetsReset> assetsReset_;
    std::unique_ptr<StoredSettings> store_;
    std::optional<GameLoop> loop_;
    std::unique_ptr<Backend> backend_;
    std::optional<MainLoop> main_;
};

std::optional<int> App::openRun() {
    const BackendKind& kind = *kind_;
    const Options& o = options();
    GameLoop& loop = loop_.emplace();
    bool started =
        o.scene ? SceneManager::loadNow(loop.scene(), *o.scene) : SceneManager::loadNow(loop.scene(), 0);
    if (!started) {
        say("the first scene did not load (see the lines above)");
        return 1;
    }
    auto opened = kind.open(BackendSetup{loop, o, *data_});
    if (!opened) {
        sayCannotStart(kind, opened.error());
        return 1;
    }
    backend_ = std::move(*opened);
    // What loads from here on reads through the backend.
    Assets::setCurrent(backend_.get());
    main_.emplace(loop, *backend_, o, script_ ? &*script_ : nullptr, summary_,
                  kind.driveSteps ? MainLoop::Pacing::Returns : MainLoop::Pacing::Sleeps);
    return std::nullopt;
}

int App::finish() {
    const Options& o = options();
    int status = main_->finish();
    main_.reset();
    Assets::setCurrent(&*data_);
    backend_.reset();
    if (o.dumpFile) {
        // Looked at again: what was a file at the start may be a FIFO now, and its open would wait.
        if (std::string why = notAFileToWrite(*o.dumpFile); !why.empty()) {
            say("cannot write the dump to " + *o.dumpFile + " (" + why + ")");
            return endRun(1);
        }
        if (!writeSnapshot(loop_->scene(), *o.dumpFile)) return endRun(1);
    }
    return endRun(status);
}

int App::endRun(int status) {
    loop_.reset();
    AdOverlay::reset();
    Audio::shutdown();
    StoredSettings::setCurrent(nullptr);
    return status;
}

std::optional<int> App::start(const std::vector<std::string>& args,
                              const std::filesystem::path& defaultScenesDir,
                              const std::function<void()>& storeOpened) {
    parsed_ = parseOptions(args);
    if (!parsed_.error.empty()) {
        say(parsed_.error);
        return 2;
    }
    const Options& o = options();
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
    auto chosen = BackendRegistry::choose(o);
    if (!chosen) {
        say(chosen.error());
        return 2;
    }
    kind_ = *chosen;
    const BackendKind& kind = *kind_;
    // Said first and alone: a player without a display needs to hear that, not about sound or saves.
    if (kind.available)
        if (Status ready = kind.available(); !ready) {
            sayCannotStart(kind, ready.error());
            return 1;
        }
    // The renderer's textures are painted while the scenes are read and the window opens.
    if (kind.draws) paintTextureArrayAhead();

    if (o.inputFile) {
        auto cannotRead = [&](const std::string& why) {
            say("cannot read the input script " + *o.inputFile + " (" + why + ")");
            return 2;
        };
        ReadFile file(*o.inputFile);
        std::istream in(&file);
        // Checked whole first, a line at a time; a script in time order (as written by hand or by a
        // recorder) then plays straight from its file, so its length costs no memory.
        ScriptCheck check = checkInputScript(in);
        if (!file.ok()) return cannotRead(file.error());
        if (!check.error.empty()) {
            say("input script " + *o.inputFile + ", " + check.error);
            return 2;
        }
        if (check.inTimeOrder) {
            script_.emplace(std::filesystem::path(*o.inputFile));
            if (!script_->error().empty()) return cannotRead(script_->error());
        } else {
            ParsedScript ps;
            if (file.rewind()) {
                in.clear();
                ps = parseInputScript(in);
            }
            if (!file.ok()) return cannotRead(file.error());
            if (!ps.error.empty()) {
                say("input script " + *o.inputFile + ", " + ps.error);
                return 2;
            }
            script_.emplace(std::move(ps.events));
        }
    }

    const uint64_t seed = o.seed ? *o.seed : std::random_device{}();
    Random::global().reseed(seed);
    AdsPlatform::reset(seed);
    Application::Control::setDevMode(o.dev);
    DrawStats::setShown(o.stats);
    DrawStats::setLogged(o.stats && o.frameLog);
    keepDownloadsLocal(o.localNetworkOnly);
    if (kind.downloads)
        if (Status taken = useDownloadTransport(kind.downloads); !taken)
            logLine("downloads stay on the transport before (" + taken.error() + ")");
    Application::Control::setAutopilot(o.autopilot);
    FramePacing::Control::setCommandLine(o.fpsGiven ? std::optional<int>(o.fps) : std::nullopt);

    auto scenesDir = o.scenesDir ? std::filesystem::path(*o.scenesDir) : defaultScenesDir;
    // The game's data by name: its scenes first, then its own assets.
    DataFolder& data =
        data_.emplace(std::vector<std::filesystem::path>{scenesDir, assetsFolderBeside(defaultScenesDir)});
    Assets::setCurrent(&data);
    assetsReset_.emplace();
    // The interface's fonts are read and their glyphs drawn while the scene loads and the window opens.
    if (kind.draws) Ui::loadFontsAhead();
    SceneLoadResult cfg = SceneManager::configure("");
    for (const auto& e : cfg.errors)
        logLine(e);
    if (SceneManager::buildOrder().empty()) {
        say("no scenes to play in " + scenesDir.string());
        return 1;
    }

    const std::filesystem::path dataDir = o.dataDir ? std::filesystem::path(*o.dataDir) : kind.dataFolder();
    Application::Control::setDataFolder(dataDir.string());
    store_ = StoredSettings::open(dataDir);
    StoredSettings* store = store_.get();
    if (store->refused()) {
        // Two copies on one folder would each overwrite the other's progress with their own.
        if (store->heldByAnotherCopy())
            say("another copy of the game is already using the data folder " + dataDir.string() +
                "; close it first, or give this one a folder of its own with --data-dir DIR");
        else
            say("cannot use the data folder " + dataDir.string() + ": " + store->savingProblem() +
                "; remove that file, or give this copy a folder of its own with --data-dir DIR");
        return 1;
    }
    // The store has said what is wrong in the log; the player hears it on screen, too.
    store->onSavingStopped([recovered = store->recoveryNotice()](const std::string& why) mutable {
        // At start both matter: what became of a damaged store, and that nothing is being saved.
        Notice::show((recovered.empty() ? "" : recovered + " ") + "Progress is not being saved: " + why);
        recovered.clear();
    });
    if (store->savingProblem().empty() && !store->recoveryNotice().empty())
        Notice::show(store->recoveryNotice());
    store->onSavingResumed([] { Notice::show("Progress is being saved again"); });
    StoredSettings::setCurrent(store);
    if (storeOpened) storeOpened();

    // Without a device (headless, or a machine with no sound) the game plays silently.
    if (kind.openAudio)
        (void)Audio::init(kind.openAudio());
    else
        Audio::init();
    if (std::optional<int> failed = openRun()) return endRun(*failed);
    return std::nullopt;
}

} // namespace

int runApp(const std::vector<std::string>& args, const std::filesystem::path& defaultScenesDir,
           const std::function<void()>& storeOpened, const RunSummary& summary) {
    auto app = std::make_unique<App>(summary);
    if (std::optional<int> ended = app->start(args, defaultScenesDir, storeOpened)) return *ended;
    if (const auto& drive = app->driver()) {
        drive(std::move(app));
        return 0;
    }
    while (app->step()) {
    }
    return app->finish();
}

} // namespace rr
