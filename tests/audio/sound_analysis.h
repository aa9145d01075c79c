#pragma once
// Measuring sound in tests: reading what OpenAL wrote, loudness over time, where the energy lies in
// the spectrum and the pitch of a tone.
#include <algorithm>
#include <cmath>
#include <complex>
#include <cstdint>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <numbers>
#include <optional>
#include <vector>

namespace sound {

struct Pcm {
    int rate = 0;
    int channels = 0;
    std::vector<float> mono; // the channels averaged, full scale at 1
    // Samples of any channel at full scale or past it: where the output clipped.
    size_t clipped = 0;
    double seconds() const { return rate ? static_cast<double>(mono.size()) / rate : 0.0; }
};

inline std::vector<float> toFloat(const std::vector<int16_t>& s) {
    std::vector<float> out(s.size());
    for (size_t i = 0; i < s.size(); ++i)
        out[i] = s[i] / 32768.0f;
    return out;
}

// Reads a WAV file of integer or float samples (plain or extensible format). The sizes in the
// header may be stale if the writer did not finish, so the data runs to the end of the file.
inline std::optional<Pcm> readWav(const std::filesystem::path& file) {
    std::ifstream in(file, std::ios::binary);
    std::vector<uint8_t> b((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    auto u16 = [&](size_t at) { return static_cast<uint32_t>(b[at] | b[at + 1] << 8); };
    auto u32 = [&](size_t at) { return u16(at) | u16(at + 2) << 16; };
    if (b.size() < 12 || std::memcmp(b.data(), "RIFF", 4) || std::memcmp(b.data() + 8, "WAVE", 4))
        return std::nullopt;
    Pcm pcm;
    int bits = 0;
    bool isFloat = false;
    for (size_t at = 12; at + 8 <= b.size();) {
        uint32_t size = u32(at + 4);
        size_t body = at + 8;
        if (!std::memcmp(b.data() + at, "fmt ", 4) && body + 16 <= b.size()) {
            uint32_t tag = u16(body);
            pcm.channels = static_cast<int>(u16(body + 2));
            pcm.rate = static_cast<int>(u32(body + 4));
            bits = static_cast<int>(u16(body + 14));
            if (tag == 0xfffe && body + 26 <= b.size()) tag = u16(body + 24);
            isFloat = tag == 3;
            if (tag != 1 && tag != 3) return std::nullopt;
        } else if (!std::memcmp(b.data() + at, "data", 4)) {
            if (!pcm.channels || !bits) return std::nullopt;
            size_t frameBytes = static_cast<size_t>(pcm.channels) * (bits / 8);
            size_t frames = (b.size() - body) / frameBytes;
            pcm.mono.resize(frames);
            for (size_t f = 0; f < frames; ++f) {
                double sum = 0;
                for (int c = 0; c < pcm.channels; ++c) {
                    const uint8_t* p = b.data() + body + f * frameBytes + c * (bits / 8);
                    double v = 0;
                    if (isFloat && bits == 32) {
                        float x;
                        std::memcpy(&x, p, 4);
                        v = x;
                    } else if (bits == 16) {
                        v = static_cast<int16_t>(p[0] | p[1] << 8) / 32768.0;
                    } else if (bits == 32) {
                        v = static_cast<int32_t>(p[0] | p[1] << 8 | p[2] << 16 |
                                                 static_cast<uint32_t>(p[3]) << 24) /
                            2147483648.0;
                    } else if (bits == 8) {
                        v = (p[0] - 128) / 128.0;
                    }
                    // An integer output's largest step short of full scale is as far as it goes.
                    if (std::fabs(v) >= 1.0 - 1.0 / 32768.0) ++pcm.clipped;
                    sum += v;
                }
                pcm.mono[f] = static_cast<float>(sum / pcm.channels);
            }
            return pcm;
        }
        at = body + size + (size & 1);
    }
    return std::nullopt;
}

inline double rms(const std::vector<float>& s, size_t from, size_t to) {
    to = std::min(to, s.size());
    if (from >= to) return 0;
    double sum = 0;
    for (size_t i = from; i < to; ++i)
        sum += static_cast<double>(s[i]) * s[i];
    return std::sqrt(sum / static_cast<double>(to - from));
}

inline double rms(const std::vector<float>& s, int rate, double t0, double t1) {
    return rms(s, static_cast<size_t>(t0 * rate), static_cast<size_t>(t1 * rate));
}

// Loudness over `segments` equal stretches, scaled so the loudest is 1.
inline std::vector<double> envelope(const std::vector<float>& s, int segments) {
    std::vector<double> e(segments);
    for (int k = 0; k < segments; ++k)
        e[k] = rms(s, s.size() * k / segments, s.size() * (k + 1) / segments);
    double top = *std::max_element(e.begin(), e.end());
    for (double& v : e)
        v = top > 0 ? v / top : 0;
    return e;
}

inline void fft(std::vector<std::complex<double>>& a) {
    const size_t n = a.size();
    for (size_t i = 1, j = 0; i < n; ++i) {
        size_t bit = n >> 1;
        for (; j & bit; bit >>= 1)
            j ^= bit;
        j ^= bit;
        if (i < j) std::swap(a[i], a[j]);
    }
    for (size_t len = 2; len <= n; len <<= 1) {
        double angle = -2 * std::numbers::pi / static_cast<double>(len);
        std::complex<double> step(std::cos(angle), std::sin(angle));
        for (size_t i = 0; i < n; i += len) {
            std::complex<double> w(1);
            for (size_t k = 0; k < len / 2; ++k) {
                auto u = a[i + k], v = a[i + k + len / 2] * w;
                a[i + k] = u + v;
                a[i + k + len / 2] = u - v;
                w *= step;
            }
        }
    }
}

// Power at each frequency bin of the whole signal (zero-padded), with the bin width in Hz.
struct Spectrum {
    std::vector<double> power;
    double binHz = 0;
    // The share of the energy between two frequencies.
    double share(double loHz, double hiHz) const {
        double in = 0, all = 0;
        for (size_t k = 1; k < power.size(); ++k) {
            all += power[k];
            double f = k * binHz;
            if (f >= loHz && f < hiHz) in += power[k];
        }
        return all > 0 ? in / all : 0;
    }
    double centroidHz() const {
        double num = 0, den = 0;
        for (size_t k = 1; k < power.size(); ++k) {
            num += k * binHz * power[k];
            den += power[k];
        }
        return den > 0 ? num / den : 0;
    }
};

inline Spectrum spectrum(const std::vector<float>& s, int rate) {
    size_t n = 1;
    while (n < s.size())
        n <<= 1;
    std::vector<std::complex<double>> a(n);
    for (size_t i = 0; i < s.size(); ++i)
        a[i] = s[i];
    fft(a);
    Spectrum sp;
    sp.binHz = static_cast<double>(rate) / static_cast<double>(n);
    sp.power.resize(n / 2);
    for (size_t k = 0; k < n / 2; ++k)
        sp.power[k] = std::norm(a[k]);
    return sp;
}

// Energy shares in octave bands from 31 Hz up: where in the spectrum a sound lives.
inline std::vector<double> octaveProfile(const Spectrum& sp) {
    std::vector<double> bands;
    for (double lo = 31.25; lo < 16000; lo *= 2)
        bands.push_back(sp.share(lo, lo * 2));
    return bands;
}

// The fundamental of a tone between `loHz` and `hiHz`: the shortest lag that correlates nearly as
// well as the best one (every multiple of the period correlates as well as the period itself).
inline double pitchHz(const std::vector<float>& s, int rate, size_t from, size_t to, double loHz,
                      double hiHz) {
    to = std::min(to, s.size());
    auto minLag = static_cast<size_t>(rate / hiHz), maxLag = static_cast<size_t>(rate / loHz);
    if (from + maxLag >= to) return 0;
    std::vector<double> r(maxLag + 1, -1);
    for (size_t lag = minLag; lag <= maxLag; ++lag) {
        double sum = 0, e1 = 0, e2 = 0;
        for (size_t i = from; i + lag < to; ++i) {
            sum += static_cast<double>(s[i]) * s[i + lag];
            e1 += static_cast<double>(s[i]) * s[i];
            e2 += static_cast<double>(s[i + lag]) * s[i + lag];
        }
        r[lag] = e1 > 0 && e2 > 0 ? sum / std::sqrt(e1 * e2) : 0;
    }
    double best = *std::max_element(r.begin(), r.end());
    if (best <= 0) return 0;
    for (size_t lag = minLag; lag <= maxLag; ++lag) {
        bool peak = (lag == minLag || r[lag] >= r[lag - 1]) && (lag == maxLag || r[lag] >= r[lag + 1]);
        if (peak && r[lag] >= 0.9 * best) return static_cast<double>(rate) / static_cast<double>(lag);
    }
    return 0;
}

} // namespace sound
