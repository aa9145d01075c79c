// The game in its window, on the display the test program runs under: frames, screenshots, the
// frame cap, input scripts as headless runs play them, and a clear word when there is no display.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <optional>

#include <SDL.h>
#include <SDL_syswm.h>
// Xlib names its int return type Status, as the game names its result type.
#undef Status
#include <nlohmann/json.hpp>
#include <unistd.h>

#include "platform/app/window.h"
#include "platform/ui/font.h"

#include "support/picture.h"
#include "support/process.h"
#include "support/temp_folder.h"

namespace fs = std::filesystem;
using nlohmann::json;

namespace {

class WindowGame : public ::testing::Test {
  protected:
    std::string file(const std::string& name, const std::string& text = {}) { return temp.file(name, text); }
    std::vector<std::string> base() {
        return {"--scene", "GamePlay", "--data-dir", (dir / "data").string(), "--seed", "1"};
    }
    ProcessResult run(std::vector<std::string> extra) {
        auto args = base();
        args.insert(args.end(), extra.begin(), extra.end());
        return runGame(args);
    }
    // Width and height from a PNG's header; nullopt when the file is no PNG.
    static std::optional<std::pair<uint32_t, uint32_t>> pngSize(const std::string& path) {
        std::ifstream in(path, std::ios::binary);
        unsigned char h[24] = {};
        if (!in.read(reinterpret_cast<char*>(h), sizeof h)) return std::nullopt;
        const unsigned char signature[8] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
        if (!std::equal(signature, signature + 8, h) || std::string(h + 12, h + 16) != "IHDR")
            return std::nullopt;
        auto be = [&](int at) {
            return uint32_t{h[at]} << 24 | uint32_t{h[at + 1]} << 16 | uint32_t{h[at + 2]} << 8 |
                   uint32_t{h[at + 3]};
        };
        return std::make_pair(be(16), be(20));
    }
    TempFolder temp{"rr-window"};
    const fs::path& dir = temp.path();
};

TEST_F(WindowGame, ThirtyFramesOfPlayLeaveAScreenshotOfTheWholeWindow) {
    std::string shot = file("shot.png");
    ProcessResult r = run({"--frames", "30", "--screenshot", "0.2:" + shot});
    ASSERT_EQ(r.status, 0) << r.output;
    auto size = pngSize(shot);
    ASSERT_TRUE(size) << "no PNG at " << shot << "\n" << r.output;
    EXPECT_EQ(*size, std::make_pair(1280u, 720u)) << "the default window, on a display of one pixel a point";
    EXPECT_EQ(r.output.find("screenshot"), std::string::npos) << r.output;
}

TEST_F(WindowGame, WithoutAFrameCapTheRunCompletes) {
    ProcessResult r = run({"--fps", "0", "--frames", "120"});
    EXPECT_EQ(r.status, 0) << r.output;
}

TEST_F(WindowGame, AScreenshotDueAfterTheRunEndsIsReportedNotTaken) {
    std::string shot = file("late.png");
    ProcessResult r = run({"--frames", "3", "--screenshot", "30:" + shot});
    EXPECT_EQ(r.status, 0) << r.output;
    EXPECT_FALSE(fs::exists(shot));
    EXPECT_NE(r.output.find("screenshot " + shot + " not taken"), std::string::npos) << r.output;
}

// Script times count unscaled frame time from the start, in the window as headless, so a fixed
// frame time gives both the same run.
TEST_F(WindowGame, AnInputScriptPlaysAsInAHeadlessRun) {
    std::string script = file("tilt.txt", "0 tilt -0.8\n2 quit\n");
    json dumps[2];
    for (int headless = 0; headless < 2; ++headless) {
        std::string out = file(headless ? "headless.json" : "window.json");
        std::vector<std::string> args = {"--frame-time", "0.02", "--input", script, "--dump", out};
        if (headless) args.push_back("--headless");
        ProcessResult r = run(args);
        ASSERT_EQ(r.status, 0) << r.output;
        std::ifstream in(out);
        dumps[headless] = json::parse(in);
    }
    EXPECT_EQ(dumps[0]["frame"], 101) << "frames at 0, 0.02 .. 2.00 s, the quit's frame the last";
    EXPECT_EQ(dumps[0]["frame"], dumps[1]["frame"]);
    EXPECT_EQ(dumps[0]["time"], dumps[1]["time"]);
    auto vehicleX = [](const json& d) {
        for (const auto& e : d["entities"])
            if (e["name"] == "Vehicle0") return e["position"][0].get<float>();
        return 999.0f;
    };
    EXPECT_LT(vehicleX(dumps[0]), -0.5f) << "the script's tilt stood against the idle emulation";
    EXPECT_FLOAT_EQ(vehicleX(dumps[0]), vehicleX(dumps[1]));
}

// Scoped changes of the environment the game inherits.
class Environment {
  public:
    void set(const char* name, const char* value) {
        remember(name);
        value ? ::setenv(name, value, 1) : ::unsetenv(name);
    }
    ~Environment() {
        for (auto& [name, old] : saved_)
            old ? ::setenv(name.c_str(), old->c_str(), 1) : ::unsetenv(name.c_str());
    }

