#pragma once
// The command line. The game's components read none of it; the app hands it to the platform.
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace rr {

// Which OpenGL the window asks for: a desktop's 3.3 core, or OpenGL ES 3.0 (what phones have).
enum class GlApi { desktop, es };

// The shortest fixed frame time: far shorter ones add nothing to a float clock.
constexpr double kMinFrameTime = 1e-4;

struct Options {
    // --headless: the backend "headless".
    bool headless = false;
    // The backend's kind by name (backend_registry.h); without it the kinds choose by the options.
    std::optional<std::string> backend;
    std::optional<std::string> scene;
    std::optional<uint64_t> seed;
    std::optional<int64_t> frames;
    std::optional<double> seconds;
    std::optional<double> frameTime;
    std::optional<std::string> inputFile;
    std::optional<std::string> dataDir;
    std::optional<std::string> dumpFile;
    std::optional<std::string> scenesDir;
    // The window's size at start, in pixels (portrait sizes for phone-shaped tests).
    int windowWidth = 1280, windowHeight = 720;
    // The OpenGL the window asks for first (--gl).
    GlApi gl = GlApi::desktop;
    // Where the window writes each frame's time (benchmarks).
    std::optional<std::string> frameLog;
    // Where the window writes each frame's pixel floor (benchmarks): after each frame is shown, the
    // geometry it drew is drawn again, unlit and straight into the window, and shown, and the time
    // of that goes here, one line a frame.
    std::optional<std::string> floorLog;
    // Frame cap of the window; 0 for none. Default 60 (with vsync).
    int fps = 60;
    // Whether --fps was given: only then are headless frames paced to real time.
    bool fpsGiven = false;
    bool autopilot = false;
    bool dev = false;
    // The draw statistics on screen and in the frame log.
    bool stats = false;
    bool help = false;
    bool version = false;
    struct Screenshot {
        double time;
        std::string file;
    };
    std::vector<Screenshot> screenshots;
    // With a fixed frame time in the window: only the frames a screenshot captures are drawn; the
    // game steps through the others unseen (screenshot tests that need a moment, not a film).
    bool drawCapturesOnly = false;
    // Every frame drawn whole and shown (--redraw always), as a scene whose picture changes in every
    // frame costs; by default a frame where nothing changed is not drawn again (the window keeps its
    // picture) and a kept backdrop is not either.
    bool redrawAlways = false;
    // Downloads reach only this machine's own addresses (tests).
    bool localNetworkOnly = false;
};

struct ParsedOptions {
    Options options;
    std::string error; // empty when the command line was good
};

ParsedOptions parseOptions(const std::vector<std::string>& args);
// Checks the files the command line names before anything runs: the input script can be read, and
// the dump and frame log can be written. Empty when they can; else the first problem.
std::string checkOptionFiles(const Options& options);
// The text of --help.
std::string usageText();
// The text of --version: the game's name and version, one line.
std::string versionText();

} // namespace rr
