/*
 * Holds what the player is pressing, pointing at and tilting, and turns it into the reads a game
 * makes each frame. Events enter through Input::Feed between beginFrame, which empties the
 * one-frame sets, and endPoll, which moves the keyboard axis by the keys then held; the game reads
 * afterwards. Key names are made canonical on the way in and again on the way out, so the sets
 * compare plain strings. Actions put a layer of names over those keys. The input state and the
 * load state of the bindings belong to the current engine, while the action table is shared by the
 * whole process.
 */
#include "platform/input/input.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <set>

#include "platform/core/engine.h"
#include "platform/input/keys.h"
#include "platform/storage/stored_settings.h"

namespace rr {
namespace {

// `held` lasts across frames, while `down` and `up` keep what changed since beginFrame. A key
// tapped within one frame is therefore in `down` and `up` but no longer in `held`.
struct State {
    std::set<std::string> held, down, up;
    Vec3 accel{};
    std::vector<Pointer> pointers;
    std::vector<Input::Feed::PointerEvent> events;
    std::set<int> mouseHeld, mouseDown, mouseUp;
    Vec3 mouse{};
    // Presses a layer over the game took (the UI, an ad): hidden from the reads until released.
    std::set<std::string> claimedKeys;
    std::set<int> claimedPointers;
    // The keyboard's axis, moved gradually by endPoll. `stick` is set at once by analogHorizontal,
    // and getAxis picks between the two.
    float horizontal = 0;
    float stick = 0;
    bool byTouch = false;
    // The capture of the next key: waiting for it, or holding the keys of the frame it came in.
    enum class Capture { Off, Waiting, Got } capture = Capture::Off;
    // Outlives the capture itself: once captured() has turned the capture off, keys still arriving
    // in that frame are swallowed because of this flag.
    bool capturedThisFrame = false;
    std::vector<std::string> captured;
};
State& st() {
    return Engine::current().part<State>();
}

// The game's actions are the program's: defined before any scene is read (and before any engine
// is made), so they are kept for the process. Where their keys were brought back from is the run's.
struct ActionTable {
    // `key` is empty while the action is unbound; `defaultKey` stays, so restoreDefaults can bring
    // it back. Both are canonical names.
    struct Entry {
        std::string name, defaultKey, key;
    };
    std::vector<Entry> entries;
    std::function<void()> loader;
};
// Built on first use, so an action can be defined during static initialisation, whatever order the
// source files are initialised in.
ActionTable& table() {
    static ActionTable t;
    return t;
}
// Counts the changes to the table's keys, for captions that follow them.
uint64_t& keyChanges() {
    // Compare it for a difference, not for an amount: one load adds two, plus one for each key the
    // loader binds.
    static uint64_t n = 0;
    return n;
}
struct Bindings {
    bool loaded = false, loading = false;
    // The store the bindings were brought back from: another store (a new session, a test's) is
    // read anew.
    const StoredSettings* loadedFrom = nullptr;
    // A count and not a flag, so that two overlapping holdOff(true) calls need two releases.
    int heldOff = 0;
};
Bindings& bindings() {
    return Engine::current().part<Bindings>();
}

// The bindings as the player left them: the defaults, then what the game's loader brings back.
ActionTable& loadedTable() {
    ActionTable& t = table();
    Bindings& b = bindings();
    // The loader itself calls functions such as bind that come back here. `loading` hands them the
    // table as it stands; without it the load would start again inside itself without end.
    if (b.loading || (b.loaded && b.loadedFrom == &StoredSettings::current())) return t;
    b.loading = true;
    b.loadedFrom = &StoredSettings::current();
    // Back to the defaults first, or an action the new store does not mention would keep its key
    // from the previous one.
    for (auto& e : t.entries)
        e.key = e.defaultKey;
    ++keyChanges();
    if (t.loader) t.loader();
    ++keyChanges();
    b.loading = false;
    b.loaded = true;
    return t;
}

// Matches the exact letter case. The pointer goes into a vector that define may grow, so use it at
// once and do not keep it.
ActionTable::Entry* findAction(std::string_view action) {
    for (auto& e : loadedTable().entries)
        if (e.name == action) return &e;
    return nullptr;
}

// The back key is every menu's way out and the capture's cancel: no action may take it, nor the
// gamepad buttons that also arrive as it.
bool isBackKey(const std::string& key) {
    return key == "Escape" || key == "Gamepad B" || key == "Gamepad Back" || key == "AC Back";
}

bool iequals(std::string_view a, std::string_view b) {
    return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) {
               return std::tolower(static_cast<unsigned char>(x)) ==
                      std::tolower(static_cast<unsigned char>(y));
           });
}

} // namespace

