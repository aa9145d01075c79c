/*
 * Turns the text of an input script into a time-ordered list of events and then plays that list
 * into the running game. Parsing stops at the first malformed line, so key names and numbers are
 * checked before playback begins. The player keeps an index into the list; each frame it hands the
 * due events to the input feed, the ad overlay or the scene's buttons. Whether a button exists is
 * only found out during playback.
 */
#include "platform/app/input_script.h"

#include <algorithm>
#include <cmath>
#include <sstream>

#include "platform/ads/ad_overlay.h"
#include "platform/input/input.h"
#include "platform/ui/button.h"

namespace rr {
namespace {

// The whole string must be one finite number: "1.5s" fails because stod stops after 3 of its 4
// characters, and "inf" and "nan" fail the finite test. stod throws on text without a number and
// on overflow.
bool toNumber(const std::string& s, double& out) {
    try {
        size_t used = 0;
        out = std::stod(s, &used);
        return used == s.size() && std::isfinite(out);
    } catch (...) {
        return false;
    }
}

std::string trim(const std::string& s) {
    // Dropping '\r' lets scripts with Windows line ends parse like others.
    size_t a = s.find_first_not_of(" \t\r");
    if (a == std::string::npos) return {};
    size_t b = s.find_last_not_of(" \t\r");
    return s.substr(a, b - a + 1);
}

} // namespace

ParsedScript parseInputScript(const std::string& text) {
    ParsedScript r;
    std::istringstream in(text);
    std::string raw;
    int lineNo = 0;
    while (std::getline(in, raw)) {
        ++lineNo;
        std::string line = raw;
        // A '#' inside a quoted button name is part of the name.
        bool quoted = false;
        for (size_t i = 0; i < line.size(); ++i) {
            if (line[i] == '"') quoted = !quoted;
            if (line[i] == '#' && !quoted) {
                line.resize(i);
                break;
            }
        }
        line = trim(line);
        if (line.empty()) continue;
        // Quotes the raw line, comment included. The result still holds the events parsed before
        // the failure, unsorted, so look at the error before using them.
        auto fail = [&](const std::string& what) {
            r.error = "line " + std::to_string(lineNo) + ": " + what + " (\"" + trim(raw) + "\")";
            return r;
        };
        std::istringstream words(line);
        std::string timeText, event;
        words >> timeText >> event;
        ScriptEvent e{};
        e.line = lineNo;
        if (!toNumber(timeText, e.time) || e.time < 0) return fail("expected seconds >= 0 first");
        if (event.empty()) return fail("expected an event after the seconds");
        std::string rest;
        // Takes the remainder whole rather than word by word, so a button name keeps the spaces
        // inside it.
        std::getline(words, rest);
        rest = trim(rest);
        std::vector<std::string> args;
        {
            std::istringstream a(rest);
            std::string w;
            while (a >> w)
                args.push_back(w);
        }
        // Demands exactly n arguments, and n may be at most 2, the size of v. With one number, y
        // stays 0.
        auto numbers = [&](size_t n) {
            if (args.size() != n) return false;
            double v[2] = {0, 0};
            for (size_t i = 0; i < n; ++i)
                if (!toNumber(args[i], v[i])) return false;
            e.x = static_cast<float>(v[0]);
            e.y = static_cast<float>(v[1]);
            return true;
        };
        if (event == "key-down" || event == "key-up") {
            e.kind = event == "key-down" ? ScriptEvent::KeyDown : ScriptEvent::KeyUp;
            if (rest.empty()) return fail("expected a key name");
            e.text = Input::canonicalKey(rest);
            if (e.text.empty()) return fail("unknown key \"" + rest + "\"");
        } else if (event == "tilt") {
            e.kind = ScriptEvent::Tilt;
            if (!numbers(1)) return fail("expected one number, the device's sideways acceleration");
        } else if (event == "pointer-down" || event == "pointer-up" || event == "pointer-move") {
            e.kind = event == "pointer-down" ? ScriptEvent::PointerDown
                     : event == "pointer-up" ? ScriptEvent::PointerUp
                                             : ScriptEvent::PointerMove;
            if (!numbers(2)) return fail("expected two numbers, X and Y in pixels");
        } else if (event == "button") {
            e.kind = ScriptEvent::Button;
            if (rest.empty()) return fail("expected a button name");
            // The size test catches a lone quote, which is both first and last character. Only the
            // outer pair is removed, so " Go " in quotes keeps its spaces.
            if (rest.front() == '"') {
                if (rest.size() < 2 || rest.back() != '"')
                    return fail("a quoted button name needs its closing quote");
                e.text = rest.substr(1, rest.size() - 2);
            } else {
                e.text = rest;
            }
        } else if (event == "quit") {
            e.kind = ScriptEvent::Quit;
            if (!rest.empty()) return fail("quit takes no argument");
        } else {
            return fail("unknown event \"" + event +
                        "\" (key-down, key-up, tilt, pointer-down, pointer-move, pointer-up, button, quit)");
        }
        r.events.push_back(e);
    }
    // Lines may stand in any order in the script; those with equal times keep their file order, so
    // a key-down stays ahead of a key-up written after it.
    std::stable_sort(r.events.begin(), r.events.end(),
                     [](const ScriptEvent& a, const ScriptEvent& b) { return a.time < b.time; });
    return r;
}

void InputScriptPlayer::feed(double now, Scene& scene) {
    // The slack absorbs rounding in the summed frame times: ten frames of 0.1 add up to just under
    // 1.0, yet an event at 1.0 still plays then.
    while (next_ < events_.size() && events_[next_].time <= now + 1e-9) {
        const ScriptEvent& e = events_[next_];
        switch (e.kind) {
        case ScriptEvent::KeyDown:
            Input::Feed::keyDown(e.text);
            break;
        case ScriptEvent::KeyUp:
            Input::Feed::keyUp(e.text);
            break;
        case ScriptEvent::Tilt:
            Input::Feed::acceleration({e.x, 0, 0});
            break;
        case ScriptEvent::PointerDown:
            // Every pointer event uses id 0, so a script plays a single pointer.
            Input::Feed::pointerDown(0, e.x, e.y);
            break;
        case ScriptEvent::PointerMove:
            Input::Feed::pointerMove(0, e.x, e.y);
            break;
        case ScriptEvent::PointerUp:
            Input::Feed::pointerUp(0, e.x, e.y);
            break;
        case ScriptEvent::Button:
            // While a full-screen ad covers the game, only the ad's buttons ("CloseAd") can be
            // clicked; every other button waits for it to close.
            if (AdOverlay::covering() ? !AdOverlay::clickByName(e.text) : !Button::clickByName(scene, e.text))
                return; // waits for its button
            break;
        case ScriptEvent::Quit:
            // Only sets the flag; events also due now are still fed, and the main loop must ask
            // quitRequested.
            quit_ = true;
            break;
        }
        // Reached only once the event is delivered, so a waiting button is tried again on the next
        // call. If a button due at 2 s appears at 5 s, events timed 3 and 4 follow it in that same
        // call.
        ++next_;
    }
}

} // namespace rr
