#pragma once
// The kinds of backend this build has, each registered from its own .cpp file (RR_REGISTER_BACKEND),
// and the choice among them for a run. A new platform (a browser, a phone) is a kind of its own:
// what the app asks of the platform before and while a run goes (can it start here, where the
// player's data lives, the sound output, the backend itself) is what its kind supplies, so the
// app names no platform.
#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/app/backend.h"
#include "platform/app/options.h"
#include "platform/audio/audio_device.h"
#include "platform/core/result.h"
#include "platform/net/download_transport.h"

namespace rr {

class GameLoop;

// What a backend opens with.
struct BackendSetup {
    GameLoop& loop;
    const Options& options;
    AssetSource& data;
};

// A run that goes a step at a time, for a kind whose device owns the frames.
class SteppedRun {
  public:
    virtual ~SteppedRun() = default;
    // One turn of the run (a frame, or none yet); false once the run is over.
    virtual bool step() = 0;
    // Once, after the step that said the run is over: ends it as the app's own loop does, and gives
    // its exit status.
    virtual int finish() = 0;
};

struct BackendKind {
    // What --backend NAME asks for ("window", "headless").
    std::string name;
    // Taken when the command line names no kind: of those whose `fits` says yes, the one of the
    // highest priority (the first registered of those on a tie).
    int priority = 0;
    std::function<bool(const Options&)> fits;
    // Whether it can start on this machine at all (a display); checked first and said alone, so
    // a player hears that before anything about sound or saves. Empty: it always can.
    std::function<Status()> available;
    // Draws frames: the renderer's textures and the interface's fonts are prepared ahead.
    bool draws = false;
    // The folder the player's data lives in when --data-dir names none.
    std::function<std::filesystem::path()> dataFolder;
    // The sound output; empty, or a null device, for a kind that plays silently. A failure is a
    // run without sound, not a run refused.
    std::function<Result<std::unique_ptr<AudioDevice>>()> openAudio;
    // What carries the downloads' bytes; empty for the desktop's (libcurl). Taken as a run starts.
    DownloadTransportMaker downloads;
    // The backend of a run: loads and input read through it from here on.
    std::function<Result<std::unique_ptr<Backend>>(const BackendSetup&)> open;
    // Where the device owns the frames (a browser's animation frames): takes the run once its
    // first frame is ready to go, steps it from then on and finishes it when a step says it is
    // over, while runApp returns at once. The run's frames are then paced by these steps, never by
    // a sleep of the loop's own. Empty: the app's own loop steps the run until it is over.
    std::function<void(std::unique_ptr<SteppedRun>)> driveSteps;
};

class BackendRegistry {
  public:
    // Adds a kind; its name must be new, and it must be able to open and say where data lives.
    static void add(BackendKind kind);
    // The kind the command line asks for: named by --backend, else chosen by the kinds' `fits`
    // and priorities. Fails with the names there are when the name is unknown or nothing fits.
    static Result<const BackendKind*> choose(const Options& options);
    static const BackendKind* find(const std::string& name);
    // In the order they registered.
    static std::vector<std::string> names();
};

namespace backend_registry_detail {
struct Registrar {
    explicit Registrar(BackendKind kind) { BackendRegistry::add(std::move(kind)); }
};
} // namespace backend_registry_detail

// At namespace scope in a backend's .cpp file: `RR_REGISTER_BACKEND(windowKind());`
#define RR_REGISTER_BACKEND_JOIN2(a, b) a##b
#define RR_REGISTER_BACKEND_JOIN(a, b) RR_REGISTER_BACKEND_JOIN2(a, b)
#define RR_REGISTER_BACKEND(kind)                                                                            \
    static const ::rr::backend_registry_detail::Registrar RR_REGISTER_BACKEND_JOIN(rrBackendRegistrar_,      \
                                                                                   __LINE__) {               \
        kind                                                                                                 \
    }

} // namespace rr
