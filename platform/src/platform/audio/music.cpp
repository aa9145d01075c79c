#include "platform/audio/music.h"

#include <algorithm>
#include <charconv>
#include <cmath>

#include "platform/audio/dsp.h"

namespace rr::music {
namespace {

using dsp::Buffer;
using dsp::kRate;
using dsp::kTau;
using dsp::Noise;

double hz(double midiNote) {
    return 440.0 * std::pow(2.0, (midiNote - 69) / 12.0);
}

// The correction that takes the step out of a naive sawtooth at its wrap (polyBLEP): cheap, and
// clean enough that the high notes do not alias into a whine.
double blep(double phase, double step) {
    if (phase < step) {
        double t = phase / step;
        return t + t - t * t - 1;
    }
    if (phase > 1 - step) {
        double t = (phase - 1) / step;
        return t * t + t + t + 1;
    }
    return 0;
}

double saw(double phase, double step) {
    return 2 * phase - 1 - blep(phase, step);
}

double square(double phase, double step) {
    double half = phase + 0.5 - std::floor(phase + 0.5);
    return 0.5 * (saw(phase, step) - saw(half, step));
}

// Everything is written into a loop: what rings on past the end sounds again at the start, so the
// loop has no seam.
class Loop {
  public:
    explicit Loop(const Theme& t)
        : beat_(kRate * 60.0 / t.tempo), buffer_(static_cast<size_t>(std::lround(beat_ * 4 * t.bars))) {}
    size_t size() const { return buffer_.size(); }
    double beatSamples() const { return beat_; }
    size_t at(double beat) const { return static_cast<size_t>(std::lround(beat * beat_)) % buffer_.size(); }
    void add(size_t i, double v) { buffer_[i % buffer_.size()] += v; }
    Buffer& samples() { return buffer_; }

