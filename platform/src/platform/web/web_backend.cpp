// The browser's backend: the game in a page's canvas (shell.html) through WebGL 2, registered as the
// kind "browser", which the web build has in place of the desktop's window. The browser's events (touch with
// several fingers, mouse, keyboard, gamepads, the device's orientation, focus and visibility, the back
// button) become the SDL events the desktop's SdlInput reads, so every input means the same to the game in
// both.
//
// The browser owns the frames: the app's main loop is stepped at each animation frame
// (web_loop.cpp), and each step returns to the browser, so the page stays live between frames.
#include <emscripten.h>
#include <emscripten/html5.h>

#include <map>

#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <vector>

#include "platform/ads/ad_overlay.h"
#include "platform/app/application.h"
#include "platform/app/backend_registry.h"
#include "platform/app/browser.h"
#include "platform/app/dump.h"
#include "platform/audio/openal_device.h"
#include "platform/core/log.h"
#include "platform/input/input.h"
#include "platform/input/sdl_input.h"
#include "platform/render/camera.h"
#include "platform/render/draw_stats.h"
#include "platform/render/gl_api.h"
#include "platform/render/renderer.h"
#include "platform/render/screen.h"
#include "platform/render/screen_capture.h"
#include "platform/storage/stored_settings.h"
#include "platform/ui/button.h"
#include "platform/ui/canvas.h"
#include "platform/ui/immediate_gui.h"
#include "platform/ui/text.h"
#include "platform/ui/ui_renderer.h"
#include "platform/web/fetch_transport.h"
#include "platform/web/web_backend.h"
#include "platform/web/web_input.h"
#include "platform/web/web_loop.h"
#include "platform/web/web_store.h"

// clang-format off
// The page's own parts (shell.html); a page without them (another shell) goes without.
EM_JS(void, roadrot_started, (), {
    if (Module.roadrotStarted) Module.roadrotStarted();
});
EM_JS(void, roadrot_frame_time, (double ms), {
    var times = Module.roadrotFrameTimes = Module.roadrotFrameTimes || [];
    times.push(ms);
    if (times.length > 2000) times.splice(0, times.length - 1000);
});
EM_JS(void, roadrot_fullscreen, (int on), {
    if (typeof roadrotFullscreen == "function") roadrotFullscreen(!!on);
});
EM_JS(int, roadrot_is_fullscreen, (),
      { return (document.fullscreenElement || document.webkitFullscreenElement) ? 1 : 0; });
// What the page says over the canvas of the picture (shell.html): 0 drawn, 1 being restored after the
// browser took the WebGL context away, 2 not restored (with the reason), a page to reload.
EM_JS(void, roadrot_picture, (int state, const char* reason), {
    if (typeof roadrotPicture == "function") roadrotPicture(state, UTF8ToString(reason));
});
// Hidden now, or since the last look: a hidden tab gets no animation frames, so the first step back
// in view may be the first since it was hidden (pre.js notes the hiding).
EM_JS(int, roadrot_hidden, (), {
    if (document.visibilityState == "hidden") return 1;
    var was = Module.roadrotWasHidden;
    Module.roadrotWasHidden = false;
    return was ? 1 : 0;
});
EM_JS(int, roadrot_screen_angle, (), {
    if (screen.orientation && typeof screen.orientation.angle == "number") return screen.orientation.angle;
    return typeof window.orientation == "number" ? window.orientation : 0;
});
// The browser's back button is the game's back key: pre.js keeps an entry of the page's own in the
// history for it to take, and counts the times it was taken.
// What the browser tests read of the game (roadrot_probe), as Module.roadrotProbe().
EM_JS(void, roadrot_offer_probe, (), {
    Module.roadrotProbe = function() { return JSON.parse(UTF8ToString(Module._roadrot_probe())); };
    Module.roadrotSnapshot = function() { return JSON.parse(UTF8ToString(Module._roadrot_snapshot())); };
});
// A phone's or a tablet's screen: the player starts out playing by touch.
EM_JS(int, roadrot_touch_screen, (), {
    var coarse = typeof matchMedia == "function" && matchMedia("(pointer: coarse)").matches;
    return (navigator.maxTouchPoints > 0 && coarse) ? 1 : 0;
});
EM_JS(int, roadrot_tilt_real, (), { return Module.roadrotTiltReal ? 1 : 0; });
EM_JS(int, roadrot_take_backs, (), {
    var n = Module.roadrotBacks | 0;
    Module.roadrotBacks = 0;
    return n;
});

