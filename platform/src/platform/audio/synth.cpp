#include "platform/audio/synth.h"

#include <algorithm>
#include <cmath>
#include <functional>
#include <numbers>

#include "platform/audio/dsp.h"
#include "platform/audio/music.h"

namespace rr::synth {
namespace {

using dsp::BandPass;
using dsp::Buffer;
using dsp::kRate;
using dsp::kTau;
using dsp::Noise;
using dsp::OnePole;

size_t samplesFor(double seconds) {
    return static_cast<size_t>(std::lround(seconds * kRate));
}

double decay(double t, double tau) {
    return std::exp(-t / tau);
}

// A rise over `attack` seconds into an exponential decay, so no cue starts with a step.
double strike(double t, double attack, double tau) {
    return t < attack ? t / attack : decay(t - attack, tau);
}

// Ends a one-shot cue at zero instead of cutting it off mid-wave.
void fadeOut(Buffer& b, double seconds) {
    size_t n = std::min(b.size(), samplesFor(seconds));
    for (size_t i = 0; i < n; ++i)
        b[b.size() - 1 - i] *= static_cast<double>(i) / static_cast<double>(n);
}

// A band-limited sawtooth-like tone that follows a changing frequency: harmonics up to `topHz`.
class Voice {
  public:
    explicit Voice(double topHz) : topHz_(topHz) {}
    double operator()(double f0) {
        phase_ += kTau * f0 / kRate;
        if (phase_ > kTau) phase_ -= kTau;
        double s = 0;
        int harmonics = std::max(1, static_cast<int>(topHz_ / f0));
        for (int k = 1; k <= harmonics; ++k)
            s += std::sin(k * phase_) / k;
        return s;
    }

