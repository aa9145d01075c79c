#include "platform/ui/ui.h"

#include <algorithm>
#include <future>
#include <map>
#include <memory>
#include <system_error>
#include <vector>

#include "platform/core/assets.h"
#include "platform/core/engine.h"
#include "platform/core/log.h"
#include "platform/input/input.h"
#include "platform/physics/world_tap.h"
#include "platform/ui/button.h"
#include "platform/ui/canvas.h"
#include "platform/ui/canvas_group.h"
#include "platform/ui/focus.h"
#include "platform/ui/image.h"
#include "platform/ui/pop_up.h"
#include "platform/ui/text.h"

namespace rr {
namespace {

constexpr const char* kPointerDown = "OnPointerDown";
constexpr const char* kPointerUp = "OnPointerUp";

// A control held down, by a pointer, by one of its button's shortcut keys or by a press key on the
// focused button.
struct Press {
    int pointer = -1;     // a key's press has none
    std::string key;      // empty for a pointer's press
    bool byFocus = false; // a press key's on the focused button
    EntityRef control;
    Ref<Button> button;
    std::vector<Ref<Component>> handlers; // its components that handle pointers, as at the press
};

// The fonts as loaded on a thread ahead of init(), with the lines the load logged.
struct FontsAhead {
    Result<std::unique_ptr<FontLibrary>> fonts = fail("the fonts loaded ahead are not there yet");
    std::vector<std::string> log;
};

struct State {
    std::unique_ptr<FontLibrary> fonts;
    std::future<FontsAhead> ahead;
    std::vector<Press> presses;
    std::map<std::string, bool> knownKeys;
};

State& st() {
    return Engine::current().part<State>();
}

bool handlesPointer(const Component& c) {
    return c.type().findOp(kPointerDown) || c.type().findOp(kPointerUp);
}

bool hasPointerHandler(const Entity& e) {
    return std::any_of(e.components().begin(), e.components().end(),
                       [](const auto& c) { return c->enabled() && handlesPointer(*c); });
}

bool catchesPointers(const CanvasNode& n) {
    return (n.image && n.image->raycastTarget) || (n.rawImage && n.rawImage->raycastTarget) ||
           (n.text && n.text->raycastTarget) || n.button || hasPointerHandler(*n.entity);
}

bool isControl(const Entity& e) {
    const Button* b = e.getComponent<Button>();
    return (b && b->enabled()) || hasPointerHandler(e);
}

// Not below a CanvasGroup that turns interaction off, and, with a Button, the button allows it.
bool interactable(const Entity& control) {
    if (const Button* b = control.getComponent<Button>(); b && b->enabled()) return b->isInteractable();
    for (const Entity* e = &control; e; e = e->parent())
        if (const CanvasGroup* g = e->getComponent<CanvasGroup>(); g && g->enabled() && !g->interactable)
            return false;
    return true;
}

struct Hit {
    Canvas* canvas = nullptr;
    int node = -1;
};

Hit raycastNode(const Scene& scene, float x, float y) {
    std::vector<Canvas*> canvases = Canvas::roots(scene);
    std::vector<char> blocks;
    for (auto it = canvases.rbegin(); it != canvases.rend(); ++it) {
        Canvas* canvas = *it;
        canvas->layout();
        const auto& nodes = canvas->nodes();
        blocks.assign(nodes.size(), 1);
        for (size_t i = 0; i < nodes.size(); ++i) {
            const CanvasNode& n = nodes[i];
            bool parentBlocks = n.parent < 0 || blocks[static_cast<size_t>(n.parent)];
            blocks[i] = parentBlocks && !(n.group && !n.group->blocksRaycasts);
        }
        const auto& placed = canvas->placements();
        for (size_t i = nodes.size(); i-- > 0;) {
            // The pointer in the node's own unturned, unscaled rect.
            float lx = x, ly = y;
            if (!placed[i].isIdentity()) {
                UiPlacement back;
                if (!placed[i].inverse(back)) continue; // scaled to nothing: nothing to hit
                back.apply(lx, ly);
            }
            if (blocks[i] && nodes[i].rect.contains(lx, ly) && catchesPointers(nodes[i]))
                return {canvas, static_cast<int>(i)};
        }
    }
    return {};
}

Entity* hitEntity(const Hit& hit) {
    return hit.canvas ? hit.canvas->nodes()[static_cast<size_t>(hit.node)].entity : nullptr;
}

// An open pop-up keeps every press from what is not its own: the UI behind it, the UI drawn over
// it, and the world.
bool keptByPopUp(const Scene& scene, const Entity* e) {
    const PopUp* top = PopUp::topmost(scene);
    return top && (!e || !top->holds(*e));
}

Entity* controlOf(const Hit& hit) {
    if (!hit.canvas) return nullptr;
    const auto& nodes = hit.canvas->nodes();
    for (int i = hit.node; i >= 0; i = nodes[static_cast<size_t>(i)].parent)
        if (Entity* e = nodes[static_cast<size_t>(i)].entity; isControl(*e))
            return interactable(*e) ? e : nullptr;
    return nullptr;
}

void press(Entity& control, int pointer, const std::string& key, bool byFocus = false) {
    Press p;
    p.pointer = pointer;
    p.key = key;
    p.byFocus = byFocus;
    p.control = &control;
    if (Button* b = control.getComponent<Button>(); b && b->enabled()) {
        p.button = b;
        b->hold(true);
        // The keys go on from the button the pointer chose.
        if (pointer >= 0 && b->focusable) Focus::set(b);
    }
    for (const auto& c : control.components())
        if (c->enabled() && handlesPointer(*c)) p.handlers.push_back(c.get());
    st().presses.push_back(p);
    // After the press is on record: a handler may deactivate the control, which then releases it.
    for (const auto& h : p.handlers)
        if (Component* c = h.get(); c && c->type().findOp(kPointerDown))
            c->callOperation(kPointerDown, control.name);
    if (Button* b = p.button.get(); b && b->clickOnPress && b->isActiveAndEnabled() && b->isInteractable())
        b->click();
}

// Takes the press off the record first, so a handler that presses or releases again cannot see it.
// Every handler that heard the press hears the release, enabled or not by now: nothing stays held.
void release(size_t index, bool click) {
    Press p = std::move(st().presses[index]);
    st().presses.erase(st().presses.begin() + static_cast<ptrdiff_t>(index));
    if (Button* b = p.button.get()) b->hold(false);
    for (const auto& h : p.handlers)
        if (Component* c = h.get(); c && c->type().findOp(kPointerUp))
            c->callOperation(kPointerUp, c->entity().name);
    Button* b = p.button.get();
    if (click && b && !b->clickOnPress && b->isActiveAndEnabled() && b->isInteractable()) b->click();
}

int pointerPress(int pointer) {
    auto& presses = st().presses;
    for (size_t i = 0; i < presses.size(); ++i)
        if (presses[i].pointer == pointer && presses[i].key.empty()) return static_cast<int>(i);
    return -1;
}

int shortcutPress(const Button* button, const std::string& key) {
    auto& presses = st().presses;
    for (size_t i = 0; i < presses.size(); ++i)
        if (!presses[i].key.empty() && !presses[i].byFocus && presses[i].button == button &&
            presses[i].key == key)
            return static_cast<int>(i);
    return -1;
}

int focusPress() {
    auto& presses = st().presses;
    for (size_t i = 0; i < presses.size(); ++i)
        if (presses[i].byFocus) return static_cast<int>(i);
    return -1;
}

// One press key at a time holds the focused button; it clicks when that key comes up, unless the
// focus left the button first.
void focusKeys(Scene& scene, std::vector<std::string>& taken) {
    Focus::Step step = Focus::step(scene);
    taken = std::move(step.taken);
    int i = focusPress();
    if (i >= 0 && st().presses[static_cast<size_t>(i)].button.get() != Focus::current()) {
        release(static_cast<size_t>(i), false);
        i = -1;
    }
    if (i < 0 && step.press && step.press->isActiveAndEnabled())
        press(step.press->entity(), -1, step.pressKey, true);
    i = focusPress();
    if (i >= 0 && Input::getKeyUp(st().presses[static_cast<size_t>(i)].key))
        release(static_cast<size_t>(i), true);
}

// The back key belongs to the newest open pop-up: it closes that one alone, and nothing else hears
// the key (neither the panels behind it nor the scene's way out).
void backKey(Scene& scene) {
    PopUp* top = PopUp::topmost(scene);
    if (!top || !Input::getKeyDown("Escape")) return;
    for (const char* k : {"Escape", "Gamepad B", "Gamepad Back"})
        Input::Feed::claimKey(k);
    top->back();
}

void releaseVanished() {
    auto& presses = st().presses;
    for (size_t i = presses.size(); i-- > 0;) {
        if (i >= presses.size()) continue; // a handler released others
        Entity* e = presses[i].control.get();
        if (!e || !e->activeInHierarchy()) release(i, false);
    }
}

// Scene data has its keys checked at load; one set by code that names no key is said once.
bool knownKey(const Button& b, const std::string& key) {
    auto [it, first] = st().knownKeys.try_emplace(key, false);
    if (first) {
        it->second = !Input::canonicalKey(key).empty();
        if (!it->second)
            logLine("Button \"" + b.boundName() + "\": shortcut \"" + key + "\" names no key; it is ignored");
    }
    return it->second;
}

// `taken`: keys the focus used as they went down; they press no shortcut in the same frame.
void shortcuts(Scene& scene, const std::vector<std::string>& taken) {
    std::vector<Ref<Button>> buttons;
    for (Button* b : Button::enabledButtons(scene))
        if (!b->shortcuts.empty() || !b->actions.empty()) buttons.push_back(b);
    for (const auto& ref : buttons) {
        Button* b = ref.get();
        if (!b) continue;
        const std::vector<std::string> keys = b->shortcutKeys();
        for (const std::string& key : keys) {
            b = ref.get();
            if (!b || !knownKey(*b, key)) continue;
            if (Input::getKeyDown(key) && b->isActiveAndEnabled() && b->isInteractable() &&
                !keptByPopUp(scene, &b->entity()) && shortcutPress(b, key) < 0 &&
                std::find(taken.begin(), taken.end(), Input::canonicalKey(key)) == taken.end())
                press(b->entity(), -1, key);
        }
    }
    // A release goes by the key that pressed, even one a new binding has taken off the button since.
    auto& presses = st().presses;
    for (size_t i = presses.size(); i-- > 0;) {
        if (i >= presses.size()) continue; // a handler released others
        if (!presses[i].key.empty() && !presses[i].byFocus && Input::getKeyUp(presses[i].key))
            release(i, true);
    }
}

} // namespace

namespace {

Result<std::unique_ptr<FontLibrary>> loadFonts(const FontOptions& options, AssetSource& assets) {
    Result<std::unique_ptr<FontLibrary>> fonts =
        FontLibrary::load(options.family, [&](const std::string& family, bool bold) {
            return options.fontconfigXml.empty() ? assets.findFont(family, bold)
                                                 : findGameFont(family, bold, options.fontconfigXml, assets);
        });
    if (!fonts) return fonts;
    // Printable ASCII up front (a few milliseconds), so play does not stop to rasterise a digit.
    for (char32_t c = 0x20; c < 0x7F; ++c) {
        (*fonts)->regular().glyph(c);
        (*fonts)->bold().glyph(c);
    }
    return fonts;
}

} // namespace

void Ui::loadFontsAhead() {
    State& s = st();
    if (s.fonts || s.ahead.valid()) return;
#if defined(__EMSCRIPTEN__) && !defined(__EMSCRIPTEN_PTHREADS__)
    // A page without threads: std::async would wait for a thread that never comes; init() loads
    // the fonts where they are first needed.
    return;
#endif
    AssetSource* assets = &Assets::current();
    try {
        s.ahead = std::async(std::launch::async, [assets] {
            FontsAhead a;
            ThreadLogCapture keep(a.log);
            a.fonts = loadFonts({}, *assets);
            return a;
        });
    } catch (const std::system_error&) {
        // No thread to be had (a browser's single thread): init() loads them when they are needed.
    }
}

Status Ui::init(const FontOptions& options) {
    State& s = st();
    if (s.fonts) return {};
    const FontOptions plain;
    auto takeAhead = [&] {
        FontsAhead a = s.ahead.get();
        for (const std::string& line : a.log)
            logLine(line);
        return std::move(a.fonts);
    };
    // The run's fonts come from its backend: the system's, else the game's own.
    Result<std::unique_ptr<FontLibrary>> fonts =
        s.ahead.valid() && options.family == plain.family && options.fontconfigXml == plain.fontconfigXml
            ? takeAhead()
            : loadFonts(options, Assets::current());
    if (!fonts) return fail(fonts.error());
    s.fonts = std::move(*fonts);
    FontLibrary::setCurrent(s.fonts.get());
    return {};
}

bool Ui::initialized() {
    return st().fonts != nullptr;
}

void Ui::dropFontsAhead() {
    State& s = st();
    if (s.ahead.valid()) s.ahead.get();
}

void Ui::shutdown() {
    dropFontsAhead();
    st().fonts.reset();
}

Entity* Ui::raycast(const Scene& scene, float x, float y) {
    return hitEntity(raycastNode(scene, x, y));
}

Entity* Ui::controlAt(const Scene& scene, float x, float y) {
    Entity* control = controlOf(raycastNode(scene, x, y));
    return control && !keptByPopUp(scene, control) ? control : nullptr;
}

void Ui::processInput(Scene& scene) {
    releaseVanished();
    // A copy: handlers may feed input of their own.
    const std::vector<Input::Feed::PointerEvent> events = Input::Feed::pointerEvents();
    for (const auto& ev : events) {
        const Pointer& p = ev.pointer;
        if (ev.kind == Input::Feed::PointerEvent::Down) {
            // A press the backend never released (a lost touch) gives way to the new one.
            if (int i = pointerPress(p.id); i >= 0) release(static_cast<size_t>(i), false);
            Hit hit = raycastNode(scene, p.x, p.y);
            Entity* control = controlOf(hit);
            if (keptByPopUp(scene, control ? control : hitEntity(hit))) {
                Input::Feed::claimPointer(p.id);
            } else if (control) {
                Input::Feed::claimPointer(p.id);
                press(*control, p.id, {});
            } else if (hit.canvas) {
                // A widget that catches pointers stands in front of the world and of the UI below.
                Input::Feed::claimPointer(p.id);
            } else {
                // Nothing of the UI under it: the press taps the world.
                tapWorld(scene, p.x, p.y, Canvas::screenWidth(), Canvas::screenHeight());
            }
        } else if (ev.kind == Input::Feed::PointerEvent::Up) {
            int i = pointerPress(p.id);
            if (i < 0) continue;
            bool over = Ui::controlAt(scene, p.x, p.y) == st().presses[static_cast<size_t>(i)].control.get();
            release(static_cast<size_t>(i), over);
        }
        releaseVanished();
    }
    backKey(scene);
    releaseVanished();
    std::vector<std::string> taken;
    focusKeys(scene, taken);
    releaseVanished();
    shortcuts(scene, taken);
}

void Ui::sceneLoaded() {
    Focus::reset();
}

void Ui::releaseAll() {
    auto& presses = st().presses;
    while (!presses.empty())
        release(presses.size() - 1, false);
}

void Ui::reset() {
    for (const Press& p : st().presses)
        if (Button* b = p.button.get()) b->hold(false);
    st().presses.clear();
    Focus::reset();
}

} // namespace rr
