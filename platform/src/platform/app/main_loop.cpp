#include "platform/app/main_loop.h"

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <functional>
#include <optional>
#include <thread>
#include <vector>

#include "platform/app/application.h"
#include "platform/app/frame_pacing.h"
#include "platform/core/file_read.h"
#include "platform/core/log.h"
#include "platform/core/time.h"
#include "platform/render/draw_stats.h"
#include "platform/render/screen.h"

namespace rr {
namespace {

void say(const std::string& s) {
    std::fprintf(stderr, "road-rot: %s\n", s.c_str());
}

std::string seconds1(double s) {
    char text[32];
    std::snprintf(text, sizeof text, "%.1f", s);
    return text;
}

// A stall (a breakpoint, a slow disk) is one long frame, never a jump across the road.
constexpr double kMaxFrameTime = 0.1;
// How long a run that only its script can end waits for a button the script names.
constexpr double kButtonWait = 120;

// Which quit ended the run.
std::string quitBy(const InputScriptPlayer* script) {
    return script && script->quitRequested() ? "the input script's quit line" : "the game quitting";
}

class Clock {
  public:
    // Seconds since the clock was made.
    double now() const {
        return std::chrono::duration<double>(std::chrono::steady_clock::now() - start_).count();
    }

  private:
    std::chrono::steady_clock::time_point start_ = std::chrono::steady_clock::now();
};

} // namespace

struct MainLoop::State {
    State(GameLoop& l, Backend& b, const Options& opts, InputScriptPlayer* s, const RunSummary& sum, Pacing p)
        : loop(l), backend(b), o(opts), script(s), summary(sum), pacing(p), realTime(b.realTime()),
          seconds(opts.seconds) {
        if (!realTime && !o.frames && !seconds && !script) {
            seconds = 60.0;
            say("headless run of 60 s (set --seconds or --frames for another length)");
        }
        // Nothing else would end a scripted run without a player, --frames or --seconds: it ends
        // with its script.
        endsWithScript = !realTime && script && !o.frames && !seconds;
        period = pace();

        if (realTime) shots = o.screenshots;
        std::stable_sort(shots.begin(), shots.end(),
                         [](const auto& a, const auto& b) { return a.time < b.time; });

        clock = Clock{};
        firstFrame = period > 0 ? period : 1.0 / 60.0;
        // Only what a screenshot keeps is drawn, when asked and the clock is the frame time's alone.
        drawAll = !(realTime && o.drawCapturesOnly && o.frameTime);

        // --frame-log: the time each drawn frame took to simulate, draw and present, one line a
        // frame; with --stats, its draw statistics after it.
        if (realTime && o.frameLog) {
            // Looked at again before the open: a FIFO put there since the start would hold the window.
            std::string why = notAFileToWrite(*o.frameLog);
            if (why.empty() && !(frameLog = std::fopen(o.frameLog->c_str(), "w"))) why = std::strerror(errno);
            if (!frameLog) logLine("cannot write the frame log " + *o.frameLog + " (" + why + ")");
        }
        // --floor-log: the same frame's geometry drawn again, unlit, and shown, one line a frame.
        if (realTime && o.floorLog) {
            std::string why = notAFileToWrite(*o.floorLog);
            if (why.empty() && !(floorLog = std::fopen(o.floorLog->c_str(), "w"))) why = std::strerror(errno);
            if (!floorLog) logLine("cannot write the floor log " + *o.floorLog + " (" + why + ")");
        }
    }

    ~State() { closeLogs(); }

    void closeLogs() {
        if (frameLog) std::fclose(frameLog);
        if (floorLog) std::fclose(floorLog);
        frameLog = floorLog = nullptr;
    }

