#include "platform/ui/focus.h"

#include <algorithm>
#include <array>
#include <limits>

#include "platform/core/engine.h"
#include "platform/core/time.h"
#include "platform/input/input.h"
#include "platform/ui/button.h"
#include "platform/ui/canvas.h"
#include "platform/ui/pop_up.h"
#include "platform/ui/ui.h"

namespace rr {
namespace {

enum class Move { None, Up, Down, Left, Right, Next, Previous };

struct NavKey {
    const char* key;
    Move move;
};
constexpr std::array<NavKey, 9> kNavKeys = {{{"Up", Move::Up},
                                             {"Down", Move::Down},
                                             {"Left", Move::Left},
                                             {"Right", Move::Right},
                                             {"Gamepad Up", Move::Up},
                                             {"Gamepad Down", Move::Down},
                                             {"Gamepad Left", Move::Left},
                                             {"Gamepad Right", Move::Right},
                                             {"Tab", Move::Next}}};
constexpr std::array<const char*, 4> kPressKeys = {"Return", "Keypad Enter", "Space", "Gamepad A"};
// A held navigation key moves again after kRepeatDelay, then every kRepeatInterval (seconds of
// frame time, so a paused game's menu repeats too): a gamepad's pad has no repeat of its own.
constexpr double kRepeatDelay = 0.4, kRepeatInterval = 0.1;

struct State {
    const Scene* scene = nullptr;
    Ref<Button> focused;
    bool ring = false;
    bool knowsMouse = false;
    Vec3 mouse;
    const NavKey* held = nullptr; // the navigation key that moved the focus and is still down
    double nextRepeat = 0;
    // The open pop-ups in the order they opened, each with the button focused before it opened.
    struct Opened {
        Ref<PopUp> popUp;
        Ref<Button> before;
    };
    std::vector<Opened> popUps;
};

State& st() {
    return Engine::current().part<State>();
}

struct Candidate {
    Button* button;
    Rect rect;
};

float centreX(const Rect& r) {
    return r.x + r.width * 0.5f;
}
float centreY(const Rect& r) {
    return r.y + r.height * 0.5f;
}

// Rows first: a button belongs to the row of the topmost button whose span holds its centre; each
// row runs left to right.
void sortInReadingOrder(std::vector<Candidate>& list) {
    std::stable_sort(list.begin(), list.end(), [](const Candidate& a, const Candidate& b) {
        return a.rect.y != b.rect.y ? a.rect.y < b.rect.y : a.rect.x < b.rect.x;
    });
    std::vector<std::pair<int, size_t>> rowOf(list.size());
    int row = -1;
    float rowBottom = 0;
    for (size_t i = 0; i < list.size(); ++i) {
        if (row < 0 || centreY(list[i].rect) >= rowBottom) {
            ++row;
            rowBottom = list[i].rect.bottom();
        }
        rowOf[i] = {row, i};
    }
    std::vector<Candidate> sorted;
    sorted.reserve(list.size());
    std::stable_sort(rowOf.begin(), rowOf.end(), [&](const auto& a, const auto& b) {
        return a.first != b.first ? a.first < b.first : list[a.second].rect.x < list[b.second].rect.x;
    });
    for (const auto& [r, i] : rowOf)
        sorted.push_back(list[i]);
    list = std::move(sorted);
}

// The button the focus takes when it must pick one: the first marked for it, else the first in
// reading order.
Button* firstPick(const std::vector<Candidate>& list) {
    for (const Candidate& c : list)
        if (c.button->firstFocus) return c.button;
    return list.front().button;
}

std::vector<Candidate> candidates(const Scene& scene) {
    std::vector<Candidate> laidOut;
    for (Canvas* canvas : Canvas::roots(scene)) {
        canvas->layout();
        for (const CanvasNode& n : canvas->nodes())
            if (n.button && n.button->focusable && n.button->isInteractable() && n.rect.width > 0 &&
                n.rect.height > 0)
                laidOut.push_back({n.button, n.rect});
    }
    // Apart from the walk over the nodes: a hit test may lay a canvas out again.
    std::vector<Candidate> list;
    for (const Candidate& c : laidOut)
        if (Ui::controlAt(scene, centreX(c.rect), centreY(c.rect)) == &c.button->entity()) list.push_back(c);
    sortInReadingOrder(list);
    return list;
}

// The nearest button from `from` in that direction, by the rects' centres: buttons level with it
// (their spans overlap across the move) first, then others within 45 degrees of the direction;
// null when there is none.
Button* nearestTowards(const std::vector<Candidate>& list, const Candidate& from, Move move) {
    const bool across = move == Move::Left || move == Move::Right;
    const float sign = move == Move::Left || move == Move::Up ? -1.0f : 1.0f;
    Button* best = nullptr;
    float bestScore = std::numeric_limits<float>::max();
    for (const Candidate& c : list) {
        if (c.button == from.button) continue;
        const float dx = centreX(c.rect) - centreX(from.rect), dy = centreY(c.rect) - centreY(from.rect);
        const float along = (across ? dx : dy) * sign;
        const float aside = std::abs(across ? dy : dx);
        if (along < 1) continue;
        const bool level = across ? c.rect.y < from.rect.bottom() && from.rect.y < c.rect.bottom()
                                  : c.rect.x < from.rect.right() && from.rect.x < c.rect.right();
        if (!level && aside > along) continue;
        const float score = (level ? 0.0f : 1e7f) + along + 2 * aside;
        if (score < bestScore) {
            bestScore = score;
            best = c.button;
        }
    }
    return best;
}

// A key that a shortcut of a button shown now would answer.
bool isShortcutKey(const Scene& scene, const std::string& key) {
    const PopUp* top = PopUp::topmost(scene);
    for (const Button* b : Button::enabledButtons(scene)) {
        if (!b->isActiveAndEnabled() || !b->isInteractable() || (top && !top->holds(b->entity()))) continue;
        for (const std::string& k : b->shortcutKeys())
            if (Input::canonicalKey(k) == key) return true;
    }
    return false;
}

std::vector<Candidate>::const_iterator findIn(const std::vector<Candidate>& list, const Button* b) {
    return std::find_if(list.begin(), list.end(), [&](const Candidate& c) { return c.button == b; });
}

void moveFocus(const std::vector<Candidate>& list, Move move) {
    State& s = st();
    const auto at = findIn(list, s.focused.get());
    if (at == list.end()) return;
    if (move == Move::Next && (Input::getKey("Left Shift") || Input::getKey("Right Shift")))
        move = Move::Previous;
    const auto n = static_cast<ptrdiff_t>(list.size());
    const ptrdiff_t i = at - list.begin();
    if (move == Move::Next)
        s.focused = list[static_cast<size_t>((i + 1) % n)].button;
    else if (move == Move::Previous)
        s.focused = list[static_cast<size_t>((i + n - 1) % n)].button;
    else if (Button* to = nearestTowards(list, *at, move))
        s.focused = to;
}

bool pointerUsed() {
    State& s = st();
    bool used = std::any_of(Input::Feed::pointerEvents().begin(), Input::Feed::pointerEvents().end(),
                            [](const auto& e) { return e.kind == Input::Feed::PointerEvent::Down; });
    const Vec3 mouse = Input::mousePosition();
    if (s.knowsMouse && mouse != s.mouse) used = true;
    s.mouse = mouse;
    s.knowsMouse = true;
    return used;
}

bool isOpen(const Scene& scene, const PopUp* p) {
    const auto& open = LiveList<PopUp>::in(scene);
    return p && std::find(open.begin(), open.end(), p) != open.end();
}

// A pop-up that opened takes the focus to its own first button; one that closed gives it back to
// the button it had come from. True when the focus must pick a button now.
bool followPopUps(const Scene& scene) {
    State& s = st();
    bool pick = false;
    while (!s.popUps.empty() && !isOpen(scene, s.popUps.back().popUp.get())) {
        s.focused = s.popUps.back().before;
        s.popUps.pop_back();
        pick = true;
    }
    std::erase_if(s.popUps, [&](const State::Opened& o) { return !isOpen(scene, o.popUp.get()); });
    PopUp* top = PopUp::topmost(scene);
    if (top && (s.popUps.empty() || s.popUps.back().popUp.get() != top)) {
        s.popUps.push_back({top, s.focused});
        s.focused = nullptr;
        pick = true;
    }
    return pick;
}

} // namespace

Focus::Step Focus::step(Scene& scene) {
    State& s = st();
    if (s.scene != &scene) {
        reset();
        s.scene = &scene;
    }
    if (pointerUsed()) s.ring = false;
    const bool shown = s.ring;

    const bool popUpsChanged = followPopUps(scene);
    const std::vector<Candidate> list = candidates(scene);
    // A focus that went away moves on at once, so the keyboard's player finds it without a key.
    bool lost = popUpsChanged;
    if (s.focused != Ref<Button>{})
        if (Button* b = s.focused.get(); !b || findIn(list, b) == list.end()) {
            lost = true;
            s.focused = nullptr;
        }
    if (!s.focused.get() && !list.empty() && (shown || lost)) s.focused = firstPick(list);

    Step out;
    if (list.empty() || !s.ring) s.held = nullptr;
    if (list.empty()) return out;

    auto use = [&](const std::string& key) {
        // Unseen, a key only shows the ring, unless it is a shortcut's.
        if (!s.ring && isShortcutKey(scene, key)) return false;
        out.taken.push_back(key);
        s.ring = true;
        if (!s.focused.get()) s.focused = firstPick(list);
        return true;
    };

    const double now = Time::unscaledTime();
    if (s.held && !Input::getKey(s.held->key)) s.held = nullptr;
    bool moved = false;
    for (const NavKey& nav : kNavKeys) {
        if (!Input::getKeyDown(nav.key) || !use(nav.key) || !shown) continue;
        moveFocus(list, nav.move);
        s.held = &nav;
        s.nextRepeat = now + kRepeatDelay;
        moved = true;
        break; // one move a frame
    }
    if (!moved && s.held && now + 1e-6 >= s.nextRepeat) {
        moveFocus(list, s.held->move);
        s.nextRepeat = now + kRepeatInterval;
    }
    for (const char* k : kPressKeys) {
        const std::string key = k;
        if (!Input::getKeyDown(key) || !use(key) || !shown) continue;
        out.press = s.focused.get();
        out.pressKey = key;
        break;
    }
    return out;
}

Button* Focus::current() {
    return st().focused.get();
}

const Button* Focus::ring(const Scene& scene) {
    const State& s = st();
    return s.ring && s.scene == &scene ? s.focused.get() : nullptr;
}

void Focus::set(Button* button) {
    State& s = st();
    if (button && s.scene != &button->scene()) {
        reset();
        s.scene = &button->scene();
    }
    s.focused = button;
}

std::vector<Button*> Focus::focusable(const Scene& scene) {
    std::vector<Button*> buttons;
    for (const Candidate& c : candidates(scene))
        buttons.push_back(c.button);
    return buttons;
}

void Focus::reset() {
    st() = State{};
}

} // namespace rr
