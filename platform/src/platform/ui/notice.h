#pragma once
// A one-line notice of the platform's own for the player ("Progress is not being saved: ..."): shown
// over whatever scene is up, on a dark band across the top of the screen, for a few seconds of frame
// time (they run on while the game is paused). A newer notice replaces the one showing.
#include <string>

namespace rr {

class Notice {
  public:
    static constexpr double kSeconds = 8;
    static void show(std::string text, double seconds = kSeconds);
    // The notice showing now; empty when none is.
    static const std::string& text();
    // Draws the showing notice through the immediate-mode GUI pass (after every callback of it).
    static void draw(int screenWidth, int screenHeight);
    static void reset();
};

} // namespace rr