// clang-format on

namespace rr {
namespace {

constexpr const char* kCanvas = "#canvas";
// The game the probe looks at, while a backend lives.
GameLoop* gProbed = nullptr;
// The browser's touches come as one touch device; its fingers are SDL's fingers on it.
constexpr SDL_TouchID kTouchDevice = 1;

Uint32 millis() {
    return static_cast<Uint32>(emscripten_get_now());
}

} // namespace

struct BrowserBackend::Parts {
    Parts(GameLoop& l, AssetSource& d) : loop(l), data(d) {}
    GameLoop& loop;
    AssetSource& data;
    EmscriptenWebGLContextAttributes attributes{};
    EMSCRIPTEN_WEBGL_CONTEXT_HANDLE context = 0;
    // Both gone while the browser has the context (contextLost), and made again when it gives it
    // back: every GL name they hold is of one context.
    std::unique_ptr<Renderer> renderer;
    std::unique_ptr<UiRenderer> ui;
    bool contextLost = false;
    // Drawing only what changed (not with --redraw always): a frame whose picture is the one on
    // the canvas is not drawn, and the browser, given nothing new, goes on showing that picture (a
    // canvas is composited afresh only after it was drawn into). A phone's battery pays for every
    // pixel, and a paused run or a still menu needs none.
    PictureKeeper pictures;
    void drawFrame() {
        renderer->render(loop.scene(), pixelWidth, pixelHeight);
        ui->render(loop.scene(), pixelWidth, pixelHeight);
        ui->renderOverlay(AdOverlay::scene(), pixelWidth, pixelHeight);
    }
    struct OpenerReset {
        ~OpenerReset() { Application::Control::setUrlOpener({}); }
    };
    std::optional<OpenerReset> openerReset;
    BrowserLauncher browser{"", &Application::Control::reportUnopened};
    struct ScreenReset {
        ~ScreenReset() { Screen::Control::reset(); }
    };
    std::optional<ScreenReset> screenReset;
    SdlInput input;
    // The browser's events since the last frame, as SDL's, for the next pollInput.
    std::vector<SDL_Event> events;
    // Keys held, by their DOM code: the release is the key that went down, whatever it types now.
    std::map<std::string, SDL_Keysym> keys;
    // Each gamepad's buttons and stick as last sampled, by its index.
    struct Pad {
        std::vector<bool> buttons;
        Sint16 stickX = 0;
    };
    std::map<int, Pad> pads;
    bool backHeld = false;
    bool sensorSeen = false;
    bool fullscreen = false;
    bool started = false;
    double frameStart = 0;
    int cssWidth = 1, cssHeight = 1, pixelWidth = 1, pixelHeight = 1;
    int drawnWidth = 0, drawnHeight = 0;

    void push(const SDL_Event& e) { events.push_back(e); }

    void measure() {
        emscripten_get_canvas_element_size(kCanvas, &pixelWidth, &pixelHeight);
        double w = 0, h = 0;
        emscripten_get_element_css_size(kCanvas, &w, &h);
        cssWidth = std::max(1, static_cast<int>(w + 0.5));
        cssHeight = std::max(1, static_cast<int>(h + 0.5));
        pixelWidth = std::max(1, pixelWidth);
        pixelHeight = std::max(1, pixelHeight);
    }

