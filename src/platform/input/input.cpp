#include "platform/input/input.h"

#include <algorithm>
#include <array>
#include <cctype>
#include <set>

namespace rr {
namespace {

struct State {
    std::set<std::string> held, down, up;
    Vec3 accel{};
    std::vector<Pointer> pointers;
    std::vector<Input::Feed::PointerEvent> events;
    std::set<int> mouseHeld, mouseDown, mouseUp;
    Vec3 mouse{};
    float horizontal = 0;
};
State& st() {
    static State s;
    return s;
}

// SDL's names for the keys a player or a script may press (a subset: what the game can use).
const std::array<const char*, 34> kNamedKeys = {
    "Left",         "Right",      "Up",          "Down",      "Escape",     "Space",    "Return",
    "Tab",          "Backspace",  "AC Back",     "F1",        "F2",         "F3",       "F4",
    "F5",           "F6",         "F7",          "F8",        "F9",         "F10",      "F11",
    "F12",          "Left Shift", "Right Shift", "Left Ctrl", "Right Ctrl", "Left Alt", "Right Alt",
    "Keypad Enter", "Delete",     "Home",        "End",       "PageUp",     "PageDown"};

bool iequals(std::string_view a, std::string_view b) {
    return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) {
               return std::tolower(static_cast<unsigned char>(x)) ==
                      std::tolower(static_cast<unsigned char>(y));
           });
}

} // namespace

std::string Input::canonicalKey(std::string_view name) {
    if (name.size() == 1) {
        auto c = static_cast<unsigned char>(name[0]);
        if (std::isalnum(c)) return std::string(1, static_cast<char>(std::toupper(c)));
        if (std::ispunct(c)) return std::string(name);
        return {};
    }
    for (const char* k : kNamedKeys)
        if (iequals(name, k)) return k;
    return {};
}

bool Input::getKeyDown(std::string_view key) {
    return st().down.count(canonicalKey(key)) > 0;
}
bool Input::getKey(std::string_view key) {
    return st().held.count(canonicalKey(key)) > 0;
}
bool Input::getKeyUp(std::string_view key) {
    return st().up.count(canonicalKey(key)) > 0;
}

float Input::getAxis(std::string_view axis) {
    if (iequals(axis, "Horizontal")) return st().horizontal;
    return 0;
}

Vec3 Input::acceleration() {
    return st().accel;
}
const std::vector<Pointer>& Input::pointers() {
    return st().pointers;
}
Vec3 Input::mousePosition() {
    return st().mouse;
}
bool Input::getMouseButtonDown(int b) {
    return st().mouseDown.count(b) > 0;
}
bool Input::getMouseButton(int b) {
    return st().mouseHeld.count(b) > 0;
}
bool Input::getMouseButtonUp(int b) {
    return st().mouseUp.count(b) > 0;
}

bool Input::pointerPressedThisFrame(Pointer& out) {
    for (const auto& e : st().events)
        if (e.kind == Feed::PointerEvent::Down) {
            out = e.pointer;
            return true;
        }
    return false;
}

void Input::Feed::reset() {
    st() = State{};
}

void Input::Feed::beginFrame() {
    auto& s = st();
    s.down.clear();
    s.up.clear();
    s.events.clear();
    s.mouseDown.clear();
    s.mouseUp.clear();
}

void Input::Feed::endPoll(float dt) {
    auto& s = st();
    float target = 0;
    if (s.held.count("Left") || s.held.count("A")) target -= 1;
    if (s.held.count("Right") || s.held.count("D")) target += 1;
    constexpr float kSensitivity = 3.0f, kGravity = 3.0f;
    float& h = s.horizontal;
    if (target != 0) {
        if ((target > 0 && h < 0) || (target < 0 && h > 0)) h = 0; // snap on reversal
        h = target > 0 ? std::min(target, h + kSensitivity * dt) : std::max(target, h - kSensitivity * dt);
    } else {
        h = h > 0 ? std::max(0.0f, h - kGravity * dt) : std::min(0.0f, h + kGravity * dt);
    }
}

void Input::Feed::keyDown(std::string_view key) {
    std::string k = canonicalKey(key);
    if (k.empty()) return;
    if (st().held.insert(k).second) st().down.insert(k);
}

void Input::Feed::keyUp(std::string_view key) {
    std::string k = canonicalKey(key);
    if (k.empty()) return;
    if (st().held.erase(k)) st().up.insert(k);
}

void Input::Feed::acceleration(Vec3 a) {
    st().accel = a;
}

void Input::Feed::pointerDown(int id, float x, float y) {
    auto& s = st();
    std::erase_if(s.pointers, [&](const Pointer& p) { return p.id == id; });
    Pointer p{id, x, y, true};
    s.pointers.push_back(p);
    s.events.push_back({PointerEvent::Down, p});
    if (id == 0) {
        s.mouse = {x, y, 0};
        if (s.mouseHeld.insert(0).second) s.mouseDown.insert(0);
    }
}

void Input::Feed::pointerMove(int id, float x, float y) {
    auto& s = st();
    for (auto& p : s.pointers)
        if (p.id == id) {
            p.x = x;
            p.y = y;
            s.events.push_back({PointerEvent::Move, p});
        }
    if (id == 0) s.mouse = {x, y, 0};
}

void Input::Feed::pointerUp(int id, float x, float y) {
    auto& s = st();
    std::erase_if(s.pointers, [&](const Pointer& p) { return p.id == id; });
    s.events.push_back({PointerEvent::Up, Pointer{id, x, y, false}});
    if (id == 0) {
        s.mouse = {x, y, 0};
        if (s.mouseHeld.erase(0)) s.mouseUp.insert(0);
    }
}

const std::vector<Input::Feed::PointerEvent>& Input::Feed::pointerEvents() {
    return st().events;
}

} // namespace rr
