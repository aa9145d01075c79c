/*
 * Turns the command line into an Options struct, and holds the texts for --help and --version.
 * Parsing works on the strings alone and touches no file; a bad argument comes back as a message
 * in ParsedOptions::error, not as an exception. The file checks are a separate step,
 * checkOptionFiles, which takes the finished Options and opens or examines the paths they name. It
 * therefore belongs after a parse that left the error empty and before anything that writes to
 * those files.
 */
#include "platform/app/options.h"

#include <cerrno>
#include <charconv>
#include <cmath>
#include <cstring>
#include <filesystem>

#include <fcntl.h>
#include <unistd.h>

#include "platform/core/file_read.h"

namespace rr {
namespace {

// Reads the whole of `s` as one number, so trailing text fails: "1.5s" stops after 3 of 4
// characters and is refused. Use `out` only on true, since an integer such as "12x" may already
// have stored 12 when the leftover is noticed.
template <class T> bool parseNumber(const std::string& s, T& out) {
    if constexpr (std::is_floating_point_v<T>) {
        try {
            size_t used = 0;
            double v = std::stod(s, &used);
            // std::stod accepts "nan" and "inf". They have to stop here, because NaN compares
            // false with everything and would slip through a caller's check such as `s < 0`.
            if (used != s.size() || !std::isfinite(v)) return false;
            out = static_cast<T>(v);
            return true;
        } catch (...) {
            // std::stod throws where there is no number at all (an empty string too) and where the
            // value does not fit a double, as with "1e999". Both become a plain false.
            return false;
        }
    } else {
        // The type of `out` sets the limits: from_chars reports a value too big for it as an
        // error, and takes a minus sign only for signed types, so "-1" is no uint64_t. It skips no
        // leading blanks and takes no plus sign.
        auto [p, ec] = std::from_chars(s.data(), s.data() + s.size(), out);
        return ec == std::errc() && p == s.data() + s.size();
    }
}

// Whether `path` can be written, or why not. A file made to find out is removed again, so a run
// that stops early leaves nothing behind. A FIFO or a device is refused before any open, which
// would wait for a FIFO's reader, and write a device's bytes where no file is.
Status writable(const std::string& path) {
    if (std::string why = notAFileToWrite(path); !why.empty()) return fail(why);
    std::error_code ec;
    // Asked before the open, because O_CREAT makes the file and afterwards the two cases look the
    // same.
    const bool existed = std::filesystem::exists(path, ec);
    // Without O_TRUNC an existing file keeps its contents through this check. O_NONBLOCK keeps the
    // open from waiting should the path be a FIFO by now after all.
    const int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_APPEND | O_CLOEXEC | O_NONBLOCK, 0644);
    if (fd < 0) return fail(std::strerror(errno));
    ::close(fd);
    if (!existed) ::unlink(path.c_str());
    return {};
}

} // namespace

std::string checkOptionFiles(const Options& o) {
    // Opened to see, not read yet: a FIFO, a device or a folder is refused before any byte is waited for.
    if (o.inputFile)
        if (ReadFile script(*o.inputFile); !script.ok())
            return "cannot read the input script " + *o.inputFile + ": " + script.error();
    // Pointers to the optionals, so no path is copied. An option not given is an empty optional
    // and is skipped in the loop; a new output file needs only a row here.
    const std::pair<const std::optional<std::string>*, const char*> outputs[] = {
        {&o.dumpFile, "the dump"}, {&o.frameLog, "the frame log"}, {&o.floorLog, "the floor log"}};
    for (const auto& [file, what] : outputs)
        if (*file)
            if (Status can = writable(**file); !can)
                return std::string("cannot write ") + what + " to " + **file + " (" + can.error() + ")";
    // A screenshot that cannot be written is a line in the log when its time comes; one that would
    // wait at a FIFO or go to a device is a mistake of the command line.
    for (const Options::Screenshot& shot : o.screenshots)
        if (std::string why = notAFileToWrite(shot.file); !why.empty())
            return "cannot write the screenshot to " + shot.file + " (" + why + ")";
    return {};
}