    void key(bool down, const EmscriptenKeyboardEvent& k) {
        SDL_Event e{};
        e.type = down ? SDL_KEYDOWN : SDL_KEYUP;
        e.key.timestamp = millis();
        e.key.repeat = k.repeat ? 1 : 0;
        const std::string code = k.code;
        if (down) {
            if (k.repeat) return;
            SDL_Keysym sym = web::keysymOf(web::keyName(k.key, k.code));
            if (sym.sym == SDLK_UNKNOWN && sym.scancode == SDL_SCANCODE_UNKNOWN) return;
            if (k.altKey) sym.mod = KMOD_LALT;
            keys[code] = sym;
            e.key.keysym = sym;
        } else {
            auto it = keys.find(code);
            if (it == keys.end()) return;
            e.key.keysym = it->second;
            keys.erase(it);
        }
        push(e);
    }

    // Keys and fingers held when the page loses the player's attention are let go: their releases
    // go to whatever the player turned to.
    void releaseHeld() {
        for (const auto& [code, sym] : keys) {
            SDL_Event e{};
            e.type = SDL_KEYUP;
            e.key.keysym = sym;
            push(e);
        }
        keys.clear();
    }

    void focusLost() {
        SDL_Event e{};
        e.type = SDL_WINDOWEVENT;
        e.window.event = SDL_WINDOWEVENT_FOCUS_LOST;
        push(e);
        releaseHeld();
    }

    void touch(Uint32 type, const EmscriptenTouchEvent& t) {
        for (int i = 0; i < t.numTouches; ++i) {
            const EmscriptenTouchPoint& p = t.touches[i];
            if (!p.isChanged) continue;
            SDL_Event e{};
            e.type = type;
            e.tfinger.timestamp = millis();
            e.tfinger.touchId = kTouchDevice;
            e.tfinger.fingerId = p.identifier;
            e.tfinger.x = static_cast<float>(p.targetX) / static_cast<float>(cssWidth);
            e.tfinger.y = static_cast<float>(p.targetY) / static_cast<float>(cssHeight);
            e.tfinger.pressure = 1;
            push(e);
        }
    }

    void mouse(Uint32 type, const EmscriptenMouseEvent& m) {
        SDL_Event e{};
        e.type = type;
        if (type == SDL_MOUSEMOTION) {
            e.motion.timestamp = millis();
            e.motion.x = static_cast<Sint32>(m.targetX);
            e.motion.y = static_cast<Sint32>(m.targetY);
        } else {
            if (m.button != 0) return; // the main button only, as on the desktop
            e.button.timestamp = millis();
            e.button.button = SDL_BUTTON_LEFT;
            e.button.state = type == SDL_MOUSEBUTTONDOWN ? SDL_PRESSED : SDL_RELEASED;
            e.button.x = static_cast<Sint32>(m.targetX);
            e.button.y = static_cast<Sint32>(m.targetY);
        }
        push(e);
    }

    void orientation(const EmscriptenDeviceOrientationEvent& o) {
        SDL_Event e{};
        if (!roadrot_tilt_real() || !web::sensorFromOrientation(o.beta, o.gamma, e.sensor.data)) return;
        // A browser without the sensor sends a reading of nulls (pre.js tells them from a real
        // one); only a real one turns the keys' and the mouse's tilt off.
        if (!sensorSeen) {
            sensorSeen = true;
            input.setAccelerometer(1);
        }
        e.type = SDL_SENSORUPDATE;
        e.sensor.which = 1;
        push(e);
    }

