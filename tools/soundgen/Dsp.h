#pragma once
// Building blocks shared by the sound effects and the music: noise, cheap
// oscillators, filters, the mix bus and the master stage. Everything here is
// plain value types; a clip owns all of its state while it renders.
#include <algorithm>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

namespace cb::synth {

constexpr float kPi = 3.14159265358979f;
constexpr float kTwoPi = 6.28318530717959f;

inline float DbToGain(float db) { return std::pow(10.0f, db / 20.0f); }
inline float MidiHz(float midi) { return 440.0f * std::exp2((midi - 69.0f) / 12.0f); }
inline float CentsRatio(float cents) { return std::exp2(cents / 1200.0f); }

// Per-sample multiplier that falls 60 dB in t60 seconds.
inline float DecayMul(float t60, float rate) {
    return t60 <= 0.0f ? 0.0f : std::exp(-6.9077553f / (t60 * rate));
}
// One-pole smoothing coefficient for a time constant in seconds.
inline float SmoothCoef(float seconds, float rate) {
    return seconds <= 0.0f ? 1.0f : 1.0f - std::exp(-1.0f / (seconds * rate));
}

// Fractional part, for phases counted in cycles.
inline float Wrap01(float x) {
    x -= static_cast<float>(static_cast<int32_t>(x));
    return x < 0.0f ? x + 1.0f : x;
}

// sin(2*pi*cycles) from a refined parabola, within about 0.1 %: plenty for
// sound and far cheaper than std::sin in the inner loops.
inline float SinCycles(float cycles) {
    const float x = Wrap01(cycles) - 0.5f;
    const float y = 8.0f * x - 16.0f * x * std::fabs(x);
    return -(0.225f * (y * std::fabs(y) - y) + y);
}

// xorshift64* noise source, seeded per clip so renders repeat exactly.
class Rng {
public:
    explicit Rng(uint64_t seed) : state_(seed * 0x9E3779B97F4A7C15ull + 0x2545F4914F6CDD1Dull) {
        if (state_ == 0) state_ = 1;
        Next();
    }
    static uint64_t SeedOf(const std::string& text) {
        uint64_t h = 1469598103934665603ull;  // FNV-1a
        for (unsigned char c : text) h = (h ^ c) * 1099511628211ull;
        return h;
    }
    uint32_t Next() {
        state_ ^= state_ >> 12;
        state_ ^= state_ << 25;
        state_ ^= state_ >> 27;
        return static_cast<uint32_t>((state_ * 2685821657736338717ull) >> 32);
    }
    float Uniform() { return static_cast<float>(Next() >> 8) * (1.0f / 16777216.0f); }  // [0,1)
    float Bipolar() { return Uniform() * 2.0f - 1.0f; }                                  // [-1,1)
    float Range(float lo, float hi) { return lo + (hi - lo) * Uniform(); }
    int Int(int n) { return static_cast<int>(Next() % static_cast<uint32_t>(n)); }
    bool Chance(float p) { return Uniform() < p; }

private:
    uint64_t state_;
};

// Band-limiting correction for saw/pulse edges (phase t, increment dt).
inline float PolyBlep(float t, float dt) {
    if (t < dt) {
        t /= dt;
        return t + t - t * t - 1.0f;
    }
    if (t > 1.0f - dt) {
        t = (t - 1.0f) / dt;
        return t * t + t + t + 1.0f;
    }
    return 0.0f;
}

// Phase accumulator with naive-alias-free saw and pulse outputs.
struct Phasor {
    float phase = 0.0f;
    float Advance(float inc) {
        phase += inc;
        if (phase >= 1.0f) phase -= 1.0f;
        return phase;
    }
    float Saw(float inc) const { return 2.0f * phase - 1.0f - PolyBlep(phase, inc); }
    float Pulse(float inc, float duty) const {
        float p2 = phase + (1.0f - duty);
        if (p2 >= 1.0f) p2 -= 1.0f;
        // Difference of two saws: a pulse of the given duty, centred on zero.
        return (2.0f * phase - PolyBlep(phase, inc)) - (2.0f * p2 - PolyBlep(p2, inc));
    }
};

struct OnePole {
    float a = 1.0f;
    float y = 0.0f;
    void SetCutoff(float hz, float rate) { a = 1.0f - std::exp(-kTwoPi * std::min(hz, rate * 0.49f) / rate); }
    float Lp(float x) {
        y += a * (x - y);
        return y;
    }
    float Hp(float x) { return x - Lp(x); }
};

// Topology-preserving state variable filter: stable while swept.
struct Svf {
    float a1 = 0.0f, a2 = 0.0f, a3 = 0.0f, k = 1.0f;
    float ic1 = 0.0f, ic2 = 0.0f;
    float lp = 0.0f, bp = 0.0f, hp = 0.0f;
    void Set(float hz, float q, float rate) {
        const float g = std::tan(kPi * std::clamp(hz, 10.0f, rate * 0.45f) / rate);
        k = 1.0f / q;
        a1 = 1.0f / (1.0f + g * (g + k));
        a2 = g * a1;
        a3 = g * a2;
    }
    void Process(float x) {
        const float v3 = x - ic2;
        const float v1 = a1 * ic1 + a2 * v3;
        const float v2 = ic2 + a2 * ic1 + a3 * v3;
        ic1 = 2.0f * v1 - ic1;
        ic2 = 2.0f * v2 - ic2;
        lp = v2;
        bp = v1;
        hp = x - k * v1 - v2;
    }
};

// A mono mix buffer. Looping buses wrap: whatever is written past the end
// lands at the start, so ringing notes and echoes cross the loop point the
// way they would when the track repeats.
class Bus {
public:
    Bus(int rate, double seconds, bool loop)
        : rate_(rate), loop_(loop), data_(static_cast<size_t>(std::max(1.0, seconds * rate + 0.5)), 0.0f) {}

