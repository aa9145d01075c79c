/*
 * Holds the input state of the whole program: the Feed methods write it, the Input queries read
 * it. A frame runs beginFrame(), then the key, pointer and sensor feeds, then endPoll(), which
 * moves the keyboard axis by the keys now held. beginFrame() drops the last frame's presses,
 * releases and pointer events, while held keys, pointers on screen and sensor values carry over.
 * Key names pass through canonicalKey() both when fed and when asked for, so spellings that differ
 * in case meet in the same entry.
 */
#include "platform/input/input.h"

#include <algorithm>
#include <array>
#include <cctype>
#include <cmath>
#include <cstring>
#include <set>
#include <unordered_map>

#include <SDL.h>

namespace rr {
namespace {

struct State {
    // held lasts from press to release; down and up last until the next beginFrame(). A key
    // pressed and released within one frame is in both down and up, but no longer in held.
    std::set<std::string> held, down, up;
    Vec3 accel{};
    std::vector<Pointer> pointers;
    std::vector<Input::Feed::PointerEvent> events;
    std::set<int> mouseHeld, mouseDown, mouseUp;
    Vec3 mouse{};
    // Keyboard steering, eased by endPoll(); stick is the analog value as fed. getAxis() chooses
    // between them.
    float horizontal = 0;
    float stick = 0;
};
State& st() {
    static State s;
    return s;
}

// The gamepad's buttons, as keys of their own (SDL gives them no key names).
const std::array<const char*, 12> kGamepadKeys = {
    "Gamepad A",  "Gamepad B",  "Gamepad X",  "Gamepad Y",    "Gamepad Start", "Gamepad Back",
    "Gamepad LB", "Gamepad RB", "Gamepad Up", "Gamepad Down", "Gamepad Left",  "Gamepad Right"};

std::string lower(std::string_view s) {
    std::string r(s);
    for (char& c : r)
        c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return r;
}

// Every key name longer than one character, by its lower-case form. SDL's scancode names are also
// the names SDL_GetKeyName gives every key that is not a character, whatever the layout.
const std::unordered_map<std::string, std::string>& namedKeys() {
    static const auto names = [] {
        std::unordered_map<std::string, std::string> m;
        auto add = [&](const char* name) {
            // Single characters are left to canonicalKey(). emplace keeps the first spelling when
            // two names differ only in case.
            if (name && std::strlen(name) > 1) m.emplace(lower(name), name);
        };
        for (int i = 0; i < SDL_NUM_SCANCODES; ++i)
            add(SDL_GetScancodeName(static_cast<SDL_Scancode>(i)));
        for (const char* k : kGamepadKeys)
            add(k);
        return m;
    }();
    return names;
}

// True when `s` is exactly one well-formed UTF-8 character of two to four bytes (a letter of a
// layout beyond ASCII, which SDL names by the character itself).
bool oneWideCharacter(std::string_view s) {
    auto b = [&](size_t i) { return static_cast<unsigned char>(s[i]); };
    // The first byte gives the length: 0xC3 0xA9 starts with 0xC3, so two bytes are expected and
    // the second must look like 10xxxxxx. 0xC0 and 0xC1 could only start overlong forms, hence the
    // lower bound 0xC2.
    size_t n = s.empty() ? 0 : b(0) >= 0xF0 && b(0) <= 0xF4 ? 4 : b(0) >= 0xE0 ? 3 : b(0) >= 0xC2 ? 2 : 0;
    if (n == 0 || s.size() != n) return false;
    for (size_t i = 1; i < n; ++i)
        if ((b(i) & 0xC0) != 0x80) return false;
    return true;
}

bool iequals(std::string_view a, std::string_view b) {
    return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) {
               return std::tolower(static_cast<unsigned char>(x)) ==
                      std::tolower(static_cast<unsigned char>(y));
           });
}

} // namespace