  private:
    void remember(const char* name) {
        const char* v = std::getenv(name);
        saved_.emplace_back(name, v ? std::optional<std::string>(v) : std::nullopt);
    }
    std::vector<std::pair<std::string, std::optional<std::string>>> saved_;
};

// A system with fontconfig but no fonts: the game says so once and draws its text in its own
// DejaVu Sans, the very picture the system's DejaVu Sans gives.
TEST_F(WindowGame, WithoutSystemFontsTheTextIsDrawnInTheGamesOwnFont) {
    const std::vector<std::string> args = {
        "--scene",      "PrivacyGate", "--data-dir", (dir / "data").string(),
        "--seed",       "1",           "--fps",      "0",
        "--frame-time", "0.02",        "--frames",   "40"};
    auto shoot = [&](const std::string& name) {
        std::vector<std::string> a = args;
        a.insert(a.end(), {"--screenshot", "0.6:" + file(name)});
        return runGame(a);
    };
    ProcessResult system = shoot("system.png");
    ASSERT_EQ(system.status, 0) << system.output;
    ProcessResult own;
    {
        Environment env;
        env.set("FONTCONFIG_FILE", file("fonts.conf", "<fontconfig></fontconfig>\n").c_str());
        own = shoot("own.png");
    }
    ASSERT_EQ(own.status, 0) << own.output;
    // A build without fontconfig draws with its own font either way.
    if (rr::searchesSystemFonts()) {
        EXPECT_EQ(system.output.find("the game's own"), std::string::npos) << system.output;
    }
    const std::string said = "using the game's own \"DejaVu Sans\" (fonts/DejaVuSans.ttf)";
    const size_t at = own.output.find(said);
    ASSERT_NE(at, std::string::npos) << own.output;
    EXPECT_EQ(own.output.find(said, at + 1), std::string::npos) << "said once\n" << own.output;

    Picture a, b;
    ASSERT_TRUE(a.load(dir / "system.png") && b.load(dir / "own.png"));
    ASSERT_EQ(a.width, b.width);
    ASSERT_EQ(a.height, b.height);
    // The gate's text is there at all: its light letters on the dark panel.
    const int light =
        b.count(0.2f, 0.1f, 0.8f, 0.9f, [](Picture::Colour c) { return c.r + c.g + c.b > 600; });
    EXPECT_GT(light, 500) << "text drawn";
    if (system.output.find("not found: using") != std::string::npos)
        GTEST_SKIP() << "the system's font is no DejaVu Sans: nothing to compare the picture with";
    size_t differ = 0;
    for (size_t i = 0; i < a.rgb.size(); ++i)
        if (std::abs(a.rgb[i] - b.rgb[i]) > 8) ++differ;
    EXPECT_LT(differ, a.rgb.size() / 1000) << "the same letters in the same places";
}

TEST_F(WindowGame, WithoutADisplayTheGameSaysSoAndHowToRunHeadless) {
    for (const char* driver : {"x11", static_cast<const char*>(nullptr)}) {
        Environment env;
        env.set("DISPLAY", nullptr);
        env.set("WAYLAND_DISPLAY", nullptr);
        // Without a driver named, SDL may fall back on one that shows nothing: that is no display.
        env.set("SDL_VIDEODRIVER", driver);
        ProcessResult r = run({"--frames", "3"});
        std::string label = driver ? driver : "any driver";
        EXPECT_EQ(r.status, 1) << label << "\n" << r.output;
        EXPECT_NE(r.output.find("no display (SDL: "), std::string::npos) << label << "\n" << r.output;
        EXPECT_NE(r.output.find("--headless"), std::string::npos) << label << "\n" << r.output;
        // That is all it says: nothing first about sound it will never play, or about saves.
        EXPECT_EQ(r.output.find("playing silently"), std::string::npos) << label << "\n" << r.output;
        EXPECT_EQ(r.output.find("settings:"), std::string::npos) << label << "\n" << r.output;
    }
}

// Where the driver has no OpenGL 3.3 core (Mesa told to offer less), the window tries ES 3.0 and
// says so in one line; where neither can be had, or ES was asked for and cannot be, the game says
// why and how to run headless.
TEST_F(WindowGame, WithoutOpenGL33TheWindowTriesEsBeforeGivingUp) {
    struct Case {
        const char* label;
        std::vector<std::string> args;
        const char* desktop; // MESA_GL_VERSION_OVERRIDE
        const char* es;      // MESA_GLES_VERSION_OVERRIDE
        int status;
        std::vector<std::string> said, unsaid;
    };
    const std::string tried = "no OpenGL 3.3 (";
    const Case cases[] = {
        {"no 3.3 core",
         {},
         "3.1",
         nullptr,
         0,
         {tried, "): trying OpenGL ES 3.0\n", "OpenGL ES context: OpenGL ES 3."},
         {"no OpenGL 3.3:"}},
        {"neither",
         {},
         "3.1",
         "2.0",
         1,
         {tried, "no OpenGL 3.3: ", " (nor OpenGL ES 3.0: ", "--headless"},
         {"OpenGL ES context: "}},
        {"ES asked for and none",
         {"--gl", "es"},
         nullptr,
         "2.0",
         1,
         {"no OpenGL ES 3.0: ", "--headless"},
         {tried, "OpenGL ES context: "}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        Environment env;
        env.set("MESA_GL_VERSION_OVERRIDE", c.desktop);
        env.set("MESA_GLES_VERSION_OVERRIDE", c.es);
        std::string shot = file(std::string(c.label) + ".png");
        auto args = c.args;
        args.insert(args.end(), {"--frames", "10", "--screenshot", "0.1:" + shot});
        ProcessResult r = run(args);
        if (c.status == 0 && r.output.find(tried) == std::string::npos)
            GTEST_SKIP() << "the driver is no Mesa: it offers OpenGL 3.3 whatever it is told\n" << r.output;
        EXPECT_EQ(r.status, c.status) << r.output;
        for (const std::string& text : c.said)
            EXPECT_NE(r.output.find(text), std::string::npos) << text << "\n" << r.output;
        for (const std::string& text : c.unsaid)
            EXPECT_EQ(r.output.find(text), std::string::npos) << text << "\n" << r.output;
        // One line for the try, not one per attempt or frame.
        size_t first = r.output.find(tried);
        if (first != std::string::npos) {
            EXPECT_EQ(r.output.find(tried, first + 1), std::string::npos) << r.output;
        }
        if (c.status == 0) {
            EXPECT_EQ(pngSize(shot), std::make_pair(1280u, 720u)) << r.output;
        }
    }
}

} // namespace

namespace {

// The X window's own size, as the X server has it (none where the display is not X11).
std::optional<std::pair<int, int>> xWindowSize(SDL_Window* window) {
    SDL_SysWMinfo info;
    SDL_VERSION(&info.version);
    if (!SDL_GetWindowWMInfo(window, &info) || info.subsystem != SDL_SYSWM_X11) return std::nullopt;
    using GetGeometry = int (*)(void*, unsigned long, unsigned long*, int*, int*, unsigned int*,
                                unsigned int*, unsigned int*, unsigned int*);
    void* x11 = SDL_LoadObject("libX11.so.6");
    if (!x11) return std::nullopt;
    auto geometry = reinterpret_cast<GetGeometry>(SDL_LoadFunction(x11, "XGetGeometry"));
    std::optional<std::pair<int, int>> out;
    unsigned long root = 0;
    int x = 0, y = 0;
    unsigned int w = 0, h = 0, border = 0, depth = 0;
    if (geometry &&
        geometry(info.info.x11.display, info.info.x11.window, &root, &x, &y, &w, &h, &border, &depth))
        out = std::make_pair(static_cast<int>(w), static_cast<int>(h));
    SDL_UnloadObject(x11);
    return out;
}

// F11 where the window manager (or none) does not honour fullscreen: the frame is drawn at the
// size the window really has, not the desktop's that SDL takes for it; and back again. Asked of GLX
// or of EGL, whichever SDL made the context with (on X11 it takes EGL for ES where told to, or
// where GLX cannot make one).
struct ContextKind {
    rr::GlApi api;
    bool forceEgl;
    const char* label;
};

void PrintTo(const ContextKind& kind, std::ostream* os) {
    *os << kind.label;
}

class WindowSize : public ::testing::TestWithParam<ContextKind> {};

TEST_P(WindowSize, AfterAFullscreenRequestTheSizeIsTheOneTheWindowReallyHas) {
    const ContextKind& kind = GetParam();
    SDL_SetHint(SDL_HINT_VIDEO_X11_FORCE_EGL, kind.forceEgl ? "1" : "0");
    std::string error;
    auto window = rr::Window::open("Road Rot", 1280, 720, error, kind.api);
    SDL_ResetHint(SDL_HINT_VIDEO_X11_FORCE_EGL);
    if (!window) GTEST_SKIP() << error;
    for (int round = 0; round < 2; ++round) {
        window->toggleFullscreen();
        for (int i = 0; i < 20; ++i) {
            SDL_Event e;
            while (SDL_PollEvent(&e)) {
            }
            window->swap();
            SDL_Delay(5);
        }
        auto real = xWindowSize(window->sdl());
        if (!real) GTEST_SKIP() << "not an X11 display";
        int w = 0, h = 0, pw = 0, ph = 0;
        window->size(w, h);
        window->drawableSize(pw, ph);
        EXPECT_EQ(std::make_pair(pw, ph), *real) << (round == 0 ? "fullscreen" : "back in a window");
        EXPECT_EQ(std::make_pair(w, h), *real);
    }
}

INSTANTIATE_TEST_SUITE_P(Contexts, WindowSize,
                         ::testing::Values(ContextKind{rr::GlApi::desktop, false, "Desktop"},
                                           ContextKind{rr::GlApi::es, false, "Es"},
                                           ContextKind{rr::GlApi::es, true, "EsOnEgl"},
                                           ContextKind{rr::GlApi::desktop, true, "DesktopOnEgl"}),
                         [](const auto& info) { return std::string(info.param.label); });

} // namespace
