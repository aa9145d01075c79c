#include "platform/app/window_backend.h"

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <map>
#include <thread>

#include <SDL.h>

#include "platform/ads/ad_overlay.h"
#include "platform/app/application.h"
#include "platform/app/frame_pacing.h"
#include "platform/app/window.h"
#include "platform/core/log.h"
#include "platform/core/time.h"
#include "platform/input/sdl_input.h"
#include "platform/render/camera.h"
#include "platform/render/renderer.h"
#include "platform/render/screen.h"
#include "platform/render/screen_capture.h"
#include "platform/render/visibility.h"
#include "platform/ui/canvas.h"
#include "platform/ui/ui_renderer.h"

namespace rr {
namespace {

// A stall (a breakpoint, a slow disk) is one long frame, never a jump across the road.
constexpr double kMaxFrameTime = 0.1;
// How long a hidden window sleeps between looks at its events.
constexpr int kHiddenWaitMs = 250;

// The gamepads plugged in and the accelerometer, opened as SDL reports them.
class Devices {
  public:
    // Takes the first accelerometer that opens; one that fails leaves accel_ null and the search
    // goes on. The input gets the instance id, because sensor events carry that and not the index
    // used here.
    explicit Devices(const Window& w, SdlInput& input) : gamepads_(w.hasGamepads()) {
        if (!w.hasSensors()) return;
        for (int i = 0; i < SDL_NumSensors(); ++i)
            if (SDL_SensorGetDeviceType(i) == SDL_SENSOR_ACCEL && (accel_ = SDL_SensorOpen(i))) {
                input.setAccelerometer(SDL_SensorGetInstanceID(accel_));
                break;
            }
    }
    // Closing needs SDL's subsystems still running, so this object must go before the Window that
    // owns them.
    ~Devices() {
        for (auto& [id, pad] : pads_)
            SDL_GameControllerClose(pad);
        if (accel_) SDL_SensorClose(accel_);
    }
    Devices(const Devices&) = delete;
    Devices& operator=(const Devices&) = delete;

    // SDL announces the gamepads present at the start as added, too.
    void handle(const SDL_Event& e) {
        if (!gamepads_) return;
        if (e.type == SDL_CONTROLLERDEVICEADDED) {
            SDL_GameController* pad = SDL_GameControllerOpen(e.cdevice.which);
            if (!pad) {
                logLine(std::string("a gamepad could not be opened (SDL: ") + SDL_GetError() + ")");
                return;
            }
            // An added event carries a device index, a removed one an instance id. The map is
            // keyed by the instance id so that removal can find the pad.
            SDL_JoystickID id = SDL_JoystickInstanceID(SDL_GameControllerGetJoystick(pad));
            if (!pads_.emplace(id, pad).second) {
                SDL_GameControllerClose(pad); // opened twice: give back the second reference
                return;
            }
            const char* name = SDL_GameControllerName(pad);
            logLine(std::string("Gamepad connected: ") + (name ? name : "unnamed"));
        } else if (e.type == SDL_CONTROLLERDEVICEREMOVED) {
            auto it = pads_.find(e.cdevice.which);
            // A pad that could not be opened was never stored, so its removal has nothing to
            // close.
            if (it == pads_.end()) return;
            SDL_GameControllerClose(it->second);
            pads_.erase(it);
        }
    }

  private:
    bool gamepads_;
    std::map<SDL_JoystickID, SDL_GameController*> pads_;
    SDL_Sensor* accel_ = nullptr;
};

class Clock {
  public:
    Clock()
        : start_(SDL_GetPerformanceCounter()),
          frequency_(static_cast<double>(SDL_GetPerformanceFrequency())) {}
    // Seconds since the clock was made.
    double now() const { return static_cast<double>(SDL_GetPerformanceCounter() - start_) / frequency_; }