    // The Gamepad API is read, not told: each frame's sample against the last one.
    void sampleGamepads() {
        if (emscripten_sample_gamepad_data() != EMSCRIPTEN_RESULT_SUCCESS) return;
        const int count = emscripten_get_num_gamepads();
        for (int i = 0; i < count; ++i) {
            EmscriptenGamepadEvent g;
            const bool there =
                emscripten_get_gamepad_status(i, &g) == EMSCRIPTEN_RESULT_SUCCESS && g.connected;
            auto it = pads.find(i);
            if (!there) {
                if (it != pads.end()) {
                    SDL_Event e{};
                    e.type = SDL_CONTROLLERDEVICEREMOVED;
                    e.cdevice.which = i;
                    push(e);
                    pads.erase(it);
                }
                continue;
            }
            if (std::string(g.mapping) != "standard") continue;
            if (it == pads.end()) {
                logLine(std::string("Gamepad connected: ") + (g.id[0] ? g.id : "unnamed"));
                it = pads.emplace(i, Pad{}).first;
            }
            Pad& pad = it->second;
            pad.buttons.resize(static_cast<size_t>(g.numButtons), false);
            for (int b = 0; b < g.numButtons; ++b) {
                const bool down = g.digitalButton[b];
                if (down == pad.buttons[static_cast<size_t>(b)]) continue;
                pad.buttons[static_cast<size_t>(b)] = down;
                SDL_GameControllerButton button = web::gamepadButton(b);
                if (button == SDL_CONTROLLER_BUTTON_INVALID) continue;
                SDL_Event e{};
                e.type = down ? SDL_CONTROLLERBUTTONDOWN : SDL_CONTROLLERBUTTONUP;
                e.cbutton.which = i;
                e.cbutton.button = static_cast<Uint8>(button);
                push(e);
            }
            const Sint16 x = g.numAxes > 0 ? web::gamepadAxis(g.axis[0]) : 0;
            if (x != pad.stickX) {
                pad.stickX = x;
                SDL_Event e{};
                e.type = SDL_CONTROLLERAXISMOTION;
                e.caxis.which = i;
                e.caxis.axis = SDL_CONTROLLER_AXIS_LEFTX;
                e.caxis.value = x;
                push(e);
            }
        }
    }

    // The back button's press goes down in one frame and up in the next, as a key's does.
    void backButton() {
        if (backHeld) {
            SDL_Event e{};
            e.type = SDL_KEYUP;
            e.key.keysym = web::keysymOf("Escape");
            push(e);
            backHeld = false;
        }
        if (roadrot_take_backs() > 0) {
            SDL_Event e{};
            e.type = SDL_KEYDOWN;
            e.key.keysym = web::keysymOf("Escape");
            push(e);
            backHeld = true;
        }
    }

