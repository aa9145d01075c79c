#pragma once
// The input script of a headless (or scripted) run: one event per line,
//     <seconds> <event> <argument...>
// the seconds counted in unscaled frame time from the start (they run on while the game is
// paused). Events: key-down KEY, key-up KEY, tilt X, pointer-down X Y, pointer-move X Y,
// pointer-up X Y, button NAME (a name with spaces at its ends goes in double quotes), quit.
// '#' starts a comment. A malformed line is an error naming the line, before anything runs.
#include <optional>
#include <string>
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

ParsedScript parseInputScript(const std::string& text);

// Plays a script into the platform's input, frame by frame.
class InputScriptPlayer {
  public:
    explicit InputScriptPlayer(std::vector<ScriptEvent> events) : events_(std::move(events)) {}
    // Feeds every event due at `now` (unscaled seconds at the start of this frame). A button event
    // whose button is not active yet waits, and holds back the events after it.
    void feed(double now, Scene& scene);
    bool quitRequested() const { return quit_; }
    bool finished() const { return next_ >= events_.size(); }

  private:
    std::vector<ScriptEvent> events_;
    size_t next_ = 0;
    bool quit_ = false;
};

} // namespace rr