    // The pacing can change between frames (the settings); the display's wait follows it. Without
    // a cap from the command line (benchmarks) nothing may wait for the display either. A run
    // without a player goes as fast as it can unless --fps paces it, so that downloads from a real
    // server arrive at the frame they would in play.
    double pace() {
        if (!realTime) return o.fpsGiven && o.fps > 0 ? 1.0 / o.fps : 0.0;
        const bool want = FramePacing::vsync();
        if (waiting != want) backend.waitForDisplay(want);
        waiting = want;
        return FramePacing::interval();
    }

    void feedScript() {
        if (script) script->feed(now, loop.scene());
    }

    bool shotDue() const {
        return nextShot < shots.size() && Time::unscaledTime() + 1e-9 >= shots[nextShot].time;
    }

    void render() {
        if (!drawAll && !shotDue() && !Screen::Control::capturesAsked()) return backend.skipDraw();
        backend.draw();
        // Before the frame is shown: afterwards it is gone from the back buffer.
        if (realTime)
            Screen::Control::takeCaptures(
                [&](const std::string& file, int factor) { return backend.capture(file, factor); });
        else
            Screen::Control::takeCaptures({});
        for (; shotDue(); ++nextShot) {
            if (Status taken = backend.capture(shots[nextShot].file, 1); !taken)
                logLine("screenshot " + shots[nextShot].file + " failed: " + taken.error());
        }
        backend.present();
    }

    bool quitAsked() const { return Application::quitRequested() || (script && script->quitRequested()); }