  private:
    double beat_;
    Buffer buffer_;
};

// A plucked or held note of a sawtooth or square voice through a low-pass whose opening follows
// the note's envelope.
struct Note {
    double start = 0, beats = 1; // in beats
    double midi = 45;
    double level = 0.3;
    double attack = 0.005, decayTau = 0.2, sustain = 0.6, release = 0.08; // seconds, and a share
    double cutoffHz = 2000, cutoffDepth = 1.0; // how far the filter opens at the strike
    bool squareWave = false;
    double detune = 0; // cents of a second voice beside the first; 0 for one voice
};

void play(Loop& loop, const Note& n) {
    const double f = hz(n.midi);
    const double held = n.beats * loop.beatSamples() / kRate;
    const size_t length = static_cast<size_t>((held + n.release) * kRate);
    const size_t first = loop.at(n.start);
    double phase1 = 0, phase2 = 0.37, low1 = 0, low2 = 0;
    const double step1 = f / kRate, step2 = f * std::pow(2.0, n.detune / 1200) / kRate;
    for (size_t i = 0; i < length; ++i) {
        double t = static_cast<double>(i) / kRate;
        double env = t < n.attack ? t / n.attack
                                  : n.sustain + (1 - n.sustain) * std::exp(-(t - n.attack) / n.decayTau);
        if (t > held) env *= std::max(0.0, 1 - (t - held) / n.release);
        double cutoff = n.cutoffHz * (1 + n.cutoffDepth * std::exp(-t / n.decayTau));
        double a = 1 - std::exp(-kTau * std::min(cutoff, 16000.0) / kRate);
        double wave = n.squareWave ? square(phase1, step1) : saw(phase1, step1);
        low1 += a * (wave - low1);
        double v = low1;
        if (n.detune != 0) {
            double w2 = n.squareWave ? square(phase2, step2) : saw(phase2, step2);
            low2 += a * (w2 - low2);
            v = 0.5 * (v + low2);
        }
        loop.add(first + i, n.level * env * v);
        phase1 += step1;
        phase1 -= std::floor(phase1);
        phase2 += step2;
        phase2 -= std::floor(phase2);
    }
}

void kick(Loop& loop, double beat, double level) {
    const size_t first = loop.at(beat);
    double phase = 0;
    for (size_t i = 0; i < static_cast<size_t>(0.4 * kRate); ++i) {
        double t = static_cast<double>(i) / kRate;
        phase += kTau * (48 + 110 * std::exp(-t / 0.035)) / kRate;
        double env = std::min(1.0, t / 0.002) * std::exp(-t / 0.16);
        loop.add(first + i, level * env * std::sin(phase));
    }
}

void snare(Loop& loop, double beat, double level, Noise& noise) {
    const size_t first = loop.at(beat);
    dsp::OnePole body(1800);
    double phase = 0;
    for (size_t i = 0; i < static_cast<size_t>(0.3 * kRate); ++i) {
        double t = static_cast<double>(i) / kRate;
        double env = std::min(1.0, t / 0.001);
        double rattle = body.highPass(noise.next()) * std::exp(-t / 0.07);
        phase += kTau * 185 / kRate;
        double tone = std::sin(phase) * std::exp(-t / 0.04);
        loop.add(first + i, level * env * (0.8 * rattle + 0.6 * tone));
    }
}

void hat(Loop& loop, double beat, double level, double tau, Noise& noise) {
    const size_t first = loop.at(beat);
    dsp::OnePole cut1(6500), cut2(6500);
    for (size_t i = 0; i < static_cast<size_t>(8 * tau * kRate); ++i) {
        double t = static_cast<double>(i) / kRate;
        double v = cut2.highPass(cut1.highPass(noise.next()));
        loop.add(first + i, level * std::min(1.0, t / 0.0005) * std::exp(-t / tau) * v);
    }
}

constexpr int kMinorScale[7] = {0, 2, 3, 5, 7, 8, 10};
constexpr int kMajorScale[7] = {0, 2, 4, 5, 7, 9, 11};

// Chord progressions as scale degrees, one chord a bar; the seed picks one.
constexpr int kMinorProgressions[][4] = {{0, 5, 2, 6}, {0, 3, 5, 4}, {0, 6, 5, 6}, {0, 5, 3, 4}};
constexpr int kMajorProgressions[][4] = {{0, 4, 5, 3}, {0, 5, 3, 4}, {0, 3, 4, 3}, {5, 3, 0, 4}};

// The note of a scale degree (any integer: degrees past the scale climb octaves) above the key.
int degreeNote(const Theme& t, int degree) {
    const int* scale = t.minor ? kMinorScale : kMajorScale;
    int octave = degree >= 0 ? degree / 7 : -((6 - degree) / 7);
    int index = degree - octave * 7;
    return t.key + 12 * octave + scale[index];
}

// A feedback echo on a loop, run twice round so the echoes of the end land on the start.
void echo(Buffer& b, size_t delay, double feedback) {
    if (delay == 0 || delay >= b.size()) return;
    Buffer wet(b.size());
    for (int pass = 0; pass < 2; ++pass)
        for (size_t i = 0; i < b.size(); ++i)
            wet[i] = b[(i + b.size() - delay) % b.size()] * 0.5 +
                     feedback * wet[(i + b.size() - delay) % b.size()];
    for (size_t i = 0; i < b.size(); ++i)
        b[i] += wet[i];
}

bool readInt(std::string_view& s, int& out) {
    size_t slash = s.find('/');
    std::string_view part = s.substr(0, slash);
    auto [end, ec] = std::from_chars(part.data(), part.data() + part.size(), out);
    if (ec != std::errc() || end != part.data() + part.size() || part.empty()) return false;
    s = slash == std::string_view::npos ? std::string_view() : s.substr(slash + 1);
    return true;
}

} // namespace

std::string problem(const Theme& t) {
    auto outside = [](const char* what, int v, int lo, int hi) {
        return std::string(what) + " must be " + std::to_string(lo) + " to " + std::to_string(hi) + ", not " +
               std::to_string(v);
    };
    if (t.tempo < 60 || t.tempo > 200) return outside("tempo", t.tempo, 60, 200);
    if (t.key < 28 || t.key > 64) return outside("key", t.key, 28, 64);
    if (t.drive < 0 || t.drive > 100) return outside("drive", t.drive, 0, 100);
    if (t.bars < 1 || t.bars > 32) return outside("bars", t.bars, 1, 32);
    if (t.seed < 0 || t.seed > 9999) return outside("seed", t.seed, 0, 9999);
    return {};
}

std::string clipName(const Theme& t) {
    return "music/" + std::to_string(t.tempo) + "/" + std::to_string(t.key) + "/" +
           (t.minor ? "minor" : "major") + "/" + std::to_string(t.drive) + "/" + std::to_string(t.bars) +
           "/" + std::to_string(t.seed);
}

std::optional<Theme> parse(std::string_view name) {
    constexpr std::string_view kPrefix = "music/";
    if (name.substr(0, kPrefix.size()) != kPrefix) return std::nullopt;
    std::string_view s = name.substr(kPrefix.size());
    Theme t;
    if (!readInt(s, t.tempo) || !readInt(s, t.key)) return std::nullopt;
    size_t slash = s.find('/');
    std::string_view mode = s.substr(0, slash);
    if (mode != "minor" && mode != "major") return std::nullopt;
    t.minor = mode == "minor";
    if (slash == std::string_view::npos) return std::nullopt;
    s = s.substr(slash + 1);
    if (!readInt(s, t.drive) || !readInt(s, t.bars) || !readInt(s, t.seed) || !s.empty()) return std::nullopt;
    if (!problem(t).empty() || clipName(t) != name) return std::nullopt;
    return t;
}

std::vector<int16_t> render(const Theme& t) {
    Loop loop(t);
    Noise noise(static_cast<uint32_t>(7919 * t.seed + 17));
    Noise choice(static_cast<uint32_t>(104729 * t.seed + 3));
    const double d = t.drive / 100.0;
    const int variants = 4;
    const int* progression =
        t.minor ? kMinorProgressions[t.seed % variants] : kMajorProgressions[t.seed % variants];
    // The arp's figure over the chord's three notes and their octave, one step a sixteenth.
    int figure[8];
    for (int& f : figure)
        f = static_cast<int>((choice.next() + 1) * 2) % 4;
    Loop arpLoop = loop;

    for (int bar = 0; bar < t.bars; ++bar) {
        const int degree = progression[bar % 4];
        const double b0 = bar * 4.0;
        const int root = degreeNote(t, degree);
        // The chord an octave up for the pad, and two octaves up (with the next root) for the arp.
        const int pad[3] = {degreeNote(t, degree + 7), degreeNote(t, degree + 9), degreeNote(t, degree + 11)};
        const int chord[4] = {degreeNote(t, degree + 14), degreeNote(t, degree + 16),
                              degreeNote(t, degree + 18), degreeNote(t, degree + 21)};
        // The pad: the chord held for the bar, two detuned saws a voice, softer as the drive grows.
        for (int k = 0; k < 3; ++k)
            play(loop, {.start = b0,
                        .beats = 4,
                        .midi = static_cast<double>(pad[k]),
                        .level = 0.11 * (1 - 0.45 * d),
                        .attack = 0.25,
                        .decayTau = 1.0,
                        .sustain = 0.8,
                        .release = 0.4,
                        .cutoffHz = 900 + 900 * d,
                        .cutoffDepth = 0.3,
                        .detune = 9});
        // The bass: a long note a half bar when calm, running eighths with an octave hop when driving.
        if (d < 0.5) {
            for (int h = 0; h < 2; ++h)
                play(loop, {.start = b0 + 2 * h,
                            .beats = 1.9,
                            .midi = static_cast<double>(root),
                            .level = 0.3,
                            .attack = 0.01,
                            .decayTau = 0.5,
                            .sustain = 0.5,
                            .release = 0.1,
                            .cutoffHz = 350,
                            .cutoffDepth = 1.5});
        } else {
            for (int e = 0; e < 8; ++e)
                play(loop, {.start = b0 + 0.5 * e,
                            .beats = 0.42,
                            .midi = static_cast<double>(root) + (e % 4 == 3 ? 12 : 0),
                            .level = 0.3,
                            .attack = 0.003,
                            .decayTau = 0.09,
                            .sustain = 0.35,
                            .release = 0.03,
                            .cutoffHz = 300 + 300 * d,
                            .cutoffDepth = 3,
                            .squareWave = e % 2 == 1});
        }
        // The arp: chord notes up high, in eighths or, when it drives, sixteenths.
        const double stepBeats = d >= 0.5 ? 0.25 : 0.5;
        for (int s = 0; s < static_cast<int>(4 / stepBeats); ++s) {
            // The second half of the loop lifts the figure an octave on its last bar, a turn back.
            int lift = (bar == t.bars - 1 && t.bars > 1 && s >= 8) ? 12 : 0;
            play(arpLoop, {.start = b0 + s * stepBeats,
                           .beats = stepBeats * 0.6,
                           .midi = static_cast<double>(chord[figure[s % 8]] + lift),
                           .level = 0.07 + 0.03 * d,
                           .attack = 0.002,
                           .decayTau = 0.08,
                           .sustain = 0.2,
                           .release = 0.05,
                           .cutoffHz = 1500,
                           .cutoffDepth = 2,
                           .squareWave = true});
        }
        // The drums, by how hard the theme drives.
        for (int beat = 0; beat < 4; ++beat) {
            if (d >= 0.6 || (d >= 0.3 && beat % 2 == 0)) kick(loop, b0 + beat, 0.55);
            if (d >= 0.5 && beat % 2 == 1) snare(loop, b0 + beat, 0.32, noise);
        }
        if (d >= 0.2) {
            const double hatStep = d >= 0.8 ? 0.25 : 0.5;
            for (int h = 0; h < static_cast<int>(4 / hatStep); ++h) {
                bool offbeat = std::fmod(h * hatStep, 1.0) == 0.5;
                hat(loop, b0 + h * hatStep, (offbeat ? 0.16 : 0.08) * (0.5 + d), offbeat ? 0.03 : 0.015,
                    noise);
            }
        }
    }
    // A dotted-eighth echo gives the arp its room; it wraps round the loop like everything else.
    echo(arpLoop.samples(), static_cast<size_t>(std::lround(0.75 * loop.beatSamples())), 0.35);
    Buffer& out = loop.samples();
    for (size_t i = 0; i < out.size(); ++i)
        out[i] = std::tanh(1.3 * (out[i] + arpLoop.samples()[i]));
    return dsp::toPcm(out, 0.8);
}

} // namespace rr::music
