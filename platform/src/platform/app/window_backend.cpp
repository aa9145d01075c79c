#include "platform/app/window_backend.h"

#include <chrono>
#include <map>
#include <optional>
#include <thread>

#include <SDL.h>

#include "platform/ads/ad_overlay.h"
#include "platform/app/application.h"
#include "platform/app/backend_registry.h"
#include "platform/app/browser.h"
#include "platform/app/window.h"
#include "platform/audio/openal_device.h"
#include "platform/core/log.h"
#include "platform/input/sdl_input.h"
#include "platform/render/camera.h"
#include "platform/render/draw_stats.h"
#include "platform/render/gl_api.h"
#include "platform/render/renderer.h"
#include "platform/render/screen.h"
#include "platform/render/screen_capture.h"
#include "platform/storage/stored_settings.h"
#include "platform/ui/canvas.h"
#include "platform/ui/immediate_gui.h"
#include "platform/ui/ui_renderer.h"

namespace rr {
namespace {

// How long a hidden window sleeps between looks at its events.
constexpr int kHiddenWaitMs = 250;
// The renderer's and the interface's names for one rectangle of the window.
std::optional<UiRenderer::Area> interfaceArea(const std::optional<Renderer::PixelArea>& a) {
    if (!a) return std::nullopt;
    return UiRenderer::Area{a->x, a->y, a->width, a->height};
}
std::optional<Renderer::PixelArea> rendererArea(const std::optional<UiRenderer::Area>& a) {
    if (!a) return std::nullopt;
    return Renderer::PixelArea{(*a)[0], (*a)[1], (*a)[2], (*a)[3]};
}

// The gamepads plugged in and the accelerometer, opened as SDL reports them.
class Devices {
  public:
    explicit Devices(const Window& w, SdlInput& input) : gamepads_(w.hasGamepads()) {
        if (!w.hasSensors()) return;
        for (int i = 0; i < SDL_NumSensors(); ++i)
            if (SDL_SensorGetDeviceType(i) == SDL_SENSOR_ACCEL && (accel_ = SDL_SensorOpen(i))) {
                input.setAccelerometer(SDL_SensorGetInstanceID(accel_));
                break;
            }
    }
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
            SDL_JoystickID id = SDL_JoystickInstanceID(SDL_GameControllerGetJoystick(pad));
            if (!pads_.emplace(id, pad).second) {
                SDL_GameControllerClose(pad); // opened twice: give back the second reference
                return;
            }
            const char* name = SDL_GameControllerName(pad);
            logLine(std::string("Gamepad connected: ") + (name ? name : "unnamed"));
        } else if (e.type == SDL_CONTROLLERDEVICEREMOVED) {
            auto it = pads_.find(e.cdevice.which);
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

BackendKind windowKind() {
    BackendKind k;
    k.name = "window";
    k.fits = [](const Options& o) { return !o.headless; };
    k.available = []() -> Status {
        if (std::string why; !Window::displayAvailable(why)) return fail(why);
        return {};
    };
    k.draws = true;
    k.dataFolder = defaultDataFolder;
    k.openAudio = openOpenAlDevice;
    k.open = [](const BackendSetup& s) -> Result<std::unique_ptr<Backend>> {
        auto opened = WindowBackend::open(s.loop, s.options, s.data);
        if (!opened) return fail(opened.error());
        return std::unique_ptr<Backend>(std::move(*opened));
    };
    return k;
}
RR_REGISTER_BACKEND(windowKind());

} // namespace

struct WindowBackend::Parts {
    Parts(GameLoop& l, AssetSource& d) : loop(l), data(d) {}
    GameLoop& loop;
    AssetSource& data;
    std::unique_ptr<Window> window;
    std::unique_ptr<Renderer> renderer;
    std::unique_ptr<UiRenderer> ui;
    // Its timer queries belong to the window's context: gone before it is.
    std::optional<DrawStats::Recorder> stats;
    // Addresses go to the system's browser while the window lives; afterwards nothing opens them.
    struct OpenerReset {
        ~OpenerReset() { Application::Control::setUrlOpener({}); }
    };
    std::optional<OpenerReset> openerReset;
    BrowserLauncher browser{"xdg-open", &Application::Control::reportUnopened};
    struct ScreenReset {
        ~ScreenReset() { Screen::Control::reset(); }
    };
    std::optional<ScreenReset> screenReset;
    SdlInput input;
    std::optional<Devices> devices;
    bool screenAwake = false;
    bool closed = false, background = false;
    int drawnWidth = 0, drawnHeight = 0; // the frame draw() drew

    // Drawing only what changed (not with --redraw always, nor while a frame log draws the pixel
    // floor into the window after each frame).
    PictureKeeper pictures;
    // The window shows rectangles of a back buffer it never swaps, which therefore holds the whole
    // picture: a frame draws and shows only what changed (on a software rasterizer, where each
    // pixel costs).
    bool showsAreas = false;
    // The back buffer holds the picture shown: it was shown by rectangles, not swapped, since. Only
    // a backdrop's frames are shown so; the others are swapped as ever.
    bool backKept = false;
    std::optional<Renderer::PixelArea> drawnArea; // of this frame; none: all of it
    bool vsync = false;
    std::chrono::steady_clock::time_point lastSwap = std::chrono::steady_clock::now();