    GameLoop& loop;
    Backend& backend;
    const Options& o;
    InputScriptPlayer* script;
    const RunSummary& summary;
    const Pacing pacing;
    const bool realTime;
    std::optional<double> seconds;
    bool endsWithScript = false;
    std::optional<bool> waiting;
    double period = 0;
    std::vector<Options::Screenshot> shots;
    size_t nextShot = 0;
    Clock clock;
    double firstFrame = 0;
    double lastStart = 0, nextStart = 0;
    double now = 0; // unscaled frame time at the start of this frame
    int64_t frame = 0;
    int status = 0;
    std::string stoppedBy; // what ended the run, as said in the line a run without a player ends with
    bool drawAll = true;
    FILE* frameLog = nullptr;
    FILE* floorLog = nullptr;
};

MainLoop::MainLoop(GameLoop& loop, Backend& backend, const Options& options, InputScriptPlayer* script,
                   const RunSummary& summary, Pacing pacing)
    : s_(std::make_unique<State>(loop, backend, options, script, summary, pacing)) {}

MainLoop::~MainLoop() = default;

MainLoop::Step MainLoop::step() {
    State& s = *s_;
    const Options& o = s.o;
    if (o.frames && s.frame >= *o.frames) {
        s.stoppedBy = "--frames " + std::to_string(*o.frames);
        return Step::Done;
    }
    if (s.seconds && s.now + 1e-9 >= *s.seconds) {
        s.stoppedBy =
            (o.seconds ? "--seconds " : "the default of ") + seconds1(*s.seconds) + (o.seconds ? "" : " s");
        return Step::Done;
    }
    if (s.backend.closed()) {
        s.stoppedBy = "the window closing";
        return Step::Done;
    }
    if (s.quitAsked()) {
        s.stoppedBy = quitBy(s.script);
        return Step::Done;
    }
    if (s.backend.sleepWhileHidden()) {
        // The wait is no frame time: the game resumes where it was hidden.
        s.lastStart = s.nextStart = s.clock.now();
        return Step::Continue;
    }
    // An animation frame a little early is on time: a display as fast as the cap gets every frame.
    if (s.pacing == Pacing::Returns && s.period > 0 && s.nextStart - s.period / 4 > s.clock.now())
        return Step::Continue;

    const double start = s.clock.now();
    // Counted in double, the same with a player as without, so a script's times fall on the same
    // frames in both.
    const double frameTime = o.frameTime    ? *o.frameTime
                             : !s.realTime  ? 1.0 / 60.0
                             : s.frame == 0 ? s.firstFrame
                                            : std::min(kMaxFrameTime, start - s.lastStart);
    const float dt = static_cast<float>(frameTime);
    s.lastStart = start;
    s.loop.frame(
        dt, [&] { s.backend.pollInput(dt, [&] { s.feedScript(); }); }, [&] { s.render(); });
    if (s.frameLog && o.stats)
        std::fprintf(s.frameLog, "%.6f %s\n", s.clock.now() - start, DrawStats::last().logColumns().c_str());
    else if (s.frameLog)
        std::fprintf(s.frameLog, s.backend.keptPicture() ? "%.6f kept\n" : "%.6f\n", s.clock.now() - start);
    if (s.floorLog) {
        const double floorStart = s.clock.now();
        s.backend.drawPixelFloor();
        std::fprintf(s.floorLog, "%.6f\n", s.clock.now() - floorStart);
    }
    ++s.frame;
    s.now += frameTime;

    s.period = s.pace();
    if (s.period > 0) {
        s.nextStart += s.period;
        const double c = s.clock.now();
        // Far behind (a stall), a player's run starts afresh rather than rush frames to catch up.
        if (s.realTime && s.nextStart < c - s.period) s.nextStart = c;
        if (s.pacing == Pacing::Sleeps && s.nextStart > c)
            std::this_thread::sleep_for(std::chrono::duration<double>(s.nextStart - c));
    }
    if (s.quitAsked()) {
        s.stoppedBy = quitBy(s.script);
        return Step::Done;
    }
    InputScriptPlayer* script = s.script;
    if (script && !script->error().empty()) {
        say("the input script cannot be read on (" + script->error() + "); ending the run");
        s.stoppedBy = "an input script that cannot be read on";
        s.status = 2;
        return Step::Done;
    }
    if (!s.endsWithScript) return Step::Continue;
    if (script->finished()) {
        say("the input script is over at " + seconds1(s.now) +
            " s, and so is the run (a quit line, --seconds or --frames ends it elsewhere)");
        s.stoppedBy = "the end of the input script";
        return Step::Done;
    }
    if (const ScriptEvent* e = script->waitingFor(); e && s.now - script->waitingSince() >= kButtonWait) {
        say("input script line " + std::to_string(e->line) + ": no active button \"" +
            scriptExcerpt(e->text) + "\" came in " + seconds1(kButtonWait) + " s; ending the run");
        s.stoppedBy = "a wait for a button that never came";
        s.status = 2;
        return Step::Done;
    }
    return Step::Continue;
}

int MainLoop::finish() {
    State& s = *s_;
    if (!s.realTime && s.status == 0 && s.script)
        if (const ScriptEvent* e = s.script->waitingFor())
            say("input script line " + std::to_string(e->line) + ": the button \"" + scriptExcerpt(e->text) +
                "\" never became active");
    for (; s.nextShot < s.shots.size(); ++s.nextShot)
        logLine("screenshot " + s.shots[s.nextShot].file + " not taken: the run ended at " +
                std::to_string(s.now) + " s, before " + std::to_string(s.shots[s.nextShot].time) + " s");
    s.closeLogs();
    if (!s.realTime) {
        // Nobody watched: one line says what was played and where it stopped.
        std::string line = "played " + seconds1(s.now) + " s (" + std::to_string(s.frame) +
                           " frames), stopped by " + s.stoppedBy + ", on " +
                           (s.loop.scene().name.empty() ? "an unnamed scene" : s.loop.scene().name);
        if (s.summary)
            if (std::string said = s.summary(s.loop.scene()); !said.empty()) line += ": " + said;
        say(line);
    }
    return s.status;
}

int runMainLoop(GameLoop& loop, Backend& backend, const Options& o, InputScriptPlayer* script,
                const RunSummary& summary) {
    MainLoop main(loop, backend, o, script, summary);
    while (main.step() == MainLoop::Step::Continue) {
    }
    return main.finish();
}

} // namespace rr