    int Rate() const { return rate_; }
    bool Loops() const { return loop_; }
    int64_t Size() const { return static_cast<int64_t>(data_.size()); }
    float* Data() { return data_.data(); }
    const float* Data() const { return data_.data(); }
    std::vector<float>& Samples() { return data_; }
    int64_t Index(double seconds) const { return static_cast<int64_t>(std::floor(seconds * rate_ + 0.5)); }

    // Sequential writer from a start sample; cheap enough for inner loops.
    class Cursor {
    public:
        Cursor(Bus& bus, int64_t start) : d_(bus.data_.data()), n_(bus.Size()), loop_(bus.loop_) {
            if (loop_) {
                start %= n_;
                if (start < 0) start += n_;
            }
            i_ = start;
        }
        void Add(float v) {
            if (i_ >= 0 && i_ < n_) d_[i_] += v;
            if (++i_ == n_ && loop_) i_ = 0;
        }
        // Non-looping buses stop taking samples at their end.
        bool Done() const { return !loop_ && i_ >= n_; }

    private:
        float* d_;
        int64_t n_;
        bool loop_;
        int64_t i_;
    };
    Cursor At(double seconds) { return Cursor(*this, Index(seconds)); }

    void Mix(const Bus& other, float gain) {
        const size_t n = std::min(data_.size(), other.data_.size());
        for (size_t i = 0; i < n; ++i) data_[i] += gain * other.data_[i];
    }
    void Scale(float gain) {
        for (float& v : data_) v *= gain;
    }