// Goes through the key's number and back, which settles spelling and case: "a" gives "A" and
// "escape" gives "Escape". A name no key has gives an empty string.
std::string Input::canonicalKey(std::string_view name) {
    return keyName(keyFromName(name));
}

int32_t Input::keyCode(std::string_view name) {
    return static_cast<int32_t>(keyFromName(name));
}

std::string Input::keyFromCode(int32_t code) {
    // The rr:: is needed: inside this member the bare name would find the member itself and not
    // the function from keys.h.
    return keyName(rr::keyFromCode(code));
}

namespace {

// An unknown name reads as not pressed, because its canonical form is empty and keyDown refuses
// empty names.
bool readable(const std::set<std::string>& in, std::string_view key) {
    const std::string k = Input::canonicalKey(key);
    return in.count(k) > 0 && st().claimedKeys.count(k) == 0;
}

// Pointer 0 doubles as mouse button 0, so a claim on that pointer hides the button. The feed puts
// no other button in these sets.
bool mouseReadable(const std::set<int>& in, int b) {
    const State& s = st();
    return in.count(b) > 0 && !(b == 0 && s.claimedPointers.count(0) > 0);
}

} // namespace

bool Input::getKeyDown(std::string_view key) {
    return readable(st().down, key);
}
bool Input::getKey(std::string_view key) {
    return readable(st().held, key);
}
// A claimed press hides its release too. Claimed in frame 1 and released in frame 2, the key is in
// `up` but still claimed; beginFrame of frame 3 clears both.
bool Input::getKeyUp(std::string_view key) {
    return readable(st().up, key);
}

float Input::getAxis(std::string_view axis) {
    if (iequals(axis, "Horizontal")) {
        const State& s = st();
        // Whichever is further from the centre wins, and a tie goes to the keys: stick 0.4 against
        // keys -1 gives -1. An axis of any other name reads 0.
        return std::abs(s.stick) > std::abs(s.horizontal) ? s.stick : s.horizontal;
    }
    return 0;
}

Vec3 Input::acceleration() {
    return st().accel;
}
// The live list, which later feed calls change. Claims do not filter it.
const std::vector<Pointer>& Input::pointers() {
    return st().pointers;
}
Vec3 Input::mousePosition() {
    return st().mouse;
}
bool Input::getMouseButtonDown(int b) {
    return mouseReadable(st().mouseDown, b);
}
bool Input::getMouseButton(int b) {
    return mouseReadable(st().mouseHeld, b);
}
bool Input::getMouseButtonUp(int b) {
    return mouseReadable(st().mouseUp, b);
}

bool Input::playedByTouch() {
    return st().byTouch;
}

void Input::Feed::setPlayedByTouch(bool byTouch) {
    st().byTouch = byTouch;
}

// Gives the first press of the frame as it was when it landed, without later moves. `out` is left
// alone when there was none.
bool Input::pointerPressedThisFrame(Pointer& out) {
    for (const auto& e : st().events)
        if (e.kind == Feed::PointerEvent::Down) {
            out = e.pointer;
            return true;
        }
    return false;
}

// Held keys are forgotten without being reported as released. The actions stay defined, but the
// next lookup runs the loader again.
void Input::Feed::reset() {
    st() = State{};
    bindings().loaded = false;
    bindings().heldOff = 0;
}

// Call it before feeding the frame's events: presses fed earlier would be cleared here before the
// game could read them.
void Input::Feed::beginFrame() {
    auto& s = st();
    s.down.clear();
    s.up.clear();
    s.events.clear();
    s.mouseDown.clear();
    s.mouseUp.clear();
    s.capturedThisFrame = false;
    // A claim lasts through the frame of its release.
    std::erase_if(s.claimedKeys, [&](const std::string& k) { return s.held.count(k) == 0; });
    std::erase_if(s.claimedPointers, [&](int id) {
        return std::none_of(s.pointers.begin(), s.pointers.end(),
                            [id](const Pointer& p) { return p.id == id; });
    });
}

void Input::Feed::claimKey(std::string_view key) {
    const std::string k = canonicalKey(key);
    // A key that is not held is ignored, since beginFrame would drop its claim anyway.
    if (st().held.count(k)) st().claimedKeys.insert(k);
}

void Input::Feed::claimPointer(int id) {
    auto& s = st();
    // The frame's events are searched as well, so that a tap which began and ended within the
    // frame can still be claimed.
    if (std::any_of(s.pointers.begin(), s.pointers.end(), [id](const Pointer& p) { return p.id == id; }) ||
        std::any_of(s.events.begin(), s.events.end(),
                    [id](const PointerEvent& e) { return e.pointer.id == id; }))
        s.claimedPointers.insert(id);
}