std::string usageText() {
    // Kept by hand next to parseOptions: the names, ranges and defaults written here have to
    // change together with the checks there and the defaults in Options.
    return "usage: roadrot [options]\n"
           "  --headless            no window and no sound device (the backend \"headless\")\n"
           "  --backend NAME        the backend to run on (window, headless; default: the window)\n"
           "  --scene NAME          start at that scene instead of build index 0\n"
           "  --seed N              seed of every random draw, for a repeatable run\n"
           "  --frames N            stop after N frames\n"
           "  --seconds S           stop after S seconds of frame time (they run on while paused)\n"
           "  --frame-time S        fixed frame time in seconds, 0.0001 to 1 (headless default 1/60)\n"
           "  --fps N               frame cap of the window, over the settings' cap (default 60,\n"
           "                        0 for none); headless, N frames a second of real time\n"
           "  --input FILE          an input script of timed key, pointer, button and tilt events\n"
           "  --autopilot           a built-in driver steers, shoots and boosts\n"
           "  --data-dir DIR        where the stored settings live (default: the XDG data folder)\n"
           "  --dump FILE           write a JSON snapshot of the game at exit\n"
           "  --screenshot T:FILE   save a PNG of the frame at time T (needs the window)\n"
           "  --draw-captures-only  with --frame-time: draw only the frames --screenshot saves\n"
           "  --scenes-dir DIR      read scene data from DIR instead of the game's own scenes\n"
           "  --frame-log FILE      write each frame's time in the window to FILE (benchmarks)\n"
           "  --floor-log FILE      after each frame, draw its geometry again unlit and write that\n"
           "                        time to FILE (the frame benchmark's pixel floor)\n"
           "  --redraw changed|always  draw only frames where something changed (the default),\n"
           "                        or every frame whole (benchmarks)\n"
           "  --window-size WxH     the window's size at start (default 1280x720)\n"
           "  --gl desktop|es       the OpenGL the window asks for: 3.3 core (the default; ES 3.0\n"
           "                        where that cannot be had) or ES 3.0\n"
           "  --dev                 developer mode: the debugging keys are active (F3: --stats)\n"
           "  --stats               draw statistics on screen and in the frame log\n"
           "  --local-network-only  downloads reach only this machine (localhost, 127.x, [::1])\n"
           "  --version             the game's version\n"
           "  --help                this text\n";
}

std::string versionText() {
    // Joined by the compiler as adjacent literals, so ROADROT_VERSION has to expand to a quoted
    // string.
    return "Road Rot " ROADROT_VERSION "\n";
}

