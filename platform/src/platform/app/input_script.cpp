/*
 * Turns script text into events and plays them into the input feed. The reader takes one line at a
 * time and stops for good at the first malformed one; the parser, the checker and the file-backed
 * player all pull from it. The player holds exactly one upcoming event, fetched ahead, and each
 * frame hands over those that are due. A button event that cannot be clicked yet stays in that
 * slot, so everything behind it waits too.
 */
#include "platform/app/input_script.h"

#include <algorithm>
#include <cmath>
#include <istream>
#include <limits>
#include <sstream>

#include "platform/ads/ad_overlay.h"
#include "platform/core/file_read.h"
#include "platform/input/input.h"
#include "platform/ui/button.h"

namespace rr {
namespace {

// The whole word must be one finite number: "1.5x" fails because only 3 of its 4 characters are
// used, and "inf" or "nan" fail the finite test. An empty or out-of-range word makes stod throw,
// which also ends as false.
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
    size_t a = s.find_first_not_of(" \t\r");
    if (a == std::string::npos) return {};
    size_t b = s.find_last_not_of(" \t\r");
    return s.substr(a, b - a + 1);
}

} // namespace

// The limit counts bytes of text, without the dots. If a two-byte character fills bytes 59 and 60,
// a cut at 60 would split it, so the excerpt keeps bytes 0 to 58.
std::string scriptExcerpt(std::string_view text, size_t most) {
    if (text.size() <= most) return std::string(text);
    size_t cut = most;
    // Back to the start of a character, so the excerpt stays valid UTF-8.
    while (cut > 0 && (static_cast<unsigned char>(text[cut]) & 0xC0) == 0x80)
        --cut;
    return std::string(text.substr(0, cut)) + "...";
}

// Reads through an overlong line to its end but keeps only the first kMaxScriptLine bytes, so
// memory stays bounded. A last line without a newline still counts as a line; false means nothing
// at all was left.
bool ScriptReader::readLine(std::string& line, bool& tooLong) {
    line.clear();
    tooLong = false;
    std::streambuf* buf = in_.rdbuf();
    if (!buf) return false;
    bool any = false;
    for (int c; (c = buf->sbumpc()) != std::char_traits<char>::eof();) {
        any = true;
        if (c == '\n') return true;
        if (line.size() < kMaxScriptLine)
            line += static_cast<char>(c);
        else
            tooLong = true;
    }
    return any;
}