    // Runs fx.Process over the bus in place. On a looping bus the effect
    // first hears the end of the loop, so its state at the loop start is the
    // one it has when the track repeats: the end's echoes feed the start.
    // Every effect here forgets its input well within kWarmUpSec.
    static constexpr double kWarmUpSec = 5.0;
    template <class Fx>
    void Apply(Fx& fx) {
        if (loop_) {
            const size_t warm = std::min(data_.size(), static_cast<size_t>(kWarmUpSec * rate_));
            for (size_t i = data_.size() - warm; i < data_.size(); ++i) fx.Process(data_[i]);
        }
        for (float& v : data_) v = fx.Process(v);
    }

private:
    int rate_;
    bool loop_;
    std::vector<float> data_;
};

// Small room: parallel damped combs into two allpasses. Returns wet+dry.
class Reverb {
public:
    // damp is the high-frequency loss in the tail as at 44.1 kHz; it is
    // converted so the tail sounds the same at any rate.
    Reverb(int rate, float size, float damp, float wet)
        : damp_(std::pow(std::clamp(damp, 0.0f, 0.99f), 44100.0f / static_cast<float>(rate))), wet_(wet) {
        const float scale = static_cast<float>(rate) / 44100.0f;
        for (int i = 0; i < kCombs; ++i) combs_[i].buf.assign(std::max(8, static_cast<int>(kCombLen[i] * scale)), 0.0f);
        for (int i = 0; i < kAps; ++i) aps_[i].buf.assign(std::max(8, static_cast<int>(kApLen[i] * scale)), 0.0f);
        feedback_ = 0.70f + 0.28f * std::clamp(size, 0.0f, 1.0f);
    }
    float Process(float x) {
        const float in = x * 0.12f;
        float acc = 0.0f;
        for (Comb& c : combs_) {
            const float out = c.buf[c.i];
            c.store = out * (1.0f - damp_) + c.store * damp_;
            c.buf[c.i] = in + c.store * feedback_;
            if (++c.i == c.buf.size()) c.i = 0;
            acc += out;
        }
        for (Allpass& a : aps_) {
            const float b = a.buf[a.i];
            a.buf[a.i] = acc + b * 0.5f;
            if (++a.i == a.buf.size()) a.i = 0;
            acc = b - acc;
        }
        return x + wet_ * acc;
    }

private:
    static constexpr int kCombs = 6;
    static constexpr int kAps = 2;
    // Freeverb's tunings at 44.1 kHz, scaled to the render rate.
    static constexpr int kCombLen[kCombs] = {1116, 1188, 1277, 1356, 1422, 1491};
    static constexpr int kApLen[kAps] = {556, 341};
    struct Comb {
        std::vector<float> buf;
        size_t i = 0;
        float store = 0.0f;
    };
    struct Allpass {
        std::vector<float> buf;
        size_t i = 0;
    };
    Comb combs_[kCombs];
    Allpass aps_[kAps];
    float feedback_ = 0.8f;
    float damp_;
    float wet_;
};

// Feedback echo with a darkening repeat. Returns wet+dry.
class Echo {
public:
    Echo(int rate, float seconds, float feedback, float wet, float toneHz)
        : buf_(std::max<size_t>(1, static_cast<size_t>(seconds * rate)), 0.0f), feedback_(feedback), wet_(wet) {
        tone_.SetCutoff(toneHz, static_cast<float>(rate));
    }
    float Process(float x) {
        const float d = buf_[i_];
        buf_[i_] = x + tone_.Lp(d) * feedback_;
        if (++i_ == buf_.size()) i_ = 0;
        return x + wet_ * d;
    }

private:
    std::vector<float> buf_;
    size_t i_ = 0;
    OnePole tone_;
    float feedback_;
    float wet_;
};

struct FilterFx {
    Svf svf;
    enum class Mode { kLow, kHigh, kBand } mode = Mode::kLow;
    float Process(float x) {
        svf.Process(x);
        return mode == Mode::kLow ? svf.lp : mode == Mode::kHigh ? svf.hp : svf.bp;
    }
};

// How a finished mix becomes 16-bit samples. Effects are normalised by
// their peak; music by its loudness, with the limiter holding the peaks
// under the same ceiling.
struct MasterOpts {
    float peakDb = -3.0f;   // final peak (effects) or peak ceiling (music)
    float drive = 1.15f;    // effects: peak fed into the soft limiter (1 = none)
    float maxRmsDb = 0.0f;  // effects: loudness cap for dense sounds (0 = none)
    float rmsDb = 0.0f;     // music: loudness target (0 = normalise by peak)
    bool trimTail = true;   // effects: cut the silent tail and fade the ends
};

// Soft knee limiter: linear below the knee, approaching 1.0 above it.
inline float SoftLimit(float x) {
    constexpr float kKnee = 0.6f;
    const float a = std::fabs(x);
    if (a <= kKnee) return x;
    const float over = (a - kKnee) / (1.0f - kKnee);
    const float y = kKnee + (1.0f - kKnee) * over / (1.0f + over);
    return x < 0.0f ? -y : y;
}

// Removes DC (FM at 1:1 and lopsided envelopes leave some).
struct DcBlock {
    float x1 = 0.0f, y1 = 0.0f, r;
    explicit DcBlock(int rate) : r(1.0f - kTwoPi * 15.0f / static_cast<float>(rate)) {}
    float Process(float x) {
        y1 = x - x1 + r * y1;
        x1 = x;
        return y1;
    }
};

inline double Rms(const std::vector<float>& s) {
    double sumSq = 0.0;
    for (float v : s) sumSq += static_cast<double>(v) * v;
    return std::sqrt(sumSq / static_cast<double>(std::max<size_t>(1, s.size())));
}

inline std::vector<int16_t> Finish(Bus& bus, const MasterOpts& o) {
    DcBlock dc(bus.Rate());
    bus.Apply(dc);
    std::vector<float>& s = bus.Samples();
    float peak = 0.0f;
    for (float v : s) peak = std::max(peak, std::fabs(v));
    if (peak < 1e-9f) return std::vector<int16_t>(s.size(), 0);

    const float ceiling = DbToGain(o.peakDb);
    float gain = 1.0f;
    if (o.rmsDb < 0.0f) {
        const float pre = DbToGain(o.rmsDb) / static_cast<float>(std::max(Rms(s), 1e-9));
        for (float& v : s) v = ceiling * SoftLimit(v * pre / ceiling);
    } else {
        const float pre = o.drive / peak;
        float limited = 0.0f;
        for (float& v : s) {
            v = SoftLimit(v * pre);
            limited = std::max(limited, std::fabs(v));
        }
        gain = ceiling / limited;
        if (o.maxRmsDb < 0.0f)
            gain = std::min(gain, DbToGain(o.maxRmsDb) / static_cast<float>(std::max(Rms(s), 1e-9)));
    }

    size_t n = s.size();
    if (o.trimTail) {
        float top = 0.0f;
        for (float v : s) top = std::max(top, std::fabs(v));
        const float floor = top * 0.001f;  // -60 dB below the peak
        while (n > 1 && std::fabs(s[n - 1]) < floor) --n;
        const size_t fadeOut = std::min(n, static_cast<size_t>(bus.Rate() / 100));  // 10 ms
        for (size_t i = 0; i < fadeOut; ++i) s[n - 1 - i] *= static_cast<float>(i) / fadeOut;
        const size_t fadeIn = std::min(n, static_cast<size_t>(bus.Rate() / 1000));  // 1 ms
        for (size_t i = 0; i < fadeIn; ++i) s[i] *= static_cast<float>(i) / fadeIn;
    }

    std::vector<int16_t> out(n);
    for (size_t i = 0; i < n; ++i) {
        const float v = std::clamp(s[i] * gain * 32767.0f, -32767.0f, 32767.0f);
        out[i] = static_cast<int16_t>(std::lround(v));
    }
    return out;
}

}  // namespace cb::synth