std::vector<std::string> Input::Feed::keysDown() {
    return {st().down.begin(), st().down.end()};
}

// Runs after the frame's key events, since steering() looks at the held keys. At 3 per second and
// 60 frames per second the axis moves 0.05 a frame, reaching full tilt in about 20 frames.
void Input::Feed::endPoll(float dt) {
    auto& s = st();
    const auto target = static_cast<float>(Actions::steering());
    constexpr float kSensitivity = 3.0f, kGravity = 3.0f;
    float& h = s.horizontal;
    if (target != 0) {
        if ((target > 0 && h < 0) || (target < 0 && h > 0)) h = 0; // snap on reversal
        h = target > 0 ? std::min(target, h + kSensitivity * dt) : std::max(target, h - kSensitivity * dt);
    } else {
        // The zero bound stops the axis from swinging past the centre: from 0.02, a step of 0.05
        // ends at 0, not at -0.03.
        h = h > 0 ? std::max(0.0f, h - kGravity * dt) : std::min(0.0f, h + kGravity * dt);
    }
}

void Input::Feed::keyDown(std::string_view key) {
    std::string k = canonicalKey(key);
    if (k.empty()) return;
    auto& s = st();
    // A phone's back key (which the browser's back button also arrives as) is a touch player's too.
    if (k != "Escape" && k != "AC Back") s.byTouch = false;
    // The first key ends the wait, but the rest of its frame is collected too: a gamepad's B
    // arrives as "Gamepad B" and then "Escape", and captured() has to see both.
    if (s.capture == State::Capture::Waiting) {
        s.capture = State::Capture::Got;
        s.capturedThisFrame = true;
    }
    if (s.capturedThisFrame) {
        if (s.capture == State::Capture::Got) s.captured.push_back(k);
        return;
    }
    // A second keyDown for a key already held is no new press: it neither enters `down` again nor
    // lifts a claim.
    if (st().held.insert(k).second) {
        st().claimedKeys.erase(k); // a new press is nobody's yet
        st().down.insert(k);
    }
}

void Input::Feed::keyUp(std::string_view key) {
    std::string k = canonicalKey(key);
    if (k.empty()) return;
    // Only a key known as held is reported released, so letting go of a captured key, which never
    // entered `held`, tells the game nothing.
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
    // NaN would pass straight through the clamp. The stick keeps its last good value instead.
    if (!std::isfinite(x)) return;
    st().stick = std::clamp(x, -1.0f, 1.0f);
}

void Input::Feed::pointerDown(int id, float x, float y) {
    auto& s = st();
    // Keeps one entry per id, even if the last press of this id was never lifted.
    std::erase_if(s.pointers, [&](const Pointer& p) { return p.id == id; });
    s.claimedPointers.erase(id); // a new press is nobody's yet
    if (id != 0) s.byTouch = true;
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
    // Only a pressed pointer yields Move events; the mouse gliding without a button just updates
    // its position below.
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
    // The event goes out even for an id that was not pressed, while the mouse button is reported
    // up only if it was held.
    s.events.push_back({PointerEvent::Up, Pointer{id, x, y, false}});
    if (id == 0) {
        s.mouse = {x, y, 0};
        if (s.mouseHeld.erase(0)) s.mouseUp.insert(0);
    }
}

const std::vector<Input::Feed::PointerEvent>& Input::Feed::pointerEvents() {
    return st().events;
}

void Actions::define(std::string_view action, std::string_view defaultKey) {
    ActionTable& t = table();
    const std::string key = Input::canonicalKey(defaultKey);
    // Defining an action again replaces its current key as well as its default. The plain table is
    // used here, not the loaded one, since there may be no engine yet.
    for (auto& e : t.entries)
        if (e.name == action) {
            e.defaultKey = e.key = key;
            ++keyChanges();
            return;
        }
    t.entries.push_back({std::string(action), key, key});
    ++keyChanges();
}

void Actions::setLoader(std::function<void()> loader) {
    table().loader = std::move(loader);
    // Nothing is loaded here: the next lookup through loadedTable does it, so actions defined in
    // between are covered.
    bindings().loaded = false;
}

bool Actions::defined(std::string_view action) {
    const auto& entries = table().entries;
    return std::any_of(entries.begin(), entries.end(), [&](const auto& e) { return e.name == action; });
}