// Blank and comment-only lines are skipped but still counted, so the numbers in messages match the
// file. Once an error is set, each later call returns false without reading on.
bool ScriptReader::next(ScriptEvent& e) {
    if (!error_.empty()) return false;
    std::string raw;
    bool tooLong = false;
    while (readLine(raw, tooLong)) {
        const int lineNo = ++line_;
        // A byte-order mark, as some editors write at the start of a file, is not part of the line.
        if (lineNo == 1 && raw.rfind("\xEF\xBB\xBF", 0) == 0) raw.erase(0, 3);
        // Returns false so that a caller can record the error and leave in one statement. It
        // quotes the raw line, comment included, which is why the stripping below works on a copy.
        auto fail = [&](const std::string& what) {
            error_ =
                "line " + std::to_string(lineNo) + ": " + what + " (\"" + scriptExcerpt(trim(raw)) + "\")";
            return false;
        };
        // Tested before comments are stripped, so a long comment counts towards the limit as well.
        if (tooLong) return fail("longer than " + std::to_string(kMaxScriptLine) + " bytes");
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
        std::istringstream words(line);
        std::string timeText, event;
        words >> timeText >> event;
        // Callers may pass the same event again and again; without this reset, a quit line would
        // keep the text or position of the event before it.
        e = ScriptEvent{};
        e.line = lineNo;
        if (!toNumber(timeText, e.time) || e.time < 0) return fail("expected seconds >= 0 first");
        if (event.empty()) return fail("expected an event after the seconds");
        // Taken as one piece, not word by word, so that spaces inside a button name survive.
        std::string rest;
        std::getline(words, rest);
        rest = trim(rest);
        std::vector<std::string> args;
        {
            std::istringstream a(rest);
            std::string w;
            while (a >> w)
                args.push_back(w);
        }
        // Needs exactly n arguments, at most 2 as v holds no more. The event is written only once
        // all have parsed; with n = 1, y becomes 0.
        auto numbers = [&](size_t n) {
            if (args.size() != n) return false;
            double v[2] = {0, 0};
            for (size_t i = 0; i < n; ++i)
                if (!toNumber(args[i], v[i])) return false;
            // Beyond a float's range is out of every device's range, too; the feed bounds the rest.
            auto narrow = [](double d) {
                constexpr double kMax = std::numeric_limits<float>::max();
                return static_cast<float>(std::clamp(d, -kMax, kMax));
            };
            e.x = narrow(v[0]);
            e.y = narrow(v[1]);
            return true;
        };
        if (event == "key-down" || event == "key-up") {
            e.kind = event == "key-down" ? ScriptEvent::KeyDown : ScriptEvent::KeyUp;
            if (rest.empty()) return fail("expected a key name");
            e.text = Input::canonicalKey(rest);
            if (e.text.empty()) return fail("unknown key \"" + scriptExcerpt(rest) + "\"");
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
            if (rest.front() == '"') {
                // A lone quote is both the first and the last character, so the size test is what
                // rejects it and keeps size() - 2 from wrapping round.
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
            return fail("unknown event \"" + scriptExcerpt(event, 20) +
                        "\" (key-down, key-up, tilt, pointer-down, pointer-move, pointer-up, button, quit)");
        }
        return true;
    }
    return false;
}

ParsedScript parseInputScript(std::istream& in) {
    ParsedScript r;
    ScriptReader reader(in);
    for (ScriptEvent e; reader.next(e);)
        r.events.push_back(std::move(e));
    // One bad line discards the events already read, so a caller never gets half a script.
    if (!reader.error().empty()) {
        r.events.clear();
        r.error = reader.error();
        return r;
    }
    std::stable_sort(r.events.begin(), r.events.end(),
                     [](const ScriptEvent& a, const ScriptEvent& b) { return a.time < b.time; });
    return r;
}

ParsedScript parseInputScript(const std::string& text) {
    std::istringstream in(text);
    return parseInputScript(in);
}

ScriptCheck checkInputScript(std::istream& in) {
    ScriptCheck c;
    ScriptReader reader(in);
    double last = 0;
    for (ScriptEvent e; reader.next(e);) {
        if (e.time < last) c.inTimeOrder = false;
        last = std::max(last, e.time);
    }
    c.error = reader.error();
    return c;
}

// The member order matters: the stream is built on the file, and the reader on the stream. Being
// held by pointer, they stay at the same address when the player is moved, so those links remain
// valid.
struct InputScriptPlayer::FileSource {
    ReadFile file;
    std::istream in{&file};
    ScriptReader reader{in};
    explicit FileSource(const std::filesystem::path& path) : file(path.string()) {}
};

// Fetching the first event here makes finished() and error() meaningful before the first feed, for
// example with an empty script.
InputScriptPlayer::InputScriptPlayer(std::vector<ScriptEvent> events) : events_(std::move(events)) {
    advance();
}

InputScriptPlayer::InputScriptPlayer(const std::filesystem::path& file)
    : file_(std::make_unique<FileSource>(file)) {
    advance();
}

InputScriptPlayer::~InputScriptPlayer() = default;
InputScriptPlayer::InputScriptPlayer(InputScriptPlayer&&) noexcept = default;
InputScriptPlayer& InputScriptPlayer::operator=(InputScriptPlayer&&) noexcept = default;

// The file's own state is asked first, because to the reader a failed read looks like the end of
// the script or a line cut short. At a proper end the reader's error is empty, and so is error_.
void InputScriptPlayer::advance() {
    next_.reset();
    if (file_) {
        ScriptEvent e;
        if (file_->reader.next(e))
            next_ = std::move(e);
        else if (!file_->file.ok())
            error_ = file_->file.error();
        else
            error_ = file_->reader.error();
    } else if (taken_ < events_.size()) {
        next_ = std::move(events_[taken_++]);
    }
}

// The small tolerance absorbs rounding in the summed frame times: an event at 1.0 still plays when
// now comes out a hair below 1.0.
void InputScriptPlayer::feed(double now, Scene& scene) {
    while (next_ && next_->time <= now + 1e-9) {
        // Refers into next_, so it must not be used after advance() replaces the event.
        const ScriptEvent& e = *next_;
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
            if (AdOverlay::covering() ? !AdOverlay::clickByName(e.text)
                                      : !Button::clickByName(scene, e.text)) {
                // Noted only at the first failed try: a button tried at 2.0 s and again at 2.5 s
                // has been waited for since 2.0, which lets the main loop measure the whole wait.
                if (!waiting_) waitingSince_ = now;
                waiting_ = true;
                return; // waits for its button
            }
            // Events whose time passed during the wait now follow in this same call: if a button
            // due at 5 s is clicked at 9 s, a key event set for 6 s is fed at once.
            waiting_ = false;
            break;
        case ScriptEvent::Quit:
            // Only sets a flag; other events due in this frame are still fed, and the main loop
            // sees the request after the frame.
            quit_ = true;
            break;
        }
        advance();
    }
}

} // namespace rr