    void listen();
    Status makeRenderers();
    void loseContext();
    Status restoreContext();
};

// The page's events, each into the next frame's; the callbacks are made here, where Parts is seen.
void BrowserBackend::Parts::listen() {
    auto onKey = [](int type, const EmscriptenKeyboardEvent* k, void* user) -> EM_BOOL {
        static_cast<Parts*>(user)->key(type == EMSCRIPTEN_EVENT_KEYDOWN, *k);
        // The browser's own keys (a reload, its shortcuts) stay the browser's; the game's keys do
        // not scroll the page.
        const std::string code = k->code;
        return code.rfind("Arrow", 0) == 0 || code == "Space" || code == "Tab" || code == "Backspace";
    };
    auto onTouch = [](int type, const EmscriptenTouchEvent* t, void* user) -> EM_BOOL {
        const Uint32 kind = type == EMSCRIPTEN_EVENT_TOUCHSTART  ? SDL_FINGERDOWN
                            : type == EMSCRIPTEN_EVENT_TOUCHMOVE ? SDL_FINGERMOTION
                                                                 : SDL_FINGERUP;
        static_cast<Parts*>(user)->touch(kind, *t);
        // The page keeps the touch from scrolling, zooming and being copied as the mouse
        // (shell.html), where the browser still lets it.
        return EM_FALSE;
    };
    auto onMouse = [](int type, const EmscriptenMouseEvent* m, void* user) -> EM_BOOL {
        const Uint32 kind = type == EMSCRIPTEN_EVENT_MOUSEDOWN ? SDL_MOUSEBUTTONDOWN
                            : type == EMSCRIPTEN_EVENT_MOUSEUP ? SDL_MOUSEBUTTONUP
                                                               : SDL_MOUSEMOTION;
        static_cast<Parts*>(user)->mouse(kind, *m);
        return EM_FALSE;
    };
    auto onOrientation = [](int, const EmscriptenDeviceOrientationEvent* o, void* user) -> EM_BOOL {
        static_cast<Parts*>(user)->orientation(*o);
        return EM_FALSE;
    };
    auto onScreenTurned = [](int, const EmscriptenOrientationChangeEvent*, void* user) -> EM_BOOL {
        static_cast<Parts*>(user)->input.setOrientation(web::displayOrientation(roadrot_screen_angle()));
        return EM_FALSE;
    };
    auto onBlur = [](int, const EmscriptenFocusEvent*, void* user) -> EM_BOOL {
        static_cast<Parts*>(user)->focusLost();
        return EM_FALSE;
    };
    auto onVisibility = [](int, const EmscriptenVisibilityChangeEvent* v, void* user) -> EM_BOOL {
        if (v->hidden) static_cast<Parts*>(user)->focusLost();
        return EM_FALSE;
    };
    auto onContextLost = [](int, const void*, void* user) -> EM_BOOL {
        logLine("the browser took the WebGL context away");
        static_cast<Parts*>(user)->loseContext();
        return EM_TRUE; // the browser may give it back only to a page that asks, as this does
    };
    auto onContextRestored = [](int, const void*, void* user) -> EM_BOOL {
        Parts& p = *static_cast<Parts*>(user);
        if (Status restored = p.restoreContext(); !restored) {
            logLine("the picture could not be restored: " + restored.error());
            roadrot_picture(2, restored.error().c_str());
        } else {
            logLine("the browser gave the WebGL context back: the picture is restored");
        }
        return EM_TRUE;
    };
    emscripten_set_keydown_callback(EMSCRIPTEN_EVENT_TARGET_WINDOW, this, true, onKey);
    emscripten_set_keyup_callback(EMSCRIPTEN_EVENT_TARGET_WINDOW, this, true, onKey);
    emscripten_set_touchstart_callback(kCanvas, this, true, onTouch);
    emscripten_set_touchmove_callback(kCanvas, this, true, onTouch);
    emscripten_set_touchend_callback(kCanvas, this, true, onTouch);
    emscripten_set_touchcancel_callback(kCanvas, this, true, onTouch);
    emscripten_set_mousedown_callback(kCanvas, this, true, onMouse);
    emscripten_set_mouseup_callback(kCanvas, this, true, onMouse);
    emscripten_set_mousemove_callback(kCanvas, this, true, onMouse);
    emscripten_set_deviceorientation_callback(this, true, onOrientation);
    emscripten_set_orientationchange_callback(this, true, onScreenTurned);
    emscripten_set_blur_callback(EMSCRIPTEN_EVENT_TARGET_WINDOW, this, true, onBlur);
    emscripten_set_visibilitychange_callback(this, true, onVisibility);
    emscripten_set_webglcontextlost_callback(kCanvas, this, true, onContextLost);
    emscripten_set_webglcontextrestored_callback(kCanvas, this, true, onContextRestored);
}

// What draws, in the current context: made at start, and again each time the browser gives a lost
// context back.
Status BrowserBackend::Parts::makeRenderers() {
    Result<std::unique_ptr<Renderer>> made = Renderer::create();
    if (!made) return fail("no WebGL 2 context the renderer can use: " + made.error());
    Result<std::unique_ptr<UiRenderer>> madeUi = UiRenderer::create();
    if (!madeUi) return fail("the interface cannot be drawn: " + madeUi.error());
    renderer = std::move(*made);
    ui = std::move(*madeUi);
    renderer->setMainCameraPassHook([this](const Camera& camera, int width, int height) {
        ui->renderWorldText(loop.scene(), camera, width, height);
    });
    return {};
}

// The browser took the context (a backgrounded tab, a GPU reset): the run pauses as when the page
// loses focus, and nothing is drawn until the context is back. The renderers go now, while every
// call on the lost context is quietly ignored: after the restore their names would be another
// context's, and deleting them then is an error the browser reports.
void BrowserBackend::Parts::loseContext() {
    if (contextLost) return;
    contextLost = true;
    focusLost();
    ui.reset();
    renderer.reset();
    roadrot_picture(1, "");
}

// The browser gave the context back, empty: a new handle on the same canvas (emscripten's tables of
// GL names start empty, its extensions enabled again) and the renderers made again, as at start.
// The game goes on where it was; nothing of the player's changes. The lost context's handle stays
// registered: destroying it would take every listener off the canvas with it.
Status BrowserBackend::Parts::restoreContext() {
    if (!contextLost) return {};
    const EMSCRIPTEN_WEBGL_CONTEXT_HANDLE fresh = emscripten_webgl_create_context(kCanvas, &attributes);
    if (fresh <= 0) return fail("no WebGL 2 context came back (" + std::to_string(fresh) + ")");
    context = fresh;
    emscripten_webgl_make_context_current(context);
    if (Status made = makeRenderers(); !made) return made;
    contextLost = false;
    pictures.spoilt();
    roadrot_picture(0, "");
    return {};
}

} // namespace rr

