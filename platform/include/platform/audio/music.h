#pragma once
// The game's music comes from the synthesiser too: a theme is a loop of a few bars written out
// from a handful of numbers (tempo, key, mode, how hard it drives, a seed for its chords and
// tune), so every scene can have its own without a single recording. The same numbers always give
// the same samples, and the loop's end runs into its start as if it went on.
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace rr::music {

struct Theme {
    int tempo = 120;   // beats a minute, 60..200
    int key = 45;      // the root as a MIDI note number, 28..64 (45 is the A two octaves below 440 Hz)
    bool minor = true; // the natural minor, else the major scale
    int drive = 50;    // 0..100: from pads and a slow bass to four-to-the-floor drums and running arps
    int bars = 8;      // length of the loop, 1..32 bars of four beats
    int seed = 1;      // which chord progression and which tune, 0..9999
    bool operator==(const Theme&) const = default;
};

// What is wrong with the theme's numbers, or empty when they are all in range.
std::string problem(const Theme& t);

// The clip name of a theme ("music/140/45/minor/90/8/3"): what an audio source plays.
std::string clipName(const Theme& t);
// The theme of a clip name; nothing for a name that is not one, or has numbers out of range.
std::optional<Theme> parse(std::string_view name);

// The theme's samples: mono 16-bit at the synthesiser's rate, exactly bars x 4 beats long.
std::vector<int16_t> render(const Theme& t);

} // namespace rr::music
