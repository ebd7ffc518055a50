/*
 * Renders single notes by several synthesis methods into a Bus, and turns scores written as text
 * into timed notes and chords. Each renderer derives per-sample factors from its tone and the bus
 * rate, then adds samples through a Cursor until the note has ended or the bus is full. Nothing is
 * kept between calls except the state of the caller's Rng, which advances with each draw. On the
 * score side, small parsers push one shared text pointer forward, while Notes and Chords collect
 * events measured in beats. Timeline turns beats into seconds, and Voicing and ChordTone turn
 * chords into MIDI numbers.
 */
#include "Instruments.h"

#include <cstdlib>
#include <cstring>

namespace cb::synth {

namespace {

constexpr int kControlBlock = 16;  // samples between pitch/filter updates

// Linear attack ramp, then 1.
inline float Ramp(int64_t i, int64_t len) { return i >= len ? 1.0f : static_cast<float>(i) / static_cast<float>(len); }

}  // namespace

// ------------------------------------------------------------------ pluck

void Pluck(Bus& bus, double t, float hz, double len, float amp, const PluckTone& tone, Rng& rng) {
    const float rate = static_cast<float>(bus.Rate());
    hz = std::min(hz, rate * 0.3f);
    const float period = rate / hz;
    // The buffer must hold the longest period that bend and vibrato can ask for. At 48000 Hz, a
    // 100 Hz note with a 2 semitone bend needs 480 / 0.891 = 538 samples, plus 4 spare for the
    // interpolated read.
    const float lowest = std::exp2(-(std::fabs(tone.bend) + tone.vibDepth) / 12.0f);
    const size_t size = static_cast<size_t>(period / lowest) + 4;
    std::vector<float> line(size, 0.0f);

    // Excitation: one period of noise, darkened and shaped by the pluck point.
    const int burst = std::max(2, static_cast<int>(period));
    std::vector<float> excite(static_cast<size_t>(burst));
    OnePole lp;
    // Even the brightest pick stays under 5 kHz: a white burst just clicks.
    lp.SetCutoff(std::min(hz * (1.5f + 40.0f * tone.bright * tone.bright), 5000.0f), rate);
    for (float& e : excite) e = lp.Lp(rng.Bipolar());
    const int pos = std::max(1, static_cast<int>(tone.pluckPos * burst));
    // Subtracting a copy delayed by the pluck position weakens the harmonics that have a node
    // there; at a quarter of the string, that is every fourth. It runs backwards so that excite[i
    // - pos] is still unmodified when it is read.
    for (int i = burst - 1; i >= pos; --i) excite[i] -= excite[i - pos];
    float mean = 0.0f, energy = 0.0f;
    for (float e : excite) mean += e;
    mean /= static_cast<float>(burst);
    for (float& e : excite) {
        // A constant offset would pass the loop filter undamped and linger in the string. Energy
        // is summed after removing it, so the level below is measured on the actual burst.
        e -= mean;
        energy += e * e;
    }
    // Brings each random burst to the same RMS level, 0.7 * amp. The tiny constant guards against
    // dividing by zero.
    const float norm = amp * 0.7f / std::sqrt(energy / static_cast<float>(burst) + 1e-12f);

    // Share of the previous sample in the loop filter, from 0.5 for dull strings to 0.08 for
    // bright ones. More of it removes treble faster.
    const float s = 0.5f - 0.42f * std::clamp(tone.bright, 0.0f, 1.0f);  // loop filter tap
    // Gain per trip round the loop, chosen so that the level falls by 60 dB in tone.decay seconds.
    // A 100 Hz string with a 2 s decay makes 200 trips at 0.966 each.
    const float loopGain = std::pow(10.0f, -3.0f / (std::max(tone.decay, 0.01f) * hz));
    const double endSec = std::min(len + tone.release, static_cast<double>(tone.decay));
    const int64_t total = static_cast<int64_t>(endSec * rate);
    const int64_t hold = static_cast<int64_t>(len * rate);
    const int64_t attack = static_cast<int64_t>(tone.attack * rate) + 1;
    const int64_t fade = std::max<int64_t>(1, static_cast<int64_t>(0.01f * rate));
    const float relMul = DecayMul(tone.release, rate);
    const bool moving = tone.bend != 0.0f || tone.vibDepth > 0.0f;

    Bus::Cursor out = bus.At(t);
    size_t w = 0;
    // The loop filter itself delays the signal by about s samples, so the line is shortened by
    // that much to keep the note in tune.
    float prev = 0.0f, rel = 1.0f, delay = period - s;
    for (int64_t n = 0; n < total && !out.Done(); ++n) {
        if (moving && n % kControlBlock == 0) {
            const float sec = static_cast<float>(n) / rate;
            // The note starts bend semitones away and settles exponentially on its pitch. bendTime
            // is a divisor and must be above zero.
            float semis = tone.bend * std::exp(-sec / tone.bendTime);
            if (tone.vibDepth > 0.0f && sec > tone.vibDelay) {
                const float depth = tone.vibDepth * std::min(1.0f, (sec - tone.vibDelay) * 4.0f);
                semis += depth * SinCycles(tone.vibRate * (sec - tone.vibDelay));
            }
            delay = period * std::exp2(-semis / 12.0f) - s;
        }
        const int di = static_cast<int>(delay);
        const float frac = delay - static_cast<float>(di);
        // size is added before subtracting because the indices are unsigned. The sum stays below
        // twice the size, so one subtraction is enough to wrap it.
        size_t r0 = w + size - static_cast<size_t>(di);
        if (r0 >= size) r0 -= size;
        const size_t r1 = r0 == 0 ? size - 1 : r0 - 1;
        // Reads between two samples, as a whole-sample delay would put high notes audibly out of
        // tune.
        const float read = line[r0] * (1.0f - frac) + line[r1] * frac;
        const float filtered = (1.0f - s) * read + s * prev;
        prev = read;
        const float y = (n < burst ? excite[n] * norm : 0.0f) + loopGain * filtered;
        line[w] = y;
        if (++w == size) w = 0;

        // The release only scales the output; the string inside keeps its own decay.
        if (n >= hold) rel *= relMul;
        float env = rel * Ramp(n, attack);
        if (total - n < fade) env *= static_cast<float>(total - n) / static_cast<float>(fade);
        out.Add(y * env);
    }
}

// ------------------------------------------------------------------ modal

void Modal(Bus& bus, double t, float hz, double len, float amp, const ModalTone& tone, Rng& rng) {
    const float rate = static_cast<float>(bus.Rate());
    struct Res {
        float c, r2, y1, y2, cRel, r2Rel;
    };
    std::vector<Res> res;
    float longest = 0.0f;
    for (const Partial& p : tone.partials) {
        const float f = hz * p.ratio;
        // Partials close to half the sample rate are dropped, since they would fold back as wrong
        // pitches.
        if (f >= rate * 0.45f) continue;
        const float w = kTwoPi * f / rate;
        const float r = DecayMul(p.t60, rate);
        // The release can only shorten a partial's decay, never lengthen it.
        const float rr = DecayMul(std::min(p.t60, tone.release), rate);
        const float cw = std::cos(w);
        // The recurrence 2r cos(w) y1 - r² y2 continues the series amp * r^n * sin(nw). Preloading
        // y1 with n = 1 and y2 with n = 0 sets it ringing without any input.
        res.push_back({2.0f * r * cw, r * r, amp * p.amp * r * std::sin(w), 0.0f, 2.0f * rr * cw, rr * rr});
        longest = std::max(longest, p.t60);
    }
    // Nothing is left to play, so the call returns before drawing from rng or touching the bus.
    if (res.empty()) return;
    const int64_t hold = static_cast<int64_t>(len * rate);
    const int64_t total =
        static_cast<int64_t>(std::min(static_cast<double>(longest), len + std::min(longest, tone.release)) * rate);
    const int64_t attack = static_cast<int64_t>(tone.attack * rate) + 1;
    const int64_t fade = std::max<int64_t>(1, static_cast<int64_t>(0.01f * rate));

    OnePole thump;
    thump.SetCutoff(tone.strikeHz, rate);
    const int64_t thumpLen = static_cast<int64_t>(0.006f * rate) + 1;
    const float thumpAmp = amp * tone.strike;

    Bus::Cursor out = bus.At(t);
    for (int64_t n = 0; n < total && !out.Done(); ++n) {
        // Swaps in the faster decay once, at note-off. The resonators keep their state and
        // frequency, so the tone goes on without a break.
        if (n == hold)
            for (Res& z : res) {
                z.c = z.cRel;
                z.r2 = z.r2Rel;
            }
        float y = 0.0f;
        for (Res& z : res) {
            const float v = z.c * z.y1 - z.r2 * z.y2;
            z.y2 = z.y1;
            z.y1 = v;
            y += v;
        }
        if (n < thumpLen) y += thump.Lp(rng.Bipolar()) * thumpAmp * (1.0f - static_cast<float>(n) / thumpLen);
        float env = Ramp(n, attack);
        if (total - n < fade) env *= static_cast<float>(total - n) / static_cast<float>(fade);
        out.Add(y * env);
    }
}

ModalTone PianoTone() {
    ModalTone tone;
    // Stiff-string partials drift sharp; two strings per note, a hair apart.
    constexpr float kStiff = 0.0004f;
    for (int k = 1; k <= 9; ++k) {
        const float fk = static_cast<float>(k);
        // Stiffness stretches the upper partials: the ninth lands at 9.14 times the pitch instead
        // of 9.
        const float ratio = fk * std::sqrt(1.0f + kStiff * fk * fk);
        const float a = 0.55f / std::pow(fk, 1.1f);
        const float t60 = 2.6f / (0.6f + 0.4f * fk);
        tone.partials.push_back({ratio, a, t60});
        // The second string beats slowly against the first, about 0.4 times a second at 440 Hz.
        // Only the four lowest partials are doubled.
        if (k <= 4) tone.partials.push_back({ratio * CentsRatio(1.5f), a * 0.8f, t60 * 0.9f});
    }
    tone.release = 0.18f;
    tone.strike = 0.25f;
    tone.strikeHz = 1800.0f;
    return tone;
}

// The partial at half the pitch rings longest, for 1.1 * t60, and sets the length. With release
// equal to t60 it is also the only one that note-off shortens.
ModalTone BellTone(float t60) {
    ModalTone tone;
    tone.partials = {{1.0f, 0.6f, t60},          {2.0f, 0.35f, t60 * 0.7f},  {2.76f, 0.3f, t60 * 0.5f},
                     {4.07f, 0.18f, t60 * 0.35f}, {5.43f, 0.1f, t60 * 0.25f}, {0.5f, 0.12f, t60 * 1.1f}};
    tone.release = t60;
    tone.strike = 0.1f;
    tone.strikeHz = 5000.0f;
    return tone;
}

// No partial outlasts the release, so note-off changes nothing here and the note rings for t60
// whatever len is.
ModalTone MalletTone(float t60) {
    ModalTone tone;
    tone.partials = {{1.0f, 0.8f, t60}, {3.93f, 0.25f, t60 * 0.35f}, {9.2f, 0.08f, t60 * 0.12f}};
    tone.release = t60;
    tone.strike = 0.15f;
    tone.strikeHz = 3000.0f;
    return tone;
}

ModalTone MusicBoxTone() {
    ModalTone tone;
    tone.partials = {{1.0f, 0.7f, 1.2f}, {2.0f, 0.12f, 0.6f}, {4.95f, 0.15f, 0.3f}, {8.1f, 0.06f, 0.15f}};
    tone.release = 1.2f;
    tone.strike = 0.05f;
    tone.strikeHz = 6000.0f;
    return tone;
}

// --------------------------------------------------------------------- fm

void Fm(Bus& bus, double t, float hz, double len, float amp, const FmTone& tone) {
    const float rate = static_cast<float>(bus.Rate());
    const float inc = hz / rate;
    const float modInc = inc * tone.ratio;
    const float detune = tone.detuneCents != 0.0f ? CentsRatio(tone.detuneCents) : 0.0f;
    const float decMul = DecayMul(tone.decay, rate);
    const float relMul = DecayMul(tone.release, rate);
    const float idxMul = DecayMul(tone.indexT60, rate);
    const int64_t hold = static_cast<int64_t>(len * rate);
    const int64_t attack = static_cast<int64_t>(tone.attack * rate) + 1;
    const int64_t limit = hold + static_cast<int64_t>(tone.release * rate) + 1;

    float car = 0.0f, car2 = 0.0f, mod = 0.0f, level = 0.0f, idx = 1.0f;
    float vib = 1.0f;
    Bus::Cursor out = bus.At(t);
    for (int64_t n = 0; n < limit && !out.Done(); ++n) {
        // Tested before the hold, so a note shorter than its attack still reaches full level
        // before it releases.
        if (n < attack)
            level = static_cast<float>(n + 1) / static_cast<float>(attack);
        else if (n < hold)
            level = tone.sustain + (level - tone.sustain) * decMul;
        else
            level *= relMul;
        // Ends early once the note is inaudible. The attack is exempt because it may start below
        // the threshold.
        if (n > attack && level < 1e-4f) break;
        idx = tone.indexFloor + (idx - tone.indexFloor) * idxMul;
        if (tone.vibDepth > 0.0f && n % kControlBlock == 0)
            vib = std::exp2(tone.vibDepth / 12.0f *
                            SinCycles(tone.vibRate * static_cast<float>(n) / rate) * std::min(1.0f, n / (0.3f * rate)));
        mod += modInc * vib;
        // A single subtraction is enough only while the step is under one cycle, which means the
        // modulator must stay below the sample rate.
        if (mod >= 1.0f) mod -= 1.0f;
        car += inc * vib;
        if (car >= 1.0f) car -= 1.0f;
        // The index is in radians while SinCycles counts cycles, hence the division by two pi; an
        // index of 1.4 swings the phase by 0.22 cycles.
        const float m = tone.index * idx * SinCycles(mod) * (1.0f / kTwoPi);
        float y = SinCycles(car + m);
        if (detune != 0.0f) {
            car2 += inc * vib * detune;
            if (car2 >= 1.0f) car2 -= 1.0f;
            // The second carrier shares the modulator, and halving the sum keeps the peak level
            // the same.
            y = 0.5f * (y + SinCycles(car2 + m));
        }
        out.Add(y * level * amp);
    }
}

// -------------------------------------------------------------- subtractive

void Line(Bus& bus, const std::vector<LineNote>& notes, const SubTone& tone, Rng& rng) {
    if (notes.empty()) return;
    const float rate = static_cast<float>(bus.Rate());
    constexpr int kMaxUnison = 4;
    const int voices = std::clamp(tone.unison, 1, kMaxUnison);
    float detune[kMaxUnison];
    Phasor osc[kMaxUnison];
    for (int v = 0; v < voices; ++v) {
        // Spreads the voices evenly from -1 to 1, so three voices at 12 cents sit at -12, 0 and
        // +12. A single voice stays on pitch and avoids a division by zero.
        const float spread = voices == 1 ? 0.0f : (2.0f * v / (voices - 1) - 1.0f);
        detune[v] = CentsRatio(spread * tone.spreadCents);
        osc[v].phase = rng.Uniform();
    }
    // Voices with random phases add up in power rather than amplitude, so the square root keeps
    // the loudness about even.
    const float gainNorm = 1.0f / std::sqrt(static_cast<float>(voices));
    const float attackStep = 1.0f / std::max(1.0f, tone.attack * rate);
    const float decMul = DecayMul(tone.decay, rate);
    const float relMul = DecayMul(tone.release, rate);
    const float fMul = DecayMul(tone.filterDecay, rate);
    const float glideCoef = SmoothCoef(tone.glide, rate);
    const float scoopCoef = SmoothCoef(0.025f, rate);

    Svf filter, formant;
    formant.Set(std::max(tone.formantHz, 50.0f), 2.5f, rate);
    OnePole breath;
    breath.SetCutoff(3500.0f, rate);

    enum class Stage { kAttack, kDecay, kRelease } stage = Stage::kRelease;
    float level = 0.0f, peak = 0.0f, fenv = 0.0f, hz = notes.front().hz, scoop = 0.0f;
    float incs[kMaxUnison] = {};
    Bus::Cursor out = bus.At(notes.front().t0);
    // Advances in step with the cursor through all notes, so each sample goes to its place on the
    // bus.
    int64_t n = bus.Index(notes.front().t0);  // absolute sample clock
    for (size_t k = 0; k < notes.size(); ++k) {
        const LineNote& note = notes[k];
        // A gap under 10 ms, or an overlap, joins two notes if the first is still sounding. The
        // new note then skips the attack, scoop and filter opening and slides over from the old
        // pitch.
        const bool legato = k > 0 && note.t0 - notes[k - 1].t1 < 0.01 && level > 1e-3f;
        if (legato) {
            stage = Stage::kDecay;
        } else {
            stage = Stage::kAttack;
            // Pitch jumps only from silence. If the last note is still fading, even a new attack
            // glides from its pitch.
            if (level < 1e-3f) hz = note.hz;
            scoop = tone.scoop;
            fenv = 1.0f;
        }
        peak = note.amp;
        const int64_t onset = bus.Index(note.t0);
        const int64_t gateOff = bus.Index(note.t1);
        const bool last = k + 1 == notes.size();
        // A note is rendered up to the next onset, so its release can fill the gap; only the last
        // one gets room for its full release.
        const int64_t stop = last ? gateOff + static_cast<int64_t>(tone.release * rate) + 1 : bus.Index(notes[k + 1].t0);
        for (; n < stop && !out.Done(); ++n) {
            const int64_t local = n - onset;
            if (n >= gateOff && stage != Stage::kRelease) stage = Stage::kRelease;
            switch (stage) {
                case Stage::kAttack:
                    // The step scales with peak, so loud and soft notes take equally long to rise
                    // from silence.
                    level += attackStep * peak;
                    if (level >= peak) {
                        level = peak;
                        stage = Stage::kDecay;
                    }
                    break;
                case Stage::kDecay:
                    level = peak * tone.sustain + (level - peak * tone.sustain) * decMul;
                    break;
                case Stage::kRelease:
                    level *= relMul;
                    break;
            }
            fenv *= fMul;
            hz += (note.hz - hz) * glideCoef;
            scoop -= scoop * scoopCoef;
            // Counted from the onset, so a new note sets its pitch and filter on its first sample.
            if (local % kControlBlock == 0 || n == onset) {
                const float sec = static_cast<float>(local) / rate;
                float semis = -scoop;
                if (tone.vibDepth > 0.0f && sec > tone.vibDelay)
                    semis += tone.vibDepth * std::min(1.0f, (sec - tone.vibDelay) * 3.0f) *
                             SinCycles(tone.vibRate * (sec - tone.vibDelay));
                const float f = hz * std::exp2(semis / 12.0f);
                for (int v = 0; v < voices; ++v) incs[v] = std::min(f * detune[v] / rate, 0.45f);
                // The envelope works in octaves: at fenv = 1 an envCutoff of 2 quadruples the
                // cutoff.
                float cut = tone.cutoff * std::exp2(tone.envCutoff * fenv);
                // Higher notes open the filter further, measured from middle C. With keyTrack 0.5,
                // two octaves up doubles the cutoff.
                if (tone.keyTrack > 0.0f) cut *= std::pow(f / 261.6f, tone.keyTrack);
                filter.Set(cut, tone.resonance, rate);
            }
            float x = 0.0f;
            for (int v = 0; v < voices; ++v) {
                osc[v].Advance(incs[v]);
                if (tone.saw != 0.0f) x += tone.saw * osc[v].Saw(incs[v]);
                if (tone.pulse != 0.0f) x += tone.pulse * osc[v].Pulse(incs[v], tone.duty);
                if (tone.sine != 0.0f) x += tone.sine * SinCycles(osc[v].phase);
            }
            x *= gainNorm;
            if (tone.noise != 0.0f) x += tone.noise * breath.Lp(rng.Bipolar());
            filter.Process(x);
            float y = filter.lp;
            if (tone.formantMix != 0.0f) {
                formant.Process(y);
                y += tone.formantMix * formant.bp;
            }
            out.Add(y * level);
            // Only the last note may stop early. An earlier one has to run on to the next onset,
            // or clock and cursor would fall behind.
            if (last && stage == Stage::kRelease && level < 1e-4f) break;
        }
    }
}

// A line of one note always starts with an attack at its own pitch, so glide has no effect.
void Sub(Bus& bus, double t, float hz, double len, float amp, const SubTone& tone, Rng& rng) {
    Line(bus, {{t, t + len, hz, amp}}, tone, rng);
}

// ------------------------------------------------------------------ drums

void Drum(Bus& bus, double t, float amp, const DrumTone& tone, Rng& rng) {
    const float rate = static_cast<float>(bus.Rate());
    const float length = std::max(tone.toneAmp > 0.0f ? tone.toneDecay : 0.0f, tone.noiseAmp > 0.0f ? tone.noiseDecay : 0.0f);
    const int64_t total = static_cast<int64_t>(length * rate) + 1;
    const float toneMul = DecayMul(tone.toneDecay, rate);
    const float noiseMul = DecayMul(tone.noiseDecay, rate);
    // pitchTime is the time after which 37% of the sweep remains. From 170 to 52 Hz in 25 ms, the
    // pitch has reached about 95 Hz by then.
    const float pitchMul = std::exp(-1.0f / (std::max(tone.pitchTime, 1e-4f) * rate));
    const int64_t attack = static_cast<int64_t>(0.0008f * rate) + 1;
    const int64_t noiseAttack = static_cast<int64_t>(tone.noiseAttack * rate) + 1;
    const int64_t fade = std::max<int64_t>(1, static_cast<int64_t>(0.005f * rate));
    Svf filter;
    filter.Set(tone.noiseHz, tone.noiseQ, rate);

    float phase = 0.0f, sweep = 1.0f, toneLevel = amp * tone.toneAmp, noiseLevel = amp * tone.noiseAmp;
    const float span = tone.hzStart - tone.hzEnd;
    Bus::Cursor out = bus.At(t);
    for (int64_t n = 0; n < total && !out.Done(); ++n) {
        float y = 0.0f;
        if (tone.toneAmp > 0.0f) {
            phase = Wrap01(phase + (tone.hzEnd + span * sweep) / rate);
            sweep *= pitchMul;
            y += SinCycles(phase) * toneLevel * Ramp(n, attack);
            toneLevel *= toneMul;
        }
        if (tone.noiseAmp > 0.0f) {
            filter.Process(rng.Bipolar());
            const float nz = tone.noiseMode == DrumTone::NoiseMode::kBand   ? filter.bp
                             : tone.noiseMode == DrumTone::NoiseMode::kHigh ? filter.hp
                                                                            : filter.lp;
            y += nz * noiseLevel * Ramp(n, noiseAttack);
            noiseLevel *= noiseMul;
        }
        if (total - n < fade) y *= static_cast<float>(total - n) / static_cast<float>(fade);
        out.Add(y);
    }
}

// ------------------------------------------------------------------ scores

double Timeline::Sec(double beat) const {
    const double whole = std::floor(beat);
    const double f = beat - whole;
    const double g = f < 0.5 ? f * (swing / 0.5) : swing + (f - 0.5) * ((1.0 - swing) / 0.5);
    return (whole + g) * BeatSec();
}

namespace {

constexpr int kPitchClass[7] = {9, 11, 0, 2, 4, 5, 7};  // A..G

// Reads a note letter with an optional '#' or 'b'; returns its pitch class.
int ParseClass(const char*& p) {
    // The letter must be a capital A to G, as it indexes the table directly.
    int pc = kPitchClass[(*p - 'A') % 7];
    ++p;
    if (*p == '#') {
        ++pc;
        ++p;
    } else if (*p == 'b') {
        --pc;
        ++p;
    }
    // Wraps flats below C and sharps above B, so Cb gives 11 and B# gives 0.
    return (pc + 12) % 12;
}

// Reads "C#4" style pitch, or "r" for a rest (-1).
int ParsePitch(const char*& p) {
    if (*p == 'r') {
        ++p;
        return -1;
    }
    // B#/Cb cross the octave: work out the class before wrapping it.
    const char letter = *p;
    const int pc = ParseClass(p);
    char* end = nullptr;
    const long octave = std::strtol(p, &end, 10);
    p = end;
    // Middle C, C4, comes out as 12 * 5 + 0 = 60.
    int midi = static_cast<int>(12 * (octave + 1)) + pc;
    // Cb4 has class 11 and would give 71; taking off the octave gives 59.
    if (letter == 'C' && pc == 11) midi -= 12;  // Cb4 is B3
    if (letter == 'B' && pc == 0) midi += 12;   // B#3 is C4
    return midi;
}

// Bar lines count as blanks. They help the reader of a score, and nothing checks that bars add up.
const char* SkipSpace(const char* p) {
    while (*p == ' ' || *p == '\n' || *p == '\t' || *p == '|') ++p;
    return p;
}

double ParseLength(const char*& p, double current) {
    // Without a colon, the length of the previous event carries on.
    if (*p != ':') return current;
    ++p;
    char* end = nullptr;
    const double v = std::strtod(p, &end);
    p = end;
    return v;
}

}  // namespace

// Reads events one after another, each with optional marks, a pitch and an optional length.
// "C4:0.5 E4 r:1 >G4" gives C4 at 0 and E4 at 0.5, each half a beat long, a rest, then G4 at beat
// 2 with velocity 1 and length 1.
std::vector<Note> Notes(const char* text, double startBeat) {
    std::vector<Note> out;
    double beat = startBeat, len = 1.0;
    for (const char* p = SkipSpace(text); *p; p = SkipSpace(p)) {
        // Velocity and mark start afresh for each note, unlike the length.
        float vel = 0.8f;
        char mark = 0;
        for (; *p == '>' || *p == '.' || *p == '^' || *p == '~'; ++p) {
            if (*p == '>') vel = 1.0f;
            else if (*p == '.') vel = 0.55f;
            else mark = *p;
        }
        const int midi = ParsePitch(p);
        len = ParseLength(p, len);
        // A rest adds no note but still moves the beat on.
        if (midi >= 0) out.push_back({beat, len, midi, vel, mark});
        beat += len;
    }
    return out;
}

// "Am7:2 F" gives A minor seventh for two beats, then F major for two more, as the length carries
// over. Tones are semitones above the root, and 14 is the ninth.
std::vector<Chord> Chords(const char* text, double startBeat) {
    struct Quality {
        const char* name;
        std::vector<int> tones;
    };
    // Longest names first so "maj7" is not read as "m".
    const Quality qualities[] = {
        {"maj7", {0, 4, 7, 11}}, {"add9", {0, 4, 7, 14}}, {"sus4", {0, 5, 7}}, {"sus2", {0, 2, 7}},
        {"dim", {0, 3, 6}},      {"m7", {0, 3, 7, 10}},   {"m6", {0, 3, 7, 9}}, {"m9", {0, 3, 7, 10, 14}},
        {"7", {0, 4, 7, 10}},    {"6", {0, 4, 7, 9}},     {"9", {0, 4, 7, 10, 14}}, {"5", {0, 7}},
        {"m", {0, 3, 7}},        {"", {0, 4, 7}},
    };
    std::vector<Chord> out;
    double beat = startBeat, len = 4.0;
    for (const char* p = SkipSpace(text); *p; p = SkipSpace(p)) {
        const int root = ParseClass(p);
        for (const Quality& q : qualities) {
            const size_t n = std::strlen(q.name);
            // Matches by prefix, so a name must come before any shorter one it begins with. The
            // empty name at the end matches anything, which makes a bare root a major chord.
            if (std::strncmp(p, q.name, n) == 0) {
                p += n;
                len = ParseLength(p, len);
                out.push_back({beat, len, root, q.tones});
                break;
            }
        }
        beat += len;
    }
    return out;
}

// Walks up from lowMidi and collects the chord tones it meets, in pitch order rather than chord
// order. C major from 55 with count 4 gives 55, 60, 64, 67. The search stops after 48 semitones,
// so a large count may yield fewer notes.
std::vector<int> Voicing(const Chord& chord, int lowMidi, int count) {
    std::vector<int> out;
    for (int m = lowMidi; static_cast<int>(out.size()) < count && m < lowMidi + 48; ++m) {
        // The second modulo keeps the result in 0..11 even when m is below the root.
        const int rel = ((m - chord.root) % 12 + 12) % 12;
        for (int tone : chord.tones)
            if (tone % 12 == rel) {
                out.push_back(m);
                break;
            }
    }
    return out;
}

// Counts chord tones upwards from the first root at or above lowMidi. For C major from 50, step 2
// gives 67 and step 3 the next root, 72. step must not be negative; beyond the range of Voicing,
// the highest tone found is returned.
int ChordTone(const Chord& chord, int lowMidi, int step) {
    int m = lowMidi;
    while (((m - chord.root) % 12 + 12) % 12 != 0) ++m;
    if (step == 0) return m;
    const std::vector<int> tones = Voicing(chord, m, step + 1);
    return tones.back();
}

}  // namespace cb::synth