// What a test driving the page by touch needs to know, as JSON: the scene, each button the player
// can press now with its label and where it is (CSS pixels, as touches are given), the text shown
// (by entity), the tilt the game reads and the store's values. Read
// only; nothing of the game changes.
extern "C" EMSCRIPTEN_KEEPALIVE const char* roadrot_probe() {
    using rr::Button;
    using rr::Canvas;
    static std::string text;
    nlohmann::json out = nlohmann::json::object();
    if (!rr::gProbed) return (text = out.dump()).c_str();
    const double ratio = emscripten_get_device_pixel_ratio();
    auto buttons = nlohmann::json::array();
    auto texts = nlohmann::json::object();
    for (rr::Scene* scene : {&rr::gProbed->scene(), &rr::AdOverlay::scene()})
        for (Canvas* canvas : Canvas::roots(*scene)) {
            canvas->layout();
            for (const rr::CanvasNode& node : canvas->nodes()) {
                if (node.text && node.entity->activeInHierarchy()) texts[node.entity->name] = node.text->text;
                const Button* b = node.button;
                if (!b || !b->isActiveAndEnabled() || !b->isInteractable() ||
                    !node.entity->activeInHierarchy())
                    continue;
                std::vector<rr::Text*> texts;
                node.entity->getComponentsInChildren(texts);
                std::string label;
                for (const rr::Text* t : texts)
                    if (t->isActiveAndEnabled()) label += (label.empty() ? "" : " ") + t->text;
                buttons.push_back({{"name", b->boundName()},
                                   {"label", label},
                                   {"entity", node.entity->name},
                                   {"x", node.rect.x / ratio},
                                   {"y", node.rect.y / ratio},
                                   {"w", node.rect.width / ratio},
                                   {"h", node.rect.height / ratio}});
            }
        }
    out["scene"] = rr::gProbed->scene().name;
    out["tilt"] = rr::Input::acceleration().x;
    out["buttons"] = std::move(buttons);
    out["texts"] = std::move(texts);
    auto store = nlohmann::json::object();
    for (const auto& [key, value] : rr::StoredSettings::current().all())
        std::visit([&, k = key](auto v) { store[k] = v; }, value);
    out["store"] = std::move(store);
    return (text = out.dump()).c_str();
}

// The whole scene as --dump writes it (every entity's declared fields), as Module.roadrotSnapshot(),
// for a test that must see what a component holds (the steering the tilt gave, an icon's fade).
extern "C" EMSCRIPTEN_KEEPALIVE const char* roadrot_snapshot() {
    static std::string text;
    text = rr::gProbed ? rr::dumpText(rr::snapshot(rr::gProbed->scene())) : "{}";
    return text.c_str();
}