  private:
    Uint64 start_;
    double frequency_;
};

} // namespace

WindowRun runWindow(GameLoop& loop, const Options& o, InputScriptPlayer* script) {
    WindowRun r;
    std::string error;
    std::unique_ptr<Window> window = Window::open("Road Rot", o.windowWidth, o.windowHeight, error, o.gl);
    if (!window) {
        r.error = error;
        return r;
    }
    std::unique_ptr<Renderer> renderer = Renderer::create(error);
    if (!renderer) {
        r.error = "no OpenGL 3.3 the renderer can use: " + error;
        return r;
    }
    std::unique_ptr<UiRenderer> ui = UiRenderer::create(error);
    if (!ui) {
        r.error = "the interface cannot be drawn: " + error;
        return r;
    }
    r.started = true;
    // 3D text is drawn into the main camera's own pass, where the scene's depth can hide it.
    renderer->setMainCameraPassHook([&](const Camera& camera, int width, int height) {
        ui->renderWorldText(loop.scene(), camera, width, height);
    });

    // Addresses go to the system's browser while the window lives; afterwards nothing opens them.
    Application::Control::setUrlOpener([](const std::string& address, std::string& why) {
        if (SDL_OpenURL(address.c_str()) == 0) return true;
        why = SDL_GetError();
        return false;
    });
    struct OpenerReset {
        ~OpenerReset() { Application::Control::setUrlOpener({}); }
    } openerReset;
    bool screenAwake = false;
    Screen::Control::setResizer([&](int w, int h, bool full) {
        SDL_SetWindowFullscreen(window->sdl(), full ? SDL_WINDOW_FULLSCREEN_DESKTOP : 0);
        SDL_SetWindowSize(window->sdl(), w, h);
    });
    // The player's fullscreen choice was made before the window opened; later ones switch it at once.
    if (Screen::fullscreen() != window->fullscreen()) window->toggleFullscreen();
    Screen::Control::setFullscreenSwitch([&](bool on) {
        if (window->fullscreen() != on) window->toggleFullscreen();
    });
    struct ScreenReset {
        ~ScreenReset() { Screen::Control::reset(); }
    } screenReset;

    // The pacing can change between frames (the settings); the swap interval follows it. Without a
    // cap from the command line (benchmarks) nothing may wait for the display either.
    int swapInterval = -1;
    auto pace = [&] {
        int want = FramePacing::vsync() ? 1 : 0;
        if (want == swapInterval) return;
        swapInterval = want;
        if (!want || !window->setSwapInterval(1)) window->setSwapInterval(0);
    };
    pace();
    double period = FramePacing::interval();

    SdlInput input;
    Devices devices(*window, input);
    int display = SDL_GetWindowDisplayIndex(window->sdl());
    input.setOrientation(SDL_GetDisplayOrientation(display < 0 ? 0 : display));

    std::vector<Options::Screenshot> shots = o.screenshots;
    std::stable_sort(shots.begin(), shots.end(),
                     [](const auto& a, const auto& b) { return a.time < b.time; });
    size_t nextShot = 0;

    bool closed = false, background = false;
    auto handle = [&](const SDL_Event& e) {
        devices.handle(e);
        switch (e.type) {
        case SDL_APP_WILLENTERBACKGROUND:
        case SDL_APP_DIDENTERBACKGROUND:
            background = true;
            break;
        case SDL_APP_WILLENTERFOREGROUND:
        case SDL_APP_DIDENTERFOREGROUND:
            background = false;
            break;
        default:
            break;
        }
        switch (input.handle(e)) {
        case SdlInput::Command::Quit:
            closed = true;
            break;
        case SdlInput::Command::ToggleFullscreen:
            window->toggleFullscreen();
            Screen::Control::fullscreenSwitchedByKey(window->fullscreen());
            break;
        case SdlInput::Command::FocusLost:
            Application::notifyFocusLost();
            break;
        case SdlInput::Command::None:
            break;
        }
    };

    Clock clock;
    const double firstFrame = period > 0 ? period : 1.0 / 60.0;
    double lastStart = 0, nextStart = 0;
    double now = 0; // unscaled frame time at the start of this frame, as the headless backend counts it
    int64_t frame = 0;
    float dt = 0;

    auto poll = [&] {
        int ww, wh, pw, ph;
        window->size(ww, wh);
        window->drawableSize(pw, ph);
        input.setViewport(ww, wh, pw, ph);
        // The canvases hit-test this frame's pointers at this frame's size.
        Canvas::setScreenSize(pw, ph);
        SDL_Event e;
        while (SDL_PollEvent(&e))
            handle(e);
        // The script's keys, like the keyboard's, tilt the virtual phone in this very frame.
        if (script) script->feed(now, loop.scene());
        input.endEvents(dt);
    };
    auto render = [&] {
        int pw, ph;
        window->drawableSize(pw, ph);
        renderer->render(loop.scene(), pw, ph);
        ui->render(loop.scene(), pw, ph);
        ui->renderOverlay(AdOverlay::scene(), pw, ph);
        // Before the swap: afterwards the drawn frame is gone from the back buffer.
        Screen::Control::setSize(pw, ph);
        Screen::Control::takeCaptures([&](const std::string& file, int factor, std::string& why) {
            return captureScreen(file, pw, ph, why, factor);
        });
        for (; nextShot < shots.size() && Time::unscaledTime() + 1e-9 >= shots[nextShot].time; ++nextShot) {
            std::string why;
            if (!captureScreen(shots[nextShot].file, pw, ph, why))
                logLine("screenshot " + shots[nextShot].file + " failed: " + why);
        }
        window->swap();
    };

    // --frame-log: the time each frame took to simulate, draw and present, one line a frame.
    FILE* frameLog = o.frameLog ? std::fopen(o.frameLog->c_str(), "w") : nullptr;
    if (o.frameLog && !frameLog) logLine("cannot write the frame log " + *o.frameLog);
    for (;;) {
        if (o.frames && frame >= *o.frames) break;
        if (o.seconds && now + 1e-9 >= *o.seconds) break;
        if (closed || Application::quitRequested() || (script && script->quitRequested())) break;
        if (window->hidden() || background) {
            SDL_Event e;
            if (SDL_WaitEventTimeout(&e, kHiddenWaitMs)) handle(e);
            // The wait is no frame time: the game resumes where it was hidden.
            lastStart = nextStart = clock.now();
            continue;
        }

        if (Application::screenKeptAwake() && !screenAwake) {
            SDL_DisableScreenSaver();
            screenAwake = true;
        }

        double start = clock.now();
        // Counted in double, as the headless backend counts, so a script's times fall on the same
        // frames in both.
        double frameTime = o.frameTime  ? *o.frameTime
                           : frame == 0 ? firstFrame
                                        : std::min(kMaxFrameTime, start - lastStart);
        dt = static_cast<float>(frameTime);
        lastStart = start;
        loop.frame(dt, poll, render);
        if (frameLog) std::fprintf(frameLog, "%.6f\n", clock.now() - start);
        ++frame;
        now += frameTime;

        pace();
        period = FramePacing::interval();
        if (period > 0) {
            nextStart += period;
            double c = clock.now();
            // Far behind (a stall): start afresh rather than rush frames to catch up.
            if (nextStart < c - period) nextStart = c;
            if (nextStart > c) std::this_thread::sleep_for(std::chrono::duration<double>(nextStart - c));
        }
    }
    for (; nextShot < shots.size(); ++nextShot)
        logLine("screenshot " + shots[nextShot].file + " not taken: the run ended at " + std::to_string(now) +
                " s, before " + std::to_string(shots[nextShot].time) + " s");
    if (frameLog) std::fclose(frameLog);
    r.status = 0;
    return r;
}

} // namespace rr