std::vector<std::string> Actions::names() {
    std::vector<std::string> out;
    for (const auto& e : table().entries)
        out.push_back(e.name);
    return out;
}

std::string Actions::key(std::string_view action) {
    const auto* e = findAction(action);
    return e ? e->key : std::string();
}

uint64_t Actions::keysVersion() {
    // Load first, so the changes a load makes are already in the number returned.
    loadedTable();
    return keyChanges();
}

std::string Actions::defaultKey(std::string_view action) {
    for (const auto& e : table().entries)
        if (e.name == action) return e.defaultKey;
    return {};
}

std::string Actions::holder(std::string_view key) {
    const std::string k = Input::canonicalKey(key);
    // Without this an empty key would match the first unbound action.
    if (k.empty()) return {};
    for (const auto& e : loadedTable().entries)
        if (e.key == k) return e.name;
    return {};
}

// Any result but Bound leaves the bindings as they were, and `taken` is written only for Taken.
// Binding an action to the key it already has succeeds. To swap two actions' keys, unbind one
// first.
Actions::Bind Actions::bind(std::string_view action, std::string_view key, std::string* taken) {
    ActionTable::Entry* e = findAction(action);
    if (!e) return Bind::NoAction;
    const std::string k = Input::canonicalKey(key);
    if (k.empty()) return Bind::NoKey;
    if (isBackKey(k)) return Bind::BackKey;
    if (std::string other = holder(k); !other.empty() && other != e->name) {
        if (taken) *taken = other;
        return Bind::Taken;
    }
    e->key = k;
    ++keyChanges();
    return Bind::Bound;
}

void Actions::restoreDefaults() {
    // Goes through the loaded table, so that a load still due happens now and does not overwrite
    // the defaults later.
    for (auto& e : loadedTable().entries)
        e.key = e.defaultKey;
    ++keyChanges();
}

void Actions::unbind(std::string_view action) {
    if (ActionTable::Entry* e = findAction(action)) {
        e->key.clear();
        ++keyChanges();
    }
}

void Actions::holdOff(bool on) {
    int& n = bindings().heldOff;
    // A release too many stops at zero, so it cannot cancel a later hold.
    n = on ? n + 1 : std::max(0, n - 1);
}

bool Actions::heldOff() {
    return bindings().heldOff > 0;
}

bool Actions::getDown(std::string_view action) {
    if (heldOff()) return false;
    const std::string k = key(action);
    return !k.empty() && readable(st().down, k);
}
bool Actions::get(std::string_view action) {
    if (heldOff()) return false;
    const std::string k = key(action);
    return !k.empty() && readable(st().held, k);
}
bool Actions::getUp(std::string_view action) {
    if (heldOff()) return false;
    const std::string k = key(action);
    return !k.empty() && readable(st().up, k);
}

// Gives -1, 0 or 1; both sides held cancel out to 0. While held off it is 0, so endPoll lets the
// axis sink back to the centre.
int Actions::steering() {
    if (heldOff()) return 0;
    const auto& held = st().held;
    // A game without steering actions steers with the arrows.
    auto side = [&](const char* action, const char* arrow, const char* letter) {
        // The arrow stands in only for an action that was never defined; one the player unbound
        // stays without it. The letter works alongside as long as no action holds it.
        std::string k = key(action);
        if (k.empty() && !defined(action)) k = arrow;
        return readable(held, k) || (holder(letter).empty() && readable(held, letter));
    };
    return (side(kSteerRight, "Right", "D") ? 1 : 0) - (side(kSteerLeft, "Left", "A") ? 1 : 0);
}

void Actions::capture() {
    auto& s = st();
    s.capture = State::Capture::Waiting;
    s.capturedThisFrame = false;
    s.captured.clear();
}

void Actions::stopCapture() {
    // capturedThisFrame is left set, so a key that was already taken this frame does not let the
    // frame's later keys through to the game.
    st().capture = State::Capture::Off;
    st().captured.clear();
}

bool Actions::capturing() {
    return st().capture != State::Capture::Off;
}

bool Actions::captured(std::string& key) {
    auto& s = st();
    if (s.capture != State::Capture::Got) return false;
    const bool back = std::any_of(s.captured.begin(), s.captured.end(), isBackKey);
    // The list cannot be empty here: keyDown adds a key in the same call that sets Got. Any back
    // key among them is given as "Escape", so callers test for one name to cancel.
    key = back ? "Escape" : s.captured.front();
    // The rest of this frame's keys are still kept from the game (capturedThisFrame).
    s.capture = State::Capture::Off;
    s.captured.clear();
    return true;
}

} // namespace rr
