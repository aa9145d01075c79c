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

int runMainLoop(GameLoop& loop, Backend& backend, const Options& o, InputScriptPlayer* script,
                const RunSummary& summary) {
    const bool realTime = backend.realTime();
    std::optional<double> seconds = o.seconds;
    if (!realTime && !o.frames && !seconds && !script) {
        seconds = 60.0;
        say("headless run of 60 s (set --seconds or --frames for another length)");
    }
    // Nothing else would end a scripted run without a player, --frames or --seconds: it ends with
    // its script.
    const bool endsWithScript = !realTime && script && !o.frames && !seconds;

    // The pacing can change between frames (the settings); the display's wait follows it. Without
    // a cap from the command line (benchmarks) nothing may wait for the display either. A run
    // without a player goes as fast as it can unless --fps paces it, so that downloads from a real
    // server arrive at the frame they would in play.
    std::optional<bool> waiting;
    auto pace = [&] {
        if (!realTime) return o.fpsGiven && o.fps > 0 ? 1.0 / o.fps : 0.0;
        const bool want = FramePacing::vsync();
        if (waiting != want) backend.waitForDisplay(want);
        waiting = want;
        return FramePacing::interval();
    };
    double period = pace();

    std::vector<Options::Screenshot> shots = realTime ? o.screenshots : std::vector<Options::Screenshot>{};
    std::stable_sort(shots.begin(), shots.end(),
                     [](const auto& a, const auto& b) { return a.time < b.time; });
    size_t nextShot = 0;

    Clock clock;
    const double firstFrame = period > 0 ? period : 1.0 / 60.0;
    double lastStart = 0, nextStart = 0;
    double now = 0; // unscaled frame time at the start of this frame
    int64_t frame = 0;
    int status = 0;
    std::string stoppedBy; // what ended the run, as said in the line a run without a player ends with

    const std::function<void()> feedScript = [&] {
        if (script) script->feed(now, loop.scene());
    };
    // Only what a screenshot keeps is drawn, when asked and the clock is the frame time's alone.
    const bool drawAll = !(realTime && o.drawCapturesOnly && o.frameTime);
    auto render = [&] {
        const bool shotDue = nextShot < shots.size() && Time::unscaledTime() + 1e-9 >= shots[nextShot].time;
        if (!drawAll && !shotDue && !Screen::Control::capturesAsked()) return backend.skipDraw();
        backend.draw();
        // Before the frame is shown: afterwards it is gone from the back buffer.
        if (realTime)
            Screen::Control::takeCaptures(
                [&](const std::string& file, int factor) { return backend.capture(file, factor); });
        else
            Screen::Control::takeCaptures({});
        for (; nextShot < shots.size() && Time::unscaledTime() + 1e-9 >= shots[nextShot].time; ++nextShot) {
            if (Status taken = backend.capture(shots[nextShot].file, 1); !taken)
                logLine("screenshot " + shots[nextShot].file + " failed: " + taken.error());
        }
        backend.present();
    };

    // --frame-log: the time each drawn frame took to simulate, draw and present, one line a frame;
    // with --stats, its draw statistics after it.
    FILE* frameLog = nullptr;
    if (realTime && o.frameLog) {
        // Looked at again before the open: a FIFO put there since the start would hold the window.
        std::string why = notAFileToWrite(*o.frameLog);
        if (why.empty() && !(frameLog = std::fopen(o.frameLog->c_str(), "w"))) why = std::strerror(errno);
        if (!frameLog) logLine("cannot write the frame log " + *o.frameLog + " (" + why + ")");
    }
    // --floor-log: the same frame's geometry drawn again, unlit, and shown, one line a frame.
    FILE* floorLog = nullptr;
    if (realTime && o.floorLog) {
        std::string why = notAFileToWrite(*o.floorLog);
        if (why.empty() && !(floorLog = std::fopen(o.floorLog->c_str(), "w"))) why = std::strerror(errno);
        if (!floorLog) logLine("cannot write the floor log " + *o.floorLog + " (" + why + ")");
    }
    for (;;) {
        if (o.frames && frame >= *o.frames) {
            stoppedBy = "--frames " + std::to_string(*o.frames);
            break;
        }
        if (seconds && now + 1e-9 >= *seconds) {
            stoppedBy =
                (o.seconds ? "--seconds " : "the default of ") + seconds1(*seconds) + (o.seconds ? "" : " s");
            break;
        }
        if (backend.closed()) {
            stoppedBy = "the window closing";
            break;
        }
        if (Application::quitRequested() || (script && script->quitRequested())) {
            stoppedBy = quitBy(script);
            break;
        }
        if (backend.sleepWhileHidden()) {
            // The wait is no frame time: the game resumes where it was hidden.
            lastStart = nextStart = clock.now();
            continue;
        }

        const double start = clock.now();
        // Counted in double, the same with a player as without, so a script's times fall on the
        // same frames in both.
        const double frameTime = o.frameTime  ? *o.frameTime
                                 : !realTime  ? 1.0 / 60.0
                                 : frame == 0 ? firstFrame
                                              : std::min(kMaxFrameTime, start - lastStart);
        const float dt = static_cast<float>(frameTime);
        lastStart = start;
        loop.frame(
            dt, [&] { backend.pollInput(dt, feedScript); }, render);
        if (frameLog && o.stats)
            std::fprintf(frameLog, "%.6f %s\n", clock.now() - start, DrawStats::last().logColumns().c_str());
        else if (frameLog)
            std::fprintf(frameLog, backend.keptPicture() ? "%.6f kept\n" : "%.6f\n", clock.now() - start);
        if (floorLog) {
            const double floorStart = clock.now();
            backend.drawPixelFloor();
            std::fprintf(floorLog, "%.6f\n", clock.now() - floorStart);
        }
        ++frame;
        now += frameTime;

        period = pace();
        if (period > 0) {
            nextStart += period;
            const double c = clock.now();
            // Far behind (a stall), a player's run starts afresh rather than rush frames to catch up.
            if (realTime && nextStart < c - period) nextStart = c;
            if (nextStart > c) std::this_thread::sleep_for(std::chrono::duration<double>(nextStart - c));
        }
        if (Application::quitRequested() || (script && script->quitRequested())) {
            stoppedBy = quitBy(script);
            break;
        }
        if (script && !script->error().empty()) {
            say("the input script cannot be read on (" + script->error() + "); ending the run");
            stoppedBy = "an input script that cannot be read on";
            status = 2;
            break;
        }
        if (!endsWithScript) continue;
        if (script->finished()) {
            say("the input script is over at " + seconds1(now) +
                " s, and so is the run (a quit line, --seconds or --frames ends it elsewhere)");
            stoppedBy = "the end of the input script";
            break;
        }
        if (const ScriptEvent* e = script->waitingFor(); e && now - script->waitingSince() >= kButtonWait) {
            say("input script line " + std::to_string(e->line) + ": no active button \"" +
                scriptExcerpt(e->text) + "\" came in " + seconds1(kButtonWait) + " s; ending the run");
            stoppedBy = "a wait for a button that never came";
            status = 2;
            break;
        }
    }
    if (!realTime && status == 0 && script)
        if (const ScriptEvent* e = script->waitingFor())
            say("input script line " + std::to_string(e->line) + ": the button \"" + scriptExcerpt(e->text) +
                "\" never became active");
    for (; nextShot < shots.size(); ++nextShot)
        logLine("screenshot " + shots[nextShot].file + " not taken: the run ended at " + std::to_string(now) +
                " s, before " + std::to_string(shots[nextShot].time) + " s");
    if (frameLog) std::fclose(frameLog);
    if (floorLog) std::fclose(floorLog);
    if (!realTime) {
        // Nobody watched: one line says what was played and where it stopped.
        std::string line = "played " + seconds1(now) + " s (" + std::to_string(frame) +
                           " frames), stopped by " + stoppedBy + ", on " +
                           (loop.scene().name.empty() ? "an unnamed scene" : loop.scene().name);
        if (summary)
            if (std::string said = summary(loop.scene()); !said.empty()) line += ": " + said;
        say(line);
    }
    return status;
}

} // namespace rr
