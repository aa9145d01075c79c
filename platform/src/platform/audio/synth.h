#pragma once
// The game's sound cues come from this synthesiser rather than from recordings: each cue is
// rendered from its name alone, sample for sample the same on every run, so the game ships no
// sound files and a run's audio is as reproducible as the rest of it.
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace rr::synth {

// Every cue is mono, 16-bit, at this rate.
constexpr int kSampleRate = 44100;

// The names of every cue the synthesiser renders, in a fixed order.
const std::vector<std::string>& cueNames();

// Whether the synthesiser renders that name: a cue of the list, or a piece of music (music.h).
bool knows(std::string_view name);

// Whether the cue is made to be played as a loop: its last sample leads smoothly into its first.
bool isLoop(std::string_view name);

// The cue's samples (or the music's); nothing for a name the synthesiser does not know.
std::optional<std::vector<int16_t>> render(std::string_view name);

} // namespace rr::synth