  private:
    double topHz_;
    double phase_ = 0;
};

Buffer click() {
    Buffer b(samplesFor(0.045));
    Noise noise(11);
    for (size_t i = 0; i < b.size(); ++i) {
        double t = i / kRate;
        b[i] = 0.75 * std::sin(kTau * 2400 * t) * strike(t, 0.0005, 0.006) +
               0.25 * noise.next() * strike(t, 0.0003, 0.0015);
    }
    fadeOut(b, 0.005);
    return b;
}

Buffer bullet() {
    Buffer b(samplesFor(0.4));
    Noise noise(23);
    OnePole tone(5200);
    double thumpPhase = 0;
    for (size_t i = 0; i < b.size(); ++i) {
        double t = i / kRate;
        double blast = tone.lowPass(noise.next()) * strike(t, 0.0015, 0.028);
        // The thump's pitch falls fast, as a muzzle report does.
        thumpPhase += kTau * (48 + 120 * decay(t, 0.025)) / kRate;
        double thump = std::sin(thumpPhase) * strike(t, 0.002, 0.07);
        b[i] = 1.6 * blast + 0.9 * thump;
    }
    fadeOut(b, 0.03);
    return b;
}

Buffer crash() {
    Buffer b(samplesFor(1.25));
    Noise noise(37), rattle(41);
    OnePole body(2600), air(7000);
    // Inharmonic partials, each with a slightly detuned twin so the ring beats like bent metal.
    struct Partial {
        double hz, amp, tau;
    };
    const Partial partials[] = {{431, 0.30, 0.55},  {1013, 0.26, 0.45}, {1587, 0.22, 0.38},
                                {2243, 0.18, 0.30}, {3119, 0.13, 0.24}, {4057, 0.09, 0.2}};
    double thudPhase = 0;
    double rattleEnv = 0;
    for (size_t i = 0; i < b.size(); ++i) {
        double t = i / kRate;
        double n = noise.next();
        double crunch = (body.lowPass(n) + 0.35 * air.highPass(n) * decay(t, 0.12)) * strike(t, 0.003, 0.33);
        double ring = 0;
        for (const auto& p : partials)
            ring += p.amp * (std::sin(kTau * p.hz * t) + std::sin(kTau * p.hz * 1.004 * t + 1.3)) *
                    strike(t, 0.004, p.tau);
        thudPhase += kTau * (42 + 40 * decay(t, 0.05)) / kRate;
        double thud = std::sin(thudPhase) * strike(t, 0.003, 0.12);
        // Debris: sparse little impacts after the hit.
        if (t > 0.15 && t < 0.95 && rattle.next() > 0.9993) rattleEnv = 0.6 * (1 - t);
        rattleEnv *= 0.9985;
        b[i] = 1.2 * crunch + ring + 0.9 * thud + rattleEnv * rattle.next();
    }
    fadeOut(b, 0.08);
    return b;
}

Buffer carHit() {
    Buffer b(samplesFor(0.3));
    Noise noise(53), grit(59);
    BandPass scrapeBand(1800, 1.4);
    OnePole gritSmooth(60);
    double thudPhase = 0;
    for (size_t i = 0; i < b.size(); ++i) {
        double t = i / kRate;
        // Metal dragging on metal: band-limited noise whose loudness stutters.
        double stutter =
            0.55 + 0.45 * std::abs(std::sin(kTau * 37 * t)) + 2.5 * gritSmooth.lowPass(grit.next());
        double scrape = scrapeBand(noise.next()) * stutter * strike(t, 0.004, 0.1);
        thudPhase += kTau * (60 + 35 * decay(t, 0.03)) / kRate;
        double thud = std::sin(thudPhase) * strike(t, 0.002, 0.05);
        b[i] = 3.5 * scrape + 0.9 * thud;
    }
    fadeOut(b, 0.03);
    return b;
}

// A throat: a gliding voice with vibrato, rough amplitude, formant colour and breath.
struct Throat {
    double seconds;
    std::function<double(double)> pitch; // Hz over time
    double vibratoHz, vibratoDepth;
    double formant1, formant2;
    double breath;
    double attack, release;
    uint32_t seed;
};

Buffer growl(const Throat& th) {
    Buffer b(samplesFor(th.seconds));
    Noise noise(th.seed), rough(th.seed + 1);
    OnePole roughSmooth(35), breathTone(1500), body(900);
    BandPass f1(th.formant1, 2.5), f2(th.formant2, 3.5);
    Voice voice(4500);
    for (size_t i = 0; i < b.size(); ++i) {
        double t = i / kRate;
        double f0 = th.pitch(t) * (1 + th.vibratoDepth * std::sin(kTau * th.vibratoHz * t));
        double roughness = 1 + 3.0 * roughSmooth.lowPass(rough.next());
        double src = voice(f0) * roughness;
        double coloured = 0.5 * body.lowPass(src) + 1.6 * f1(src) + 1.1 * f2(src);
        double env = std::min({1.0, t / th.attack, (th.seconds - t) / th.release});
        env = env * env * (3 - 2 * env); // smooth ends
        b[i] = env * (coloured + th.breath * breathTone.lowPass(noise.next()) * roughness);
    }
    return b;
}

Buffer zombieRoar() {
    return growl({0.9, [](double t) { return 98 - 22 * t; }, 5.5, 0.07, 520, 1250, 0.9, 0.12, 0.3, 71});
}

Buffer zombieSnarl() {
    return growl({0.55, [](double t) { return 185 + 70 * std::sin(std::numbers::pi * t / 0.55); }, 8.5, 0.09,
                  900, 2100, 1.6, 0.04, 0.2, 83});
}

Buffer zombieHit() {
    Buffer b(samplesFor(0.25));
    Noise noise(97);
    OnePole flesh(1900), splat(1100);
    double squelchPhase = 0;
    for (size_t i = 0; i < b.size(); ++i) {
        double t = i / kRate;
        double n = noise.next();
        double smack = flesh.lowPass(n) * strike(t, 0.001, 0.022);
        // A second, duller burst a moment later: the wet part of the impact.
        double late = t < 0.055 ? 0 : splat.lowPass(n) * strike(t - 0.055, 0.003, 0.025);
        squelchPhase += kTau * (110 + 230 * decay(t, 0.04)) / kRate;
        double squelch = std::sin(squelchPhase) * strike(t, 0.004, 0.06);
        b[i] = 1.4 * smack + 1.6 * late + 0.6 * squelch;
    }
    fadeOut(b, 0.03);
    return b;
}

// A bite into the bodywork: teeth clacking shut twice on metal, a dull knock and a tearing crunch.
Buffer bite() {
    Buffer b(samplesFor(0.26));
    Noise noise(109), grit(113);
    BandPass clack(3200, 2.0), tear(1400, 1.2);
    OnePole knockTone(700);
    double knockPhase = 0;
    for (size_t i = 0; i < b.size(); ++i) {
        double t = i / kRate;
        double n = noise.next();
        // Two snaps 70 ms apart, the second one harder.
        double snaps = strike(t, 0.0007, 0.012) + (t < 0.07 ? 0 : 1.3 * strike(t - 0.07, 0.0007, 0.014));
        double teeth = clack(n) * snaps;
        double crunch = t < 0.075 ? 0 : tear(grit.next()) * strike(t - 0.075, 0.006, 0.06);
        knockPhase += kTau * (90 + 160 * decay(t, 0.03)) / kRate;
        double knock = knockTone.lowPass(std::sin(knockPhase)) * strike(t, 0.002, 0.05);
        b[i] = 2.6 * teeth + 2.2 * crunch + 1.5 * knock;
    }
    fadeOut(b, 0.03);
    return b;
}

// A purchase: a bright rising chime of three notes over a soft shimmer, the sound of something won.
Buffer purchase() {
    Buffer b(samplesFor(0.7));
    Noise noise(127);
    OnePole shimmer(9000);
    const double notes[] = {784, 988, 1319}; // G5, B5, E6
    for (size_t i = 0; i < b.size(); ++i) {
        double t = i / kRate;
        double ring = 0;
        for (int k = 0; k < 3; ++k) {
            double start = 0.07 * k;
            if (t < start) continue;
            double u = t - start;
            double env = strike(u, 0.003, 0.22);
            ring += env * (std::sin(kTau * notes[k] * u) + 0.35 * std::sin(kTau * 2 * notes[k] * u) +
                           0.12 * std::sin(kTau * 3.01 * notes[k] * u));
        }
        double sparkle = shimmer.highPass(noise.next()) * strike(t, 0.01, 0.12) * 0.25;
        b[i] = ring + sparkle;
    }
    fadeOut(b, 0.06);
    return b;
}

// Loops last exactly one second and every frequency in them is a whole number of hertz, so the
// end meets the start as if the sound had gone on.
constexpr double kLoopSeconds = 1.0;

Buffer engine() {
    Buffer b(samplesFor(kLoopSeconds));
    constexpr int f0 = 70;
    Noise phases(101);
    double harmonicPhase[25];
    for (double& p : harmonicPhase)
        p = kTau * phases.next();
    struct Rumble {
        int hz;
        double phase;
    };
    std::vector<Rumble> rumble;
    for (int hz = 17; hz <= 44; hz += 3)
        rumble.push_back({hz, kTau * phases.next()});
    for (size_t i = 0; i < b.size(); ++i) {
        double t = i / kRate;
        double note = 0;
        for (int k = 1; k <= 24; ++k)
            note += (k % 2 ? 1.0 : 0.7) / k * std::sin(kTau * f0 * k * t + harmonicPhase[k]);
        // Every other cycle fires harder, the lope of a big engine.
        double firing = 1 + 0.25 * std::sin(kTau * (f0 / 2) * t);
        double low = 0;
        for (const auto& r : rumble)
            low += std::sin(kTau * r.hz * t + r.phase);
        b[i] = note * firing + 0.09 * low;
    }
    return b;
}

// Filters a periodic signal as if it had always been running, so the result is periodic too.
template <class F> Buffer circular(const Buffer& in, F filter) {
    Buffer out(in.size());
    for (size_t pass = 0; pass < 2; ++pass)
        for (size_t i = 0; i < in.size(); ++i)
            out[i] = filter(in[i]);
    return out;
}

Buffer boost() {
    size_t n = samplesFor(kLoopSeconds);
    Buffer white(n);
    Noise noise(131);
    for (double& w : white)
        w = noise.next();
    OnePole hissCut(3500), roarCut(320), roarCut2(320);
    Buffer hiss = circular(white, [&](double x) { return hissCut.highPass(x); });
    Buffer roar = circular(white, [&](double x) { return roarCut2.lowPass(roarCut.lowPass(x)); });
    Buffer b(n);
    for (size_t i = 0; i < n; ++i) {
        double t = i / kRate;
        double flutter = 1 + 0.15 * std::sin(kTau * 13 * t);
        b[i] = flutter * (0.55 * hiss[i] + 4.0 * roar[i]) + 0.12 * std::sin(kTau * 55 * t);
    }
    return b;
}

// Tyres sliding on asphalt: a shrill, wavering squeal over a band of hiss. Every frequency is a whole
// number of hertz, so it loops as the engine does.
Buffer skid() {
    size_t n = samplesFor(kLoopSeconds);
    Buffer white(n);
    Noise noise(137);
    for (double& w : white)
        w = noise.next();
    BandPass hissBand(2600, 1.5);
    Buffer hiss = circular(white, [&](double x) { return hissBand(x); });
    Buffer b(n);
    for (size_t i = 0; i < n; ++i) {
        double t = i / kRate;
        double wobble = 0.9 * std::sin(kTau * 7 * t);
        double squeal = std::sin(kTau * 1040 * t + wobble) + 0.45 * std::sin(kTau * 2080 * t + 2 * wobble) +
                        0.2 * std::sin(kTau * 3120 * t + 3 * wobble);
        double chatter = 0.8 + 0.2 * std::sin(kTau * 23 * t);
        b[i] = chatter * (0.55 * squeal + 1.8 * hiss[i]);
    }
    return b;
}

struct Cue {
    std::string name;
    bool loop;
    double peak; // of full scale
    Buffer (*make)();
};

const std::vector<Cue>& cues() {
    static const std::vector<Cue> all = {
        {"Click", false, 0.5, click},
        {"Bullet1", false, 0.9, bullet},
        {"crash", false, 0.9, crash},
        {"CarHit", false, 0.85, carHit},
        {"ZomieRoar", false, 0.85, zombieRoar},
        {"ZomieHit", false, 0.85, zombieHit},
        {"ZomieRoar2", false, 0.8, zombieSnarl},
        {"Bite", false, 0.8, bite},
        {"Purchase", false, 0.6, purchase},
        {"engine", true, 0.6, engine},
        {"boost", true, 0.6, boost},
        {"skid", true, 0.5, skid},
    };
    return all;
}

const Cue* findCue(std::string_view name) {
    for (const auto& c : cues())
        if (c.name == name) return &c;
    return nullptr;
}

} // namespace

const std::vector<std::string>& cueNames() {
    static const std::vector<std::string> names = [] {
        std::vector<std::string> n;
        for (const auto& c : cues())
            n.push_back(c.name);
        return n;
    }();
    return names;
}

bool knows(std::string_view name) {
    return findCue(name) || music::parse(name);
}

bool isLoop(std::string_view name) {
    if (music::parse(name)) return true;
    const Cue* c = findCue(name);
    return c && c->loop;
}

std::optional<std::vector<int16_t>> render(std::string_view name) {
    if (auto theme = music::parse(name)) return music::render(*theme);
    const Cue* c = findCue(name);
    if (!c) return std::nullopt;
    return dsp::toPcm(c->make(), c->peak);
}

} // namespace rr::synth