namespace rr {

namespace {

// Asked first thing, before the store opens: where the store's files are made durable, too.
Status pageAvailable() {
    if (!web::syncStoreFiles()) logLine("the saved game cannot be synced to the browser's storage");
    double w = 0, h = 0;
    if (emscripten_get_element_css_size(kCanvas, &w, &h) != EMSCRIPTEN_RESULT_SUCCESS)
        return fail("the page has no canvas to draw in");
    return {};
}

// Every run in a page but a --headless one (the node build's, which has no page); the sound is
// OpenAL's over Web Audio, the player's data the folder pre.js mounts from IndexedDB.
BackendKind browserKind() {
    BackendKind k;
    k.name = "browser";
    k.fits = [](const Options& o) { return !o.headless; };
    k.available = pageAvailable;
    k.draws = true;
    k.dataFolder = [] { return std::filesystem::path(web::kDataFolder); };
    k.openAudio = openOpenAlDevice;
    k.downloads = web::makeFetchTransport;
    k.driveSteps = web::driveSteps;
    k.open = [](const BackendSetup& s) -> Result<std::unique_ptr<Backend>> {
        auto opened = BrowserBackend::open(s.loop, s.options, s.data);
        if (!opened) return fail(opened.error());
        return std::unique_ptr<Backend>(std::move(*opened));
    };
    return k;
}
RR_REGISTER_BACKEND(browserKind());

} // namespace

Result<std::unique_ptr<BrowserBackend>> BrowserBackend::open(GameLoop& loop, const Options& o,
                                                             AssetSource& data) {
    auto p = std::make_unique<Parts>(loop, data);
    EmscriptenWebGLContextAttributes& a = p->attributes;
    emscripten_webgl_init_context_attributes(&a);
    a.majorVersion = 2; // WebGL 2 is OpenGL ES 3.0, the renderer's phone path
    a.minorVersion = 0;
    a.alpha = EM_FALSE;
    a.depth = EM_TRUE;
    a.stencil = EM_TRUE;
    a.antialias = EM_FALSE; // the renderer has its own
    a.premultipliedAlpha = EM_FALSE;
    a.preserveDrawingBuffer = EM_FALSE;
    a.powerPreference = EM_WEBGL_POWER_PREFERENCE_HIGH_PERFORMANCE;
    a.failIfMajorPerformanceCaveat = EM_FALSE;
    a.enableExtensionsByDefault = EM_TRUE;
    p->context = emscripten_webgl_create_context(kCanvas, &a);
    if (p->context <= 0) return fail("no WebGL 2 in this browser (" + std::to_string(p->context) + ")");
    emscripten_webgl_make_context_current(p->context);
    if (Status made = p->makeRenderers(); !made) return fail(made.error());
    p->pictures.setOn(!o.redrawAlways);
    p->renderer->setRedrawAlways(o.redrawAlways);
    Parts* parts = p.get();

    // A new tab, for http and https only (Application::openUrl has refused the rest already).
    Application::Control::setUrlOpener([parts](const std::string& address) -> Status {
        std::string reason;
        if (!parts->browser.open(address, reason)) return fail(reason);
        return {};
    });
    p->openerReset.emplace();
    // The page is as large as the browser makes it: a size asked for changes nothing but fullscreen.
    Screen::Control::setResizer([](int, int, bool full) { roadrot_fullscreen(full); });
    if (Screen::fullscreen()) roadrot_fullscreen(true);
    Screen::Control::setFullscreenSwitch([](bool on) { roadrot_fullscreen(on); });
    p->screenReset.emplace();

    p->input.setOrientation(web::displayOrientation(roadrot_screen_angle()));
    Input::Feed::setPlayedByTouch(roadrot_touch_screen() != 0);
    p->measure();
    p->listen();
    gProbed = &loop;
    roadrot_offer_probe();
    return std::unique_ptr<BrowserBackend>(new BrowserBackend(std::move(p)));
}

BrowserBackend::BrowserBackend(std::unique_ptr<Parts> parts)
    : DataBackend(parts->data), parts_(std::move(parts)) {}

BrowserBackend::~BrowserBackend() {
    gProbed = nullptr;
    emscripten_html5_remove_all_event_listeners();
    parts_->ui.reset();
    parts_->renderer.reset();
    if (parts_->context > 0) emscripten_webgl_destroy_context(parts_->context);
}

void BrowserBackend::pollInput(float dt, const std::function<void()>& moreInput) {
    Parts& p = *parts_;
    p.frameStart = emscripten_get_now();
    p.measure();
    p.input.setViewport(p.cssWidth, p.cssHeight, p.pixelWidth, p.pixelHeight);
    Canvas::setScreenSize(p.pixelWidth, p.pixelHeight);
    Screen::Control::setSize(p.pixelWidth, p.pixelHeight);
    // Leaving fullscreen is the browser's own (its Escape, a swipe): the game hears of it as of the
    // desktop's key.
    if (const bool full = roadrot_is_fullscreen() != 0; full != p.fullscreen) {
        p.fullscreen = full;
        if (full != Screen::fullscreen()) Screen::Control::fullscreenSwitchedByKey(full);
    }
    p.sampleGamepads();
    p.backButton();
    std::vector<SDL_Event> events;
    events.swap(p.events);
    for (const SDL_Event& e : events)
        switch (p.input.handle(e)) {
        case SdlInput::Command::FocusLost:
            Application::notifyFocusLost();
            break;
        case SdlInput::Command::ToggleFullscreen:
            roadrot_fullscreen(!Screen::fullscreen());
            break;
        case SdlInput::Command::Quit:
        case SdlInput::Command::None:
            break;
        }
    if (moreInput) moreInput();
    p.input.endEvents(dt);
}

void BrowserBackend::draw() {
    Parts& p = *parts_;
    if (p.contextLost) return skipDraw();
    PictureFingerprint frame{0, 0, p.pixelWidth, p.pixelHeight};
    if (p.pictures.on()) {
        // The interface first: its immediate-mode pass may still change what the scene shows.
        frame.interface = p.ui->prepare(p.loop.scene(), AdOverlay::scene(), p.pixelWidth, p.pixelHeight);
        frame.scene = p.renderer->fingerprint(p.loop.scene(), p.pixelWidth, p.pixelHeight);
    }
    // The statistics on screen change with every frame they describe.
    if (!p.pictures.keep(frame, DrawStats::shown())) {
        p.drawFrame();
        p.pictures.shown(); // the browser shows what was drawn once this turn ends
    }
    p.drawnWidth = p.pixelWidth;
    p.drawnHeight = p.pixelHeight;
}

bool BrowserBackend::keptPicture() const {
    return parts_->pictures.kept();
}

void BrowserBackend::skipDraw() {
    parts_->pictures.drawnAnyway();
    ImmediateGui::run(parts_->pixelWidth, parts_->pixelHeight);
}

Status BrowserBackend::capture(const std::string& file, int factor) {
    Parts& p = *parts_;
    if (p.contextLost) return fail("nothing is drawn while the browser has the WebGL context");
    // The canvas's buffer is the browser's once shown: a kept picture is read from a fresh draw.
    if (p.pictures.kept()) {
        p.drawFrame();
        p.pictures.drawnAnyway();
    }
    return captureScreen(file, p.drawnWidth, p.drawnHeight, factor);
}

void BrowserBackend::present() {
    Parts& p = *parts_;
    roadrot_frame_time(emscripten_get_now() - p.frameStart);
    if (!p.started) {
        p.started = true;
        roadrot_started();
    }
    // The browser shows what was drawn once this step returns to it.
}

void BrowserBackend::drawableSize(int& width, int& height) const {
    width = parts_->pixelWidth;
    height = parts_->pixelHeight;
}

bool BrowserBackend::closed() const {
    return false; // a tab closed takes the game with it
}

bool BrowserBackend::sleepWhileHidden() {
    // No wait: the step returns without a frame, and the browser steps again at its next frame.
    return roadrot_hidden() != 0;
}

void BrowserBackend::waitForDisplay(bool) {
    // Every frame is the browser's animation frame: the main loop is stepped at them.
}

} // namespace rr