    // `partly`: only what changed since the picture the window shows, where that can be told.
    void drawFrame(int pw, int ph, bool partly) {
        if (partly) renderer->keepWindowPicture(rendererArea(ui->changedArea()));
        renderer->render(loop.scene(), pw, ph);
        drawnArea = renderer->windowArea();
        ui->setClip(interfaceArea(drawnArea));
        ui->render(loop.scene(), pw, ph);
        ui->renderOverlay(AdOverlay::scene(), pw, ph);
        ui->setClip(std::nullopt);
    }

    void handle(const SDL_Event& e) {
        devices->handle(e);
        if (e.type == SDL_WINDOWEVENT) {
            switch (e.window.event) {
            case SDL_WINDOWEVENT_EXPOSED:
            case SDL_WINDOWEVENT_SHOWN:
            case SDL_WINDOWEVENT_RESIZED:
            case SDL_WINDOWEVENT_SIZE_CHANGED:
            case SDL_WINDOWEVENT_RESTORED:
            case SDL_WINDOWEVENT_MAXIMIZED:
                pictures.spoilt();
                break;
            default:
                break;
            }
        }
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
    }
};

Result<std::unique_ptr<WindowBackend>> WindowBackend::open(GameLoop& loop, const Options& o,
                                                           AssetSource& data) {
    auto p = std::make_unique<Parts>(loop, data);
    std::string why;
    p->window = Window::open("Road Rot", o.windowWidth, o.windowHeight, why, o.gl);
    if (!p->window) return fail(why);
    Result<std::unique_ptr<Renderer>> renderer = Renderer::create();
    if (!renderer) return fail("no OpenGL context the renderer can use: " + renderer.error());
    p->renderer = std::move(*renderer);
    Result<std::unique_ptr<UiRenderer>> ui = UiRenderer::create();
    if (!ui) return fail("the interface cannot be drawn: " + ui.error());
    p->ui = std::move(*ui);
    // Every program the game draws with is built by now.
    gl::releaseShaderCompiler();
    p->stats.emplace();
    p->pictures.setOn(!o.redrawAlways && !o.floorLog);
    p->showsAreas = p->pictures.on() && p->window->canShowArea() && p->renderer->softwareRasterizer();
    p->renderer->setRedrawAlways(o.redrawAlways);
    Parts* parts = p.get();
    // 3D text is drawn into the main camera's own pass, where the scene's depth can hide it.
    p->renderer->setMainCameraPassHook(
        [parts](const Camera& camera, int width, int height) {
            parts->ui->setClip(interfaceArea(parts->renderer->windowArea()));
            parts->ui->renderWorldText(parts->loop.scene(), camera, width, height);
            parts->ui->setClip(std::nullopt);
        },
        [parts](const Scene& scene, const Camera& camera, int width,
                int height) -> std::optional<Renderer::PixelArea> {
            int area[4];
            if (!parts->ui->worldTextArea(scene, camera, width, height, area)) return std::nullopt;
            return Renderer::PixelArea{area[0], area[1], area[2], area[3]};
        });

    Application::Control::setUrlOpener([parts](const std::string& address) -> Status {
        std::string reason;
        if (!parts->browser.open(address, reason)) return fail(reason);
        return {};
    });
    p->openerReset.emplace();
    Screen::Control::setResizer([parts](int w, int h, bool full) {
        SDL_SetWindowFullscreen(parts->window->sdl(), full ? SDL_WINDOW_FULLSCREEN_DESKTOP : 0);
        SDL_SetWindowSize(parts->window->sdl(), w, h);
    });
    // The player's fullscreen choice was made before the window opened; later ones switch it at once.
    if (Screen::fullscreen() != p->window->fullscreen()) p->window->toggleFullscreen();
    Screen::Control::setFullscreenSwitch([parts](bool on) {
        if (parts->window->fullscreen() != on) parts->window->toggleFullscreen();
    });
    p->screenReset.emplace();

    p->devices.emplace(*p->window, p->input);
    int display = SDL_GetWindowDisplayIndex(p->window->sdl());
    p->input.setOrientation(SDL_GetDisplayOrientation(display < 0 ? 0 : display));
    return std::unique_ptr<WindowBackend>(new WindowBackend(std::move(p)));
}

WindowBackend::WindowBackend(std::unique_ptr<Parts> parts)
    : DataBackend(parts->data), parts_(std::move(parts)) {}

WindowBackend::~WindowBackend() = default;

void WindowBackend::pollInput(float dt, const std::function<void()>& moreInput) {
    Parts& p = *parts_;
    if (Application::screenKeptAwake() && !p.screenAwake) {
        SDL_DisableScreenSaver();
        p.screenAwake = true;
    }
    int ww, wh, pw, ph;
    p.window->size(ww, wh);
    p.window->drawableSize(pw, ph);
    p.input.setViewport(ww, wh, pw, ph);
    // The canvases hit-test this frame's pointers at this frame's size, and the game sees it, also
    // in a frame that is not drawn.
    Canvas::setScreenSize(pw, ph);
    Screen::Control::setSize(pw, ph);
    SDL_Event e;
    while (SDL_PollEvent(&e))
        p.handle(e);
    p.browser.poll();
    // The script's keys, like the keyboard's, tilt the virtual phone in this very frame.
    if (moreInput) moreInput();
    p.input.endEvents(dt);
}

void WindowBackend::draw() {
    Parts& p = *parts_;
    int pw, ph;
    p.window->drawableSize(pw, ph);
    Camera::setDrawableSize(pw, ph);
    // The interface first: its immediate-mode pass may still change what the scene shows. Drawing
    // every frame whole needs neither fingerprint.
    PictureFingerprint frame{0, 0, pw, ph};
    if (p.pictures.on()) {
        frame.interface = p.ui->prepare(p.loop.scene(), AdOverlay::scene(), pw, ph);
        frame.scene = p.renderer->fingerprint(p.loop.scene(), pw, ph);
    }
    // The statistics on screen change with every frame they describe.
    const bool kept = p.pictures.keep(frame, DrawStats::shown());
    p.stats->begin();
    p.drawnArea.reset();
    if (!kept) p.drawFrame(pw, ph, p.showsAreas && p.backKept && !DrawStats::shown() && p.pictures.settled());
    p.stats->end();
    Screen::Control::setSize(pw, ph);
    p.drawnWidth = pw;
    p.drawnHeight = ph;
}

bool WindowBackend::keptPicture() const {
    return parts_->pictures.kept();
}

void WindowBackend::skipDraw() {
    parts_->pictures.drawnAnyway();
    int pw, ph;
    parts_->window->drawableSize(pw, ph);
    ImmediateGui::run(pw, ph);
}

Status WindowBackend::capture(const std::string& file, int factor) {
    Parts& p = *parts_;
    // A kept picture is in the window's front buffer alone: the capture reads a fresh draw of it.
    if (p.pictures.kept()) {
        p.drawFrame(p.drawnWidth, p.drawnHeight, false);
        p.pictures.drawnAnyway();
    }
    return captureScreen(file, p.drawnWidth, p.drawnHeight, factor);
}

void WindowBackend::present() {
    Parts& p = *parts_;
    using Clock = std::chrono::steady_clock;
    if (p.pictures.kept() || (p.showsAreas && p.renderer->stats().backdrop)) {
        if (!p.pictures.kept()) {
            const Renderer::PixelArea all{0, 0, p.drawnWidth, p.drawnHeight};
            const Renderer::PixelArea& a = p.drawnArea ? *p.drawnArea : all;
            if (a.width > 0 && a.height > 0) p.window->showArea(a.x, a.y, a.width, a.height);
            p.backKept = true;
            p.pictures.shown();
        }
        // No swap to wait on: the display's period is waited here, so a loop paced by the display
        // alone does not spin.
        if (p.vsync) {
            SDL_DisplayMode mode;
            const int display = SDL_GetWindowDisplayIndex(p.window->sdl());
            const int hz =
                SDL_GetCurrentDisplayMode(display < 0 ? 0 : display, &mode) == 0 && mode.refresh_rate > 0
                    ? mode.refresh_rate
                    : 60;
            std::this_thread::sleep_until(p.lastSwap + std::chrono::duration_cast<Clock::duration>(
                                                           std::chrono::duration<double>(1.0 / hz)));
            p.lastSwap = Clock::now();
        }
        return;
    }
    p.window->swap();
    p.backKept = false;
    p.lastSwap = Clock::now();
    p.pictures.shown();
}

void WindowBackend::drawPixelFloor() {
    Parts& p = *parts_;
    p.renderer->renderPixelFloor(p.loop.scene(), p.drawnWidth, p.drawnHeight);
    p.window->swap();
    p.pictures.forget(); // the window shows the floor now
}

void WindowBackend::drawableSize(int& width, int& height) const {
    parts_->window->drawableSize(width, height);
}

bool WindowBackend::closed() const {
    return parts_->closed;
}

bool WindowBackend::sleepWhileHidden() {
    Parts& p = *parts_;
    if (!p.window->hidden() && !p.background) return false;
    SDL_Event e;
    if (SDL_WaitEventTimeout(&e, kHiddenWaitMs)) p.handle(e);
    return true;
}

void WindowBackend::waitForDisplay(bool on) {
    Parts& p = *parts_;
    p.vsync = on && p.window->setSwapInterval(1);
    if (!p.vsync) p.window->setSwapInterval(0);
}

} // namespace rr