// Goes through the arguments once, left to right, and returns at the first bad one with the
// options read so far. A repeated option overwrites its earlier value, except --screenshot, which
// adds to a list. --help and --version only set flags, so a mistake after them is still reported.
ParsedOptions parseOptions(const std::vector<std::string>& args) {
    ParsedOptions r;
    Options& o = r.options;
    for (size_t i = 0; i < args.size(); ++i) {
        const std::string& a = args[i];
        // Takes the next argument as the value, whatever it looks like: "--scene --dev" names a
        // scene "--dev". It advances the loop's own `i`, so for "--seed 7" the index goes from 0
        // to 1 here and the loop goes on at 2. `a` still refers to the option's name afterwards.
        auto value = [&](std::string& out) {
            if (i + 1 >= args.size()) {
                r.error = a + " needs a value";
                return false;
            }
            out = args[++i];
            return true;
        };
        std::string v;
        if (a == "--headless")
            o.headless = true;
        else if (a == "--autopilot")
            o.autopilot = true;
        else if (a == "--dev")
            o.dev = true;
        else if (a == "--stats")
            o.stats = true;
        else if (a == "--draw-captures-only")
            o.drawCapturesOnly = true;
        else if (a == "--local-network-only")
            o.localNetworkOnly = true;
        else if (a == "--help" || a == "-h")
            o.help = true;
        else if (a == "--version")
            o.version = true;
        else if (a == "--scene") {
            if (!value(v)) return r;
            // The comma stores the message first and then yields `r` as the value returned; the
            // other refusals below use the same form.
            if (v.empty()) return r.error = "--scene needs a scene name, got \"\"", r;
            o.scene = v;
        } else if (a == "--seed") {
            uint64_t n;
            if (!value(v)) return r;
            if (!parseNumber(v, n)) return r.error = "--seed needs a whole number, got \"" + v + "\"", r;
            o.seed = n;
        } else if (a == "--frames") {
            int64_t n;
            if (!value(v)) return r;
            if (!parseNumber(v, n) || n < 0)
                return r.error = "--frames needs a whole number >= 0, got \"" + v + "\"", r;
            o.frames = n;
        } else if (a == "--seconds") {
            double s;
            if (!value(v)) return r;
            if (!parseNumber(v, s) || s < 0)
                return r.error = "--seconds needs a number >= 0, got \"" + v + "\"", r;
            o.seconds = s;
        } else if (a == "--frame-time") {
            double s;
            if (!value(v)) return r;
            // Shorter frames would vanish in the float a frame's time is kept in, and no run would end.
            if (!parseNumber(v, s) || s < kMinFrameTime || s > 1)
                return r.error = "--frame-time needs seconds from 0.0001 to 1, got \"" + v + "\"", r;
            o.frameTime = s;
        } else if (a == "--fps") {
            int n;
            if (!value(v)) return r;
            if (!parseNumber(v, n) || n < 0 || n > 1000)
                return r.error = "--fps needs a whole number from 0 to 1000, got \"" + v + "\"", r;
            o.fps = n;
            // The value alone cannot tell: "--fps 60" equals the default, yet it has to pace
            // headless frames.
            o.fpsGiven = true;
        } else if (a == "--input") {
            if (!value(v)) return r;
            // Just stored, as with the other paths; whether the script can be opened is for
            // checkOptionFiles.
            o.inputFile = v;
        } else if (a == "--backend") {
            if (!value(v)) return r;
            if (v.empty()) return r.error = "--backend needs a backend's name, got \"\"", r;
            o.backend = v;
        } else if (a == "--data-dir") {
            if (!value(v)) return r;
            o.dataDir = v;
        } else if (a == "--dump") {
            if (!value(v)) return r;
            o.dumpFile = v;
        } else if (a == "--window-size") {
            if (!value(v)) return r;
            auto x = v.find('x');
            int w = 0, h = 0;
            // The test for a missing 'x' must come first, since npos + 1 wraps to 0 and the height
            // would be read from the whole string. "800x600" splits into 800 and 600; "800x600x2"
            // fails because "600x2" is not one number.
            if (x == std::string::npos || !parseNumber(v.substr(0, x), w) ||
                !parseNumber(v.substr(x + 1), h) || w < 160 || h < 160 || w > 8192 || h > 8192)
                return r.error =
                           "--window-size needs WIDTHxHEIGHT in pixels (160 to 8192), got \"" + v + "\"",
                       r;
            o.windowWidth = w;
            o.windowHeight = h;
        } else if (a == "--gl") {
            if (!value(v)) return r;
            if (v == "desktop")
                o.gl = GlApi::desktop;
            else if (v == "es")
                o.gl = GlApi::es;
            else
                return r.error = "--gl needs desktop or es, got \"" + v + "\"", r;
        } else if (a == "--redraw") {
            if (!value(v)) return r;
            if (v == "changed" || v == "always")
                o.redrawAlways = v == "always";
            else
                return r.error = "--redraw needs changed or always, got \"" + v + "\"", r;
        } else if (a == "--frame-log") {
            if (!value(v)) return r;
            o.frameLog = v;
        } else if (a == "--floor-log") {
            if (!value(v)) return r;
            o.floorLog = v;
        } else if (a == "--scenes-dir") {
            if (!value(v)) return r;
            o.scenesDir = v;
        } else if (a == "--screenshot") {
            if (!value(v)) return r;
            // The first colon separates, so the file name may contain more: "2.5:a:b.png" is time
            // 2.5 and file "a:b.png".
            auto colon = v.find(':');
            double t;
            // `t` is compared only after parseNumber has set it. "3:" is refused for its empty
            // file name, ":a.png" for its empty time.
            if (colon == std::string::npos || colon + 1 == v.size() || !parseNumber(v.substr(0, colon), t) ||
                t < 0)
                return r.error =
                           "--screenshot needs T:FILE (seconds, a colon, a file name), got \"" + v + "\"",
                       r;
            // Kept in the order given, which need not be the order of their times.
            o.screenshots.push_back({t, v.substr(colon + 1)});
        } else {
            r.error = "unknown option \"" + a + "\" (see --help)";
            return r;
        }
    }
    // Checked after the loop so that the order of the two options does not matter. "--headless
    // --backend headless" agrees with itself and passes.
    if (o.headless && o.backend && *o.backend != "headless")
        return r.error = "--headless and --backend " + *o.backend + " ask for two backends; give one", r;
    // Without a fixed frame time the frames skipped would still cost their time on the clock.
    if (o.drawCapturesOnly && !o.frameTime) r.error = "--draw-captures-only needs --frame-time";
    return r;
}

} // namespace rr
