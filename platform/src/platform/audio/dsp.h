#pragma once
// The building blocks the synthesiser and the music share: a noise source that is the same on
// every machine, and the few filters the sounds are shaped with.
#include <algorithm>
#include <cmath>
#include <cstdint>
#include <numbers>
#include <vector>

#include "platform/audio/synth.h"

namespace rr::dsp {

constexpr double kTau = 2 * std::numbers::pi;
constexpr double kRate = synth::kSampleRate;

using Buffer = std::vector<double>;

// Our own generator: the standard distributions are free to differ between libraries, and every
// cue must come out the same everywhere.
class Noise {
  public:
    explicit Noise(uint32_t seed) : state_(seed ? seed : 1) {}
    // Uniform in [-1, 1).
    double next() {
        state_ ^= state_ << 13;
        state_ ^= state_ >> 17;
        state_ ^= state_ << 5;
        return static_cast<double>(state_) / 2147483648.0 - 1.0;
    }

  private:
    uint32_t state_;
};

// One-pole low-pass; the high-pass is what the low-pass takes away.
class OnePole {
  public:
    explicit OnePole(double cutoffHz) : a_(1 - std::exp(-kTau * cutoffHz / kRate)) {}
    double lowPass(double x) { return y_ += a_ * (x - y_); }
    double highPass(double x) { return x - lowPass(x); }

  private:
    double a_;
    double y_ = 0;
};

// A two-pole band-pass (constant peak gain) for the resonances that give scrapes and voices colour.
class BandPass {
  public:
    BandPass(double centreHz, double q) {
        double w = kTau * centreHz / kRate;
        double alpha = std::sin(w) / (2 * q);
        double a0 = 1 + alpha;
        b0_ = alpha / a0;
        b2_ = -alpha / a0;
        a1_ = -2 * std::cos(w) / a0;
        a2_ = (1 - alpha) / a0;
    }
    double operator()(double x) {
        double y = b0_ * x + b2_ * x2_ - a1_ * y1_ - a2_ * y2_;
        x2_ = x1_;
        x1_ = x;
        y2_ = y1_;
        y1_ = y;
        return y;
    }

  private:
    double b0_, b2_, a1_, a2_;
    double x1_ = 0, x2_ = 0, y1_ = 0, y2_ = 0;
};

// Scales the loudest sample to `peak` of full scale and rounds to 16 bits.
inline std::vector<int16_t> toPcm(const Buffer& b, double peak) {
    double top = 0;
    for (double v : b)
        top = std::max(top, std::abs(v));
    double gain = top > 0 ? peak * 32767 / top : 0;
    std::vector<int16_t> out(b.size());
    for (size_t i = 0; i < b.size(); ++i)
        out[i] = static_cast<int16_t>(std::clamp(std::lround(b[i] * gain), -32767L, 32767L));
    return out;
}

} // namespace rr::dsp