// Gives the one spelling under which a key is stored, or an empty string for an unknown name: "a"
// becomes "A", ";" stays, "LEFT" becomes "Left". A space character gives an empty string, as it is
// neither alphanumeric nor punctuation. Characters beyond ASCII keep their case.
std::string Input::canonicalKey(std::string_view name) {
    if (name.size() == 1) {
        auto c = static_cast<unsigned char>(name[0]);
        if (std::isalnum(c)) return std::string(1, static_cast<char>(std::toupper(c)));
        if (std::ispunct(c)) return std::string(name);
        return {};
    }
    if (oneWideCharacter(name)) return std::string(name);
    const auto& names = namedKeys();
    auto it = names.find(lower(name));
    return it == names.end() ? std::string() : it->second;
}

// An unknown key turns into the empty string, which the feed never stores, so the answer is false.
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
    if (iequals(axis, "Horizontal")) {
        const State& s = st();
        // The stronger input wins, whatever its sign: stick -0.5 against keys 0.3 gives -0.5. A
        // tie goes to the keys.
        return std::abs(s.stick) > std::abs(s.horizontal) ? s.stick : s.horizontal;
    }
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

// Finds the oldest press of this frame, even if that pointer is already up again; out is untouched
// when there is none.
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

// Call after the frame's key events, since it reads held. Left and right together cancel out, and
// the axis then falls back to zero.
void Input::Feed::endPoll(float dt) {
    auto& s = st();
    float target = 0;
    if (s.held.count("Left") || s.held.count("A")) target -= 1;
    if (s.held.count("Right") || s.held.count("D")) target += 1;
    constexpr float kSensitivity = 3.0f, kGravity = 3.0f;
    float& h = s.horizontal;
    if (target != 0) {
        if ((target > 0 && h < 0) || (target < 0 && h > 0)) h = 0; // snap on reversal
        // At 3 units per second a key reaches full deflection in a third of a second: with dt 0.1,
        // h goes 0, 0.3, 0.6, 0.9, 1.
        h = target > 0 ? std::min(target, h + kSensitivity * dt) : std::max(target, h - kSensitivity * dt);
    } else {
        h = h > 0 ? std::max(0.0f, h - kGravity * dt) : std::min(0.0f, h + kGravity * dt);
    }
}

void Input::Feed::keyDown(std::string_view key) {
    std::string k = canonicalKey(key);
    if (k.empty()) return;
    // Only a key that was not yet held counts as pressed, so key repeat makes no new presses.
    if (st().held.insert(k).second) st().down.insert(k);
}

void Input::Feed::keyUp(std::string_view key) {
    std::string k = canonicalKey(key);
    if (k.empty()) return;
    if (st().held.erase(k)) st().up.insert(k);
}

void Input::Feed::acceleration(Vec3 a) {
    // A reading no device can give (NaN, infinite) is dropped, not averaged into the steering; the
    // rest is held to what a phone's accelerometer can measure.
    if (!std::isfinite(a.x) || !std::isfinite(a.y) || !std::isfinite(a.z)) return;
    auto bound = [](float v) { return std::clamp(v, -kMaxAcceleration, kMaxAcceleration); };
    st().accel = {bound(a.x), bound(a.y), bound(a.z)};
}

void Input::Feed::analogHorizontal(float x) {
    // std::clamp would let a NaN through to getAxis().
    if (!std::isfinite(x)) return;
    st().stick = std::clamp(x, -1.0f, 1.0f);
}

void Input::Feed::pointerDown(int id, float x, float y) {
    auto& s = st();
    // Keeps one entry per id, even when a second press arrives without a release.
    std::erase_if(s.pointers, [&](const Pointer& p) { return p.id == id; });
    Pointer p{id, x, y, true};
    s.pointers.push_back(p);
    s.events.push_back({PointerEvent::Down, p});
    // Pointer 0 doubles as mouse button 0, so a first finger also answers the mouse queries.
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
    // The mouse position follows pointer 0 even when it is not pressed; the Move event above needs
    // a pressed pointer.
    if (id == 0) s.mouse = {x, y, 0};
}

void Input::Feed::pointerUp(int id, float x, float y) {
    auto& s = st();
    std::erase_if(s.pointers, [&](const Pointer& p) { return p.id == id; });
    // The event is recorded even for an id that was not down, whereas mouseUp needs the button to
    // have been held.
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
