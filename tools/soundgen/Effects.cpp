// Sound effects: board actions, items, interface and celebrations.
#include "Clips.h"
#include "Instruments.h"

namespace cb::synth {

namespace {

// Finish settings for the sound effects proper. MasterOpts is filled by position, so its field
// order matters here; clips that need other values, such as FxGameOver, build their own in place.
constexpr MasterOpts kFx{-3.0f, 1.15f, 0.0f, 0.0f, true};
// Differs from kFx only in its first two values. The click, item touch and popup clips use it.
constexpr MasterOpts kUi{-5.0f, 1.05f, 0.0f, 0.0f, true};

// Cubic ease with zero slope at both ends, so swells start and stop without a kink. Input outside
// 0..1 is clamped; 0.25 gives 0.0625 * 2.5 = 0.156.
float Smooth01(float x) {
    x = std::clamp(x, 0.0f, 1.0f);
    return x * x * (3.0f - 2.0f * x);
}

// Swell that rises to 1 at peakAt (0..1 of the length) and falls back to 0.
float Swell(float x, float peakAt) {
    // With peakAt 0.75, x = 0.375 is halfway up and x = 0.875 halfway down, and both give 0.5. A
    // peakAt of 1 works only while x stays below 1, because the falling half divides by 1 -
    // peakAt.
    return x < peakAt ? Smooth01(x / peakAt) : 1.0f - Smooth01((x - peakAt) / (1.0f - peakAt));
}

// A band of noise whose centre slides from f0 to f1 under a swell.
void NoiseSweep(Bus& bus, double t, double dur, float f0, float f1, float q, float amp, float peakAt, Rng& rng) {
    const float rate = static_cast<float>(bus.Rate());
    // A duration shorter than one sample gives n = 0; the loop is then skipped and the division by
    // n never happens.
    const int64_t n = static_cast<int64_t>(dur * rate);
    Svf band;
    Bus::Cursor out = bus.At(t);
    for (int64_t i = 0; i < n; ++i) {
        const float x = static_cast<float>(i) / static_cast<float>(n);
        // The centre moves by equal ratios in equal times, so f0 and f1 must both be above zero.
        // From 2600 to 450 Hz the midpoint is about 1082 Hz, not 1525. The filter is retuned once
        // every 16 samples to save a pow and a Set on each one.
        if (i % 16 == 0) band.Set(f0 * std::pow(f1 / f0, x), q, rate);
        band.Process(rng.Bipolar());
        out.Add(band.bp * amp * Swell(x, peakAt));
    }
}

// A tone sliding from f0 to f1; `edge` mixes in odd harmonics for a
// buzzier, more electronic blip.
void Chirp(Bus& bus, double t, double dur, float f0, float f1, float amp, float edge, float attack, float t60) {
    const float rate = static_cast<float>(bus.Rate());
    const int64_t n = static_cast<int64_t>(dur * rate);
    // At least one sample, since the attack ramp divides by it; the same holds for fade below.
    const int64_t a = std::max<int64_t>(1, static_cast<int64_t>(attack * rate));
    const int64_t fade = std::max<int64_t>(1, static_cast<int64_t>(0.005f * rate));
    const float mul = DecayMul(t60, rate);
    float phase = 0.0f, level = amp;
    Bus::Cursor out = bus.At(t);
    for (int64_t i = 0; i < n; ++i) {
        const float x = static_cast<float>(i) / static_cast<float>(n);
        // The phase is accumulated rather than computed from time, so the changing frequency bends
        // the wave without jumps.
        phase = Wrap01(phase + f0 * std::pow(f1 / f0, x) / rate);
        float y = SinCycles(phase);
        // The third and fifth harmonics at 1/3 and 1/5 strength are the next terms of a square
        // wave, so edge = 1 comes close to a soft square.
        if (edge > 0.0f) y += edge * (SinCycles(3.0f * phase) / 3.0f + SinCycles(5.0f * phase) / 5.0f);
        float env = level * (i < a ? static_cast<float>(i) / static_cast<float>(a) : 1.0f);
        // Ramps the last 5 ms down, because level has usually not decayed to nothing when the
        // chirp ends. At 44100 Hz that is 220 samples, the last one scaled by 1/220.
        if (n - i < fade) env *= static_cast<float>(n - i) / static_cast<float>(fade);
        // The decay runs from the first sample, attack included, so a long attack peaks somewhat
        // below amp.
        level *= mul;
        out.Add(y * env);
    }
}

// Sparse sharp ticks whose rate falls from d0 to d1 per second.
void Crackle(Bus& bus, double t, double dur, float d0, float d1, float amp, float hz, Rng& rng) {
    const float rate = static_cast<float>(bus.Rate());
    const int64_t n = static_cast<int64_t>(dur * rate);
    Svf band;
    band.Set(hz, 0.7f, rate);
    const float mul = DecayMul(0.012f, rate);
    float spark = 0.0f;
    Bus::Cursor out = bus.At(t);
    for (int64_t i = 0; i < n; ++i) {
        const float x = static_cast<float>(i) / static_cast<float>(n);
        // Dividing the density by the sample rate gives the chance per sample, so the tick count
        // does not depend on the rate. With 140 falling to 20, the midpoint has about 80 ticks a
        // second. A new spark replaces the old level instead of adding to it, and later ones are
        // weaker, down to 0.4 of their draw.
        if (rng.Chance((d0 + (d1 - d0) * x) / rate)) spark = rng.Range(0.3f, 1.0f) * (1.0f - 0.6f * x);
        // The noise is scaled before the filter, so the band rings on briefly after each spark.
        band.Process(rng.Bipolar() * spark);
        spark *= mul;
        out.Add(band.bp * amp);
    }
}

// Body of a soft impact: a falling sine under low-passed noise. Drum plays for the longer of the
// two decays, so a decay below 0.06 leaves the noise to set the length.
DrumTone Thud(float hi, float lo, float decay) {
    DrumTone d;
    d.hzStart = hi;
    d.hzEnd = lo;
    d.pitchTime = 0.025f;
    d.toneDecay = decay;
    d.noiseAmp = 0.45f;
    d.noiseMode = DrumTone::NoiseMode::kLow;
    d.noiseHz = 900.0f;
    d.noiseDecay = 0.06f;
    return d;
}

// Small hard knock that starts 30% sharp and settles within milliseconds; 1700 Hz starts at 2210
// Hz. The noise lasts 0.3 of the tone's decay, so it only colours the onset.
DrumTone Tick(float hz, float decay, float noiseHz) {
    DrumTone d;
    d.hzStart = hz * 1.3f;
    d.hzEnd = hz;
    d.pitchTime = 0.004f;
    d.toneDecay = decay;
    d.noiseAmp = 0.35f;
    d.noiseMode = DrumTone::NoiseMode::kHigh;
    d.noiseHz = noiseHz;
    d.noiseDecay = decay * 0.3f;
    return d;
}

// Sawtooth voice whose filter opens on each attack and closes again. envCutoff counts octaves, so
// before key tracking the cutoff starts near 700 * 2^2.2 = 3200 Hz and sinks to 700. The scoop
// starts a note 0.7 semitones flat. It returns a fresh copy that callers may adjust, as FxGameOver
// does.
SubTone Brass() {
    SubTone b;
    b.saw = 1.0f;
    b.attack = 0.025f;
    b.decay = 0.6f;
    b.sustain = 0.75f;
    b.release = 0.15f;
    b.cutoff = 700.0f;
    b.envCutoff = 2.2f;
    b.filterDecay = 0.35f;
    b.keyTrack = 0.5f;
    b.resonance = 0.9f;
    b.scoop = 0.7f;
    return b;
}

}  // namespace

Samples FxDrop(int rate) {
    // Draws are taken in call order from this one generator, so adding or moving a call that takes
    // rng changes the random values of everything after it.
    Rng rng(Rng::SeedOf("drop"));
    Bus b(rate, 0.5, false);
    // The swell peaks at 0.75 * 0.17 = 0.13 s, just before the thud lands at 0.14.
    NoiseSweep(b, 0.0, 0.17, 2600.0f, 450.0f, 1.3f, 0.5f, 0.75f, rng);
    Drum(b, 0.14, 1.0f, Thud(170.0f, 52.0f, 0.22f), rng);
    Reverb room(rate, 0.2f, 0.5f, 0.12f);
    // Effects work on what the bus already holds, so they come after the last voice has been
    // added.
    b.Apply(room);
    return Finish(b, kFx);
}

Samples FxLand(int rate) {
    Rng rng(Rng::SeedOf("land"));
    Bus b(rate, 0.3, false);
    DrumTone knock = Thud(230.0f, 95.0f, 0.11f);
    // Keeps Thud's pitch drop but swaps its low rumble for a short noise band, which makes the
    // contact harder.
    knock.noiseMode = DrumTone::NoiseMode::kBand;
    knock.noiseHz = 1500.0f;
    knock.noiseQ = 1.2f;
    knock.noiseDecay = 0.035f;
    knock.noiseAmp = 0.6f;
    Drum(b, 0.0, 1.0f, knock, rng);
    Drum(b, 0.028, 0.22f, Tick(820.0f, 0.045f, 2500.0f), rng);  // the brick settling
    return Finish(b, kFx);
}

Samples FxMerge(int rate) {
    Rng rng(Rng::SeedOf("merge"));
    Bus b(rate, 1.0, false);
    DrumTone pop;
    pop.hzStart = 320.0f;
    // The end pitch is above the start, so Drum's sweep runs upwards. After 18 ms it has covered
    // 63% of the way, to about 845 Hz.
    pop.hzEnd = 1150.0f;
    pop.pitchTime = 0.018f;
    pop.toneDecay = 0.09f;
    pop.noiseAmp = 0.3f;
    pop.noiseMode = DrumTone::NoiseMode::kHigh;
    pop.noiseHz = 4000.0f;
    pop.noiseDecay = 0.012f;
    Drum(b, 0.0, 0.9f, pop, rng);
    const ModalTone bell = BellTone(0.6f);
    Modal(b, 0.035, MidiHz(84), 0.6, 0.55f, bell, rng);  // C6
    Modal(b, 0.085, MidiHz(91), 0.6, 0.45f, bell, rng);  // G6
    FmTone glint;
    // With a ratio that is not a whole number, the sidebands fall between the harmonics and sound
    // like metal or glass.
    glint.ratio = 3.5f;
    glint.index = 1.2f;
    glint.indexT60 = 0.2f;
    glint.decay = 0.35f;
    Fm(b, 0.085, MidiHz(103), 0.35, 0.12f, glint);  // G7 sparkle on top
    Reverb room(rate, 0.45f, 0.4f, 0.25f);
    b.Apply(room);
    return Finish(b, kFx);
}

Samples FxElectric(int rate) {
    Rng rng(Rng::SeedOf("electric"));
    const double dur = 0.4;
    // The extra 0.03 s keeps n below the length of the bus. The loop writes through a raw pointer,
    // without a Cursor to tell it when to stop.
    Bus b(rate, dur + 0.03, false);
    const float r = static_cast<float>(rate);
    const int64_t n = b.Index(dur);
    Phasor hum, hum2;
    OnePole wander, flicker;
    wander.SetCutoff(25.0f, r);
    flicker.SetCutoff(90.0f, r);
    Svf arc;
    arc.Set(3200.0f, 0.9f, r);
    const float sparkMul = DecayMul(0.015f, r);
    const int64_t fadeIn = static_cast<int64_t>(0.015f * r), fadeOut = static_cast<int64_t>(0.03f * r);
    float spark = 0.0f, gate = 1.0f;
    float* d = b.Data();
    for (int64_t i = 0; i < n; ++i) {
        const float x = static_cast<float>(i) / static_cast<float>(n);
        // Charge builds towards the merge: louder, denser arcing.
        float env = 0.35f + 0.65f * x;
        if (i < fadeIn) env *= static_cast<float>(i) / fadeIn;
        if (n - i < fadeOut) env *= static_cast<float>(n - i) / fadeOut;
        // Smoothing at 25 Hz removes most of the noise's swing, so it is scaled up by 4 before it
        // bends the 95 Hz hum.
        const float f = 95.0f * (1.0f + 4.0f * wander.Lp(rng.Bipolar()));
        // 2.03 instead of 2 puts the second saw slightly off the octave, so it beats against the
        // hum's second harmonic, about 2.9 times a second at 95 Hz.
        const float inc = f / r, inc2 = 2.03f * f / r;
        hum.Advance(inc);
        hum2.Advance(inc2);
        // Smoothed uniform noise hovers around 0.5, so the target flips irregularly between 1 and
        // 0.2. Moving only 5% of the way per sample turns these flips into short slopes instead of
        // clicks.
        gate += ((flicker.Lp(rng.Uniform()) > 0.5f ? 1.0f : 0.2f) - gate) * 0.05f;
        // Sparks rise from 60 to 560 a second over the clip.
        if (rng.Chance((60.0f + 500.0f * x) / r)) spark = rng.Range(0.4f, 1.0f);
        arc.Process(rng.Bipolar() * spark);
        float y = 0.45f * (hum.Saw(inc) + 0.6f * hum2.Saw(inc2)) * gate + 1.6f * arc.bp + 0.5f * spark * rng.Bipolar();
        spark *= sparkMul;
        y *= 1.4f;
        // Keeps y inside -1..1 however hard the sparks hit; 3 becomes 0.75. The envelope is
        // applied afterwards, so the fades change the loudness and not the amount of crunch.
        y = y / (1.0f + std::fabs(y));  // crunchy saturation
        d[i] += y * env;
    }
    FilterFx cut;
    cut.mode = FilterFx::Mode::kHigh;
    // The high-pass thins out the hum's fundamental and leaves its harmonics and the arcing in
    // front.
    cut.svf.Set(140.0f, 0.7f, r);
    b.Apply(cut);
    return Finish(b, kFx);
}

Samples FxCombo(int rate) {
    Rng rng(Rng::SeedOf("combo"));
    Bus b(rate, 1.4, false);
    // Pentatonic run climbing two octaves, getting brighter as it goes.
    constexpr int kRun[] = {72, 74, 76, 79, 81, 84, 86, 88, 91, 93, 96};
    FmTone bell;
    bell.ratio = 2.0f;
    bell.index = 1.4f;
    bell.indexT60 = 0.25f;
    bell.decay = 0.5f;
    bell.release = 0.3f;
    const int steps = static_cast<int>(sizeof(kRun) / sizeof(kRun[0]));
    for (int i = 0; i < steps; ++i) {
        const float lift = static_cast<float>(i) / static_cast<float>(steps - 1);
        // Notes start 50 ms apart but are held for 250 ms, so about five overlap at a time. Their
        // level climbs from 0.3 to 0.6.
        Fm(b, 0.05 * i, MidiHz(static_cast<float>(kRun[i])), 0.25, 0.3f + 0.3f * lift, bell);
    }
    const ModalTone glock = MalletTone(0.35f);
    for (int i = 0; i < 22; ++i) {
        const double t = rng.Range(0.08f, 0.75f);
        // Picks from the top six notes of the run, indices 5 to 10, and plays them an octave
        // higher. The 5 and 6 are tied to the 11 entries of kRun and must change if it gets
        // shorter.
        Modal(b, t, MidiHz(static_cast<float>(kRun[5 + rng.Int(6)] + 12)), 0.2, rng.Range(0.05f, 0.14f), glock, rng);
    }
    NoiseSweep(b, 0.0, 0.6, 3000.0f, 9000.0f, 2.0f, 0.15f, 0.8f, rng);
    // The echo goes before the reverb, so the repeats get the room sound too.
    Echo echo(rate, 0.09f, 0.3f, 0.3f, 5000.0f);
    b.Apply(echo);
    Reverb room(rate, 0.5f, 0.3f, 0.25f);
    b.Apply(room);
    return Finish(b, kFx);
}

Samples FxClick(int rate) {
    Rng rng(Rng::SeedOf("click"));
    Bus b(rate, 0.07, false);
    Drum(b, 0.0, 1.0f, Tick(1700.0f, 0.03f, 5000.0f), rng);
    return Finish(b, kUi);
}

Samples FxItemTouch(int rate) {
    Rng rng(Rng::SeedOf("item_touch"));
    Bus b(rate, 0.45, false);
    // Rises exactly one octave; edge 0 leaves a plain sine.
    Chirp(b, 0.0, 0.16, 480.0f, 960.0f, 0.8f, 0.0f, 0.004f, 0.25f);
    Modal(b, 0.05, MidiHz(79), 0.25, 0.3f, MalletTone(0.3f), rng);  // G5
    Reverb room(rate, 0.3f, 0.4f, 0.15f);
    b.Apply(room);
    return Finish(b, kUi);
}

Samples FxItemBroom(int rate) {
    Rng rng(Rng::SeedOf("item_broom"));
    Bus strokes(rate, 0.75, false);
    NoiseSweep(strokes, 0.0, 0.3, 1500.0f, 4200.0f, 0.8f, 0.8f, 0.35f, rng);
    // The back stroke starts 10 ms after the first one ends and sweeps the other way. Both end by
    // 0.65 s, together with the low layer below.
    NoiseSweep(strokes, 0.31, 0.34, 4200.0f, 1300.0f, 0.8f, 1.0f, 0.3f, rng);
    NoiseSweep(strokes, 0.0, 0.65, 400.0f, 700.0f, 0.6f, 0.25f, 0.5f, rng);  // body of the swish
    // Bristles: a fast uneven flutter on top of the strokes.
    OnePole rattle;
    rattle.SetCutoff(45.0f, static_cast<float>(rate));
    // Applied once all strokes are in the bus, so they share one flutter. The 0.55 floor keeps the
    // swish from dropping out between bristles.
    for (float& v : strokes.Samples()) v *= 0.55f + 2.5f * std::fabs(rattle.Lp(rng.Bipolar()));
    return Finish(strokes, kFx);
}

Samples FxItemMagic(int rate) {
    Rng rng(Rng::SeedOf("item_magic"));
    Bus b(rate, 2.4, false);
    // Augmented shimmer chord swelling in, then twinkles from a whole-tone scale.
    SubTone pad;
    pad.saw = 0.3f;
    pad.sine = 1.0f;
    pad.unison = 3;
    pad.spreadCents = 12.0f;
    pad.attack = 0.25f;
    pad.sustain = 1.0f;
    pad.release = 0.5f;
    pad.cutoff = 2500.0f;
    pad.vibDepth = 0.15f;
    pad.vibRate = 6.0f;
    pad.vibDelay = 0.1f;
    for (int m : {72, 76, 80, 84}) Sub(b, 0.0, MidiHz(static_cast<float>(m)), 0.75, 0.14f, pad, rng);
    constexpr int kWhole[] = {84, 86, 88, 90, 92, 94, 96, 98};
    const ModalTone twinkle = BellTone(0.45f);
    for (int i = 0; i < 30; ++i) {
        // Each twinkle gets its own slot of about 28 ms plus up to 30 ms of jitter, which spreads
        // them evenly without a steady beat. Neighbours may swap order, which is harmless since
        // voices are summed.
        const double t = 0.05 + 0.85 * (i / 30.0) + rng.Range(0.0f, 0.03f);
        Modal(b, t, MidiHz(static_cast<float>(kWhole[rng.Int(8)])), 0.2, rng.Range(0.06f, 0.16f), twinkle, rng);
    }
    NoiseSweep(b, 0.0, 1.0, 5000.0f, 9500.0f, 3.0f, 0.12f, 0.4f, rng);
    Echo echo(rate, 0.13f, 0.35f, 0.3f, 6000.0f);
    b.Apply(echo);
    Reverb hall(rate, 0.75f, 0.3f, 0.35f);
    b.Apply(hall);
    return Finish(b, kFx);
}

Samples FxItemUndo(int rate) {
    Bus b(rate, 0.6, false);
    // Tape-rewind chirps falling, then one blip back up to where we were.
    const float starts[] = {1500.0f, 1250.0f, 1050.0f};
    // Chirps of 60 ms every 65 ms leave a 5 ms gap, so they stay separate. Each falls to 0.55 of
    // its start, the first from 1500 to 825 Hz.
    for (int i = 0; i < 3; ++i) Chirp(b, 0.065 * i, 0.06, starts[i], starts[i] * 0.55f, 0.55f, 0.6f, 0.003f, 0.2f);
    Chirp(b, 0.21, 0.17, 500.0f, 1400.0f, 0.8f, 0.35f, 0.004f, 0.3f);
    Echo echo(rate, 0.07f, 0.25f, 0.25f, 4000.0f);
    b.Apply(echo);
    return Finish(b, kFx);
}

Samples FxGameOver(int rate) {
    Rng rng(Rng::SeedOf("gameover"));
    Bus b(rate, 3.5, false);
    // Muted trombone sighing down a chromatic line to a long wobbling note.
    SubTone bone = Brass();
    bone.cutoff = 450.0f;
    bone.envCutoff = 1.6f;
    bone.filterDecay = 0.25f;
    // Vibrato waits 0.3 s and then needs a third of a second to reach full depth. The 0.36 s notes
    // hardly get any, while the last one wobbles fully from about 0.63 s in.
    bone.vibDepth = 0.35f;
    bone.vibRate = 4.5f;
    bone.vibDelay = 0.3f;
    bone.formantHz = 700.0f;
    bone.formantMix = 0.6f;
    // The gaps are longer than the 10 ms that Line still counts as legato, so each note gets a new
    // attack, scoop and filter opening.
    const std::vector<LineNote> sigh = {{0.00, 0.36, MidiHz(67), 0.8f},
                                        {0.42, 0.78, MidiHz(66), 0.75f},
                                        {0.84, 1.20, MidiHz(65), 0.7f},
                                        {1.28, 2.30, MidiHz(64), 0.75f}};
    Line(b, sigh, bone, rng);
    PluckTone bass;
    bass.decay = 2.0f;
    bass.bright = 0.15f;
    Pluck(b, 1.28, MidiHz(40), 1.0, 0.5f, bass, rng);  // E2 under the last note
    Reverb room(rate, 0.55f, 0.45f, 0.25f);
    b.Apply(room);
    return Finish(b, MasterOpts{-3.0f, 1.15f, -14.0f, 0.0f, true});
}

Samples FxFireworks(int rate) {
    Rng rng(Rng::SeedOf("fireworks"));
    Bus b(rate, 2.2, false);
    Chirp(b, 0.0, 0.42, 650.0f, 1900.0f, 0.12f, 0.0f, 0.05f, 2.0f);   // launch whistle
    NoiseSweep(b, 0.0, 0.42, 2000.0f, 5000.0f, 2.0f, 0.06f, 0.8f, rng);
    DrumTone bang;
    bang.hzStart = 95.0f;
    bang.hzEnd = 38.0f;
    bang.pitchTime = 0.05f;
    bang.toneDecay = 0.45f;
    bang.noiseAmp = 1.1f;
    bang.noiseMode = DrumTone::NoiseMode::kLow;
    bang.noiseHz = 1400.0f;
    bang.noiseDecay = 0.6f;
    Drum(b, 0.45, 1.0f, bang, rng);
    // Two crackles in different bands and densities overlap, so the shower does not sound like a
    // single source.
    Crackle(b, 0.55, 1.35, 140.0f, 20.0f, 0.9f, 4200.0f, rng);
    Crackle(b, 0.6, 1.1, 60.0f, 10.0f, 0.7f, 2500.0f, rng);
    // Drum has finished with the tone by the time it returns, so this change affects only the
    // second bang.
    bang.noiseHz = 800.0f;  // a further one, duller
    Drum(b, 1.05, 0.45f, bang, rng);
    Crackle(b, 1.12, 0.85, 90.0f, 15.0f, 0.45f, 3500.0f, rng);
    Echo echo(rate, 0.23f, 0.25f, 0.25f, 2000.0f);
    b.Apply(echo);
    Reverb outdoors(rate, 0.6f, 0.5f, 0.2f);
    b.Apply(outdoors);
    return Finish(b, MasterOpts{-3.0f, 1.3f, -16.0f, 0.0f, true});
}

Samples FxApplause(int rate) {
    Rng rng(Rng::SeedOf("applause"));
    const double dur = 2.5;
    Bus b(rate, dur + 0.3, false);
    // A small crowd: each clapper keeps their own pace and hand tone, joins
    // within the first moments and stops somewhere in the last second.
    constexpr int kClappers = 28;
    DrumTone clap;
    // Without a tone part, Drum also takes the length from the noise decay alone.
    clap.toneAmp = 0.0f;
    clap.noiseAmp = 1.0f;
    clap.noiseQ = 1.1f;
    for (int c = 0; c < kClappers; ++c) {
        const float pace = rng.Range(3.6f, 5.6f);
        const float loud = rng.Range(0.35f, 1.0f);
        clap.noiseHz = rng.Range(750.0f, 2600.0f);
        clap.noiseDecay = rng.Range(0.035f, 0.07f);
        const double stop = rng.Range(1.5f, 2.45f);
        for (double t = rng.Range(0.0f, 0.25f); t < stop; t += 1.0 / pace) {
            // The jitter is added to a copy, not to t, so a clapper strays around the beat without
            // drifting from their pace.
            const double at = t + rng.Range(-0.012f, 0.012f);
            // Claps swell from 0.4 at the start to 0.4 + 2.4 * 0.25 = 1.0 at a quarter of a
            // second, where the ramp meets the constant.
            const float fade = at < 0.25 ? static_cast<float>(0.4 + 2.4 * at) : 1.0f;
            // Jitter can pull the first clap to just before zero, so the start time is clamped.
            Drum(b, std::max(0.0, at), loud * fade * rng.Range(0.75f, 1.0f), clap, rng);
        }
    }
    Reverb hall(rate, 0.55f, 0.45f, 0.3f);
    b.Apply(hall);
    return Finish(b, MasterOpts{-3.0f, 1.25f, -15.0f, 0.0f, true});
}

Samples FxPopupOpen(int rate) {
    Rng rng(Rng::SeedOf("popup_open"));
    Bus b(rate, 0.4, false);
    // The chirp ends on 880 Hz, the pitch of the A5 that follows it.
    Chirp(b, 0.0, 0.13, 420.0f, 880.0f, 0.7f, 0.15f, 0.004f, 0.4f);
    Modal(b, 0.09, MidiHz(81), 0.2, 0.35f, MalletTone(0.25f), rng);  // A5
    Reverb room(rate, 0.3f, 0.4f, 0.15f);
    b.Apply(room);
    return Finish(b, kUi);
}

Samples FxPopupClose(int rate) {
    Rng rng(Rng::SeedOf("popup_close"));
    Bus b(rate, 0.32, false);
    Chirp(b, 0.0, 0.13, 880.0f, 380.0f, 0.7f, 0.15f, 0.003f, 0.3f);
    Drum(b, 0.11, 0.35f, Thud(200.0f, 110.0f, 0.07f), rng);
    return Finish(b, kUi);
}

Samples FxCoin(int rate) {
    Bus b(rate, 0.7, false);
    FmTone coin;
    coin.ratio = 2.0f;
    coin.index = 1.1f;
    coin.indexT60 = 0.4f;
    coin.attack = 0.002f;
    coin.decay = 0.9f;
    coin.release = 0.05f;
    Fm(b, 0.0, MidiHz(83), 0.075, 0.6f, coin);   // B5
    // The first note needs a short release to make way for the second. Changing the tone between
    // the calls lets only the second one ring.
    coin.release = 0.45f;
    Fm(b, 0.075, MidiHz(88), 0.08, 0.7f, coin);  // E6, left to ring
    Reverb room(rate, 0.3f, 0.4f, 0.12f);
    b.Apply(room);
    return Finish(b, kFx);
}

Samples FxUnlock(int rate) {
    Rng rng(Rng::SeedOf("unlock"));
    Bus b(rate, 2.8, false);
    // Ta-ta-ta taaa, ta-taaaa: two brass parts a third apart.
    const SubTone horn = Brass();
    const std::vector<LineNote> top = {{0.00, 0.10, MidiHz(67), 0.8f}, {0.13, 0.23, MidiHz(67), 0.8f},
                                       {0.26, 0.36, MidiHz(67), 0.8f}, {0.39, 0.85, MidiHz(72), 1.0f},
                                       {0.92, 1.05, MidiHz(71), 0.85f}, {1.08, 2.05, MidiHz(76), 1.0f}};
    const std::vector<LineNote> low = {{0.00, 0.10, MidiHz(64), 0.6f}, {0.13, 0.23, MidiHz(64), 0.6f},
                                       {0.26, 0.36, MidiHz(64), 0.6f}, {0.39, 0.85, MidiHz(67), 0.75f},
                                       {0.92, 1.05, MidiHz(67), 0.65f}, {1.08, 2.05, MidiHz(72), 0.75f}};
    // Each part is its own Line call, since a line plays one note at a time. The low part has the
    // same timing and must keep it for the chords to line up.
    Line(b, top, horn, rng);
    Line(b, low, horn, rng);
    PluckTone bass;
    bass.decay = 1.5f;
    bass.bright = 0.2f;
    Pluck(b, 0.39, MidiHz(48), 0.5, 0.6f, bass, rng);
    Pluck(b, 1.08, MidiHz(48), 1.0, 0.7f, bass, rng);
    // Timpani roll into the last chord, then a cymbal.
    DrumTone timp;
    timp.hzStart = 110.0f;
    timp.hzEnd = 98.0f;
    timp.pitchTime = 0.05f;
    timp.toneDecay = 0.9f;
    timp.noiseAmp = 0.15f;
    timp.noiseMode = DrumTone::NoiseMode::kLow;
    timp.noiseHz = 500.0f;
    // Eight strokes 20 ms apart grow from 0.12 to 0.33. The last falls at 1.06 s, just ahead of
    // the main hit at 1.08.
    for (int i = 0; i < 8; ++i) Drum(b, 0.92 + 0.02 * i, 0.12f + 0.03f * i, timp, rng);
    Drum(b, 1.08, 0.7f, timp, rng);
    DrumTone crash;
    crash.toneAmp = 0.0f;
    crash.noiseAmp = 0.35f;
    crash.noiseMode = DrumTone::NoiseMode::kHigh;
    crash.noiseHz = 5000.0f;
    crash.noiseDecay = 1.4f;
    crash.noiseAttack = 0.002f;
    Drum(b, 1.08, 1.0f, crash, rng);
    Reverb hall(rate, 0.65f, 0.4f, 0.3f);
    b.Apply(hall);
    return Finish(b, kFx);
}

Samples FxBuilding(int rate) {
    Rng rng(Rng::SeedOf("building"));
    Bus b(rate, 1.9, false);
    const DrumTone wood = Tick(780.0f, 0.06f, 2200.0f);
    Drum(b, 0.0, 0.6f, wood, rng);  // knock, knock...
    Drum(b, 0.11, 0.7f, wood, rng);
    const ModalTone mallet = MalletTone(0.7f);
    constexpr int kRise[] = {72, 76, 79, 84, 88};  // ...and up it goes: C E G C E
    for (int i = 0; i < 5; ++i) Modal(b, 0.24 + 0.085 * i, MidiHz(static_cast<float>(kRise[i])), 0.3, 0.55f, mallet, rng);
    const ModalTone bell = BellTone(1.0f);
    // The bell chord rings for at most 1.1 s, so it ends at 1.82 s, inside the 1.9 s bus.
    for (int m : {72, 79, 84, 88}) Modal(b, 0.72, MidiHz(static_cast<float>(m)), 0.9, 0.25f, bell, rng);
    Reverb room(rate, 0.45f, 0.4f, 0.22f);
    b.Apply(room);
    return Finish(b, kFx);
}

}  // namespace cb::synth
