#pragma once
// The input script of a headless (or scripted) run: one event per line,
//     <seconds> <event> <argument...>
// the seconds counted in unscaled frame time from the start (they run on while the game is
// paused). Events: key-down KEY, key-up KEY, tilt X, pointer-down X Y, pointer-move X Y,
// pointer-up X Y, button NAME (a name with spaces at its ends goes in double quotes), quit.
// '#' starts a comment; a UTF-8 byte-order mark at the start is allowed. A malformed line is an
// error naming the line (quoting a short excerpt of it), before anything runs.
#include <filesystem>
#include <iosfwd>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace rr {

class Scene;

struct ScriptEvent {
    enum Kind { KeyDown, KeyUp, Tilt, PointerDown, PointerMove, PointerUp, Button, Quit } kind;
    double time = 0;
    std::string text; // key or button name
    float x = 0, y = 0;
    int line = 0;
};

struct ParsedScript {
    std::vector<ScriptEvent> events; // in time order (stable for equal times)
    std::string error;               // "line N: ..." when a line is malformed
};

// The longest line a script may have; a longer one is an error, never read whole into memory.
constexpr size_t kMaxScriptLine = 4096;

// At most a short stretch of `text` (whole UTF-8 characters) for messages, "..." where it was cut.
std::string scriptExcerpt(std::string_view text, size_t most = 60);

// Reads a script one line at a time, so a script of any length takes the memory of one line.
class ScriptReader {
  public:
    explicit ScriptReader(std::istream& in) : in_(in) {}
    // The next event in the file's order; false at the end, or at a malformed line (error() says
    // which and why).
    bool next(ScriptEvent& event);
    const std::string& error() const { return error_; }

  private:
    bool readLine(std::string& line, bool& tooLong);
    std::istream& in_;
    int line_ = 0;
    std::string error_;
};

// The whole script, sorted by time (tests, and scripts whose lines are out of time order).
ParsedScript parseInputScript(std::istream& in);
ParsedScript parseInputScript(const std::string& text);

// Checks a whole script line by line: the first malformed line, and whether its times never go
// back (such a script can be played straight from its file).
struct ScriptCheck {
    std::string error;
    bool inTimeOrder = true;
};
ScriptCheck checkInputScript(std::istream& in);

// Plays a script into the platform's input, frame by frame: from a list of events, or straight
// from a checked file whose times never go back.
class InputScriptPlayer {
  public:
    explicit InputScriptPlayer(std::vector<ScriptEvent> events);
    explicit InputScriptPlayer(const std::filesystem::path& file);
    ~InputScriptPlayer();
    InputScriptPlayer(InputScriptPlayer&&) noexcept;
    InputScriptPlayer& operator=(InputScriptPlayer&&) noexcept;
    // Feeds every event due at `now` (unscaled seconds at the start of this frame). A button event
    // whose button is not active yet waits, and holds back the events after it.
    void feed(double now, Scene& scene);
    bool quitRequested() const { return quit_; }
    bool finished() const { return !next_; }
    // Why a script played from its file ended before its end: a read that failed, or a line that
    // went bad since the check. Empty while it plays, and at a proper end.
    const std::string& error() const { return error_; }
    // The button event holding the script back (its time has come, its button is not active), and
    // since when; null when none is.
    const ScriptEvent* waitingFor() const { return waiting_ ? &*next_ : nullptr; }
    double waitingSince() const { return waitingSince_; }

  private:
    struct FileSource;
    void advance();

    std::vector<ScriptEvent> events_;
    size_t taken_ = 0;
    std::unique_ptr<FileSource> file_;
    std::optional<ScriptEvent> next_;
    std::string error_;
    bool quit_ = false;
    bool waiting_ = false;
    double waitingSince_ = 0;
};

} // namespace rr
