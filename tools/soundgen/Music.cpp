// City music. Each track renders into looping buses, so a note or echo that
// rings past the last bar comes back in at the first: the loop has no seam.
#include "Clips.h"
#include "Instruments.h"

namespace cb::synth {

namespace {

// Every track is brought to the same loudness, a few dB under the effects,
// with its peaks held under the effects' ceiling.
constexpr MasterOpts kMusic{-3.0f, 1.0f, 0.0f, -20.0f, false};

// Every track has the same form: its tune (A), the tune again with more
// going on (A'), a middle part of its own (B) and a bridge half as long that
// leads back to the top, where the loop starts over.
enum class Part { kA, kAgain, kB, kBridge };

struct Song {
    // `sectionBars`: the bars of A, A' and B each.
    Song(int sampleRate, Timeline timeline, int sectionBars, const char* name)
        : tl(Form(timeline, sectionBars)), rate(sampleRate), section(sectionBars), rng(Rng::SeedOf(name)),
          main(NewBus()) {}

    Bus NewBus() const { return Bus(rate, tl.LoopSec(), true); }
    double At(double beat) const { return tl.Sec(beat); }
    double Len(double beat, double len) const { return tl.Sec(beat + len) - tl.Sec(beat); }
    double Bar(int bar) const { return static_cast<double>(bar) * tl.beatsPerBar; }
    // The first beat of a part.
    double Start(Part p) const { return Bar(section * static_cast<int>(p)); }
    Part PartOf(int bar) const { return static_cast<Part>(std::min(3, bar / section)); }
    // The bar's place within its part, from 0.
    int BarIn(int bar) const { return bar % section; }
    bool LastBarOf(int bar) const {
        return bar + 1 == tl.bars || (bar + 1) % section == 0;
    }

    template <class Fn>  // fn(bar, first beat of that bar), for every bar
    void EachBar(Fn fn) const {
        for (int bar = 0; bar < tl.bars; ++bar) fn(bar, Bar(bar));
    }

    static Timeline Form(Timeline t, int sectionBars) {
        t.bars = sectionBars * 3 + sectionBars / 2;
        return t;
    }

    Timeline tl;
    int rate;
    int section;
    Rng rng;
    Bus main;
};

// A part's chords or notes with the part's first beat added.
std::vector<Chord> PartChords(const Song& s, Part p, const char* text) { return Chords(text, s.Start(p)); }
std::vector<Note> PartNotes(const Song& s, Part p, const char* text) { return Notes(text, s.Start(p)); }
template <class T>
std::vector<T> Joined(std::initializer_list<std::vector<T>> parts) {
    std::vector<T> out;
    for (const auto& part : parts) out.insert(out.end(), part.begin(), part.end());
    return out;
}

// The whole loop: the tune (or verse) for A and again for A', then the
// middle part and the bridge, each from its part's first beat.
std::vector<Note> FormNotes(const Song& s, const char* tune, const char* middle, const char* bridge) {
    return Joined({PartNotes(s, Part::kA, tune), PartNotes(s, Part::kAgain, tune), PartNotes(s, Part::kB, middle),
                   PartNotes(s, Part::kBridge, bridge)});
}
std::vector<Chord> FormChords(const Song& s, const char* verse, const char* middle, const char* bridge) {
    return Joined({PartChords(s, Part::kA, verse), PartChords(s, Part::kAgain, verse), PartChords(s, Part::kB, middle),
                   PartChords(s, Part::kBridge, bridge)});
}

// Written notes to timed line notes; `legato` stretches each note to meet the
// next one so the voice slides, otherwise notes keep `gate` of their length.
std::vector<LineNote> ToLine(const Song& s, const std::vector<Note>& notes, float transpose, float amp, double gate,
                             bool legato) {
    std::vector<LineNote> out;
    for (size_t i = 0; i < notes.size(); ++i) {
        const Note& n = notes[i];
        double end = n.beat + n.len * gate;
        if (legato && i + 1 < notes.size() && notes[i + 1].beat - (n.beat + n.len) < 1e-6) end = notes[i + 1].beat;
        out.push_back({s.At(n.beat), s.At(end), MidiHz(static_cast<float>(n.midi) + transpose), n.vel * amp});
    }
    return out;
}

// A held tone that repeats exactly with the loop: whole cycles only.
void LoopDrone(Bus& bus, float hz, float amp, float sawMix, double phase0) {
    const double n = static_cast<double>(bus.Size());
    const double cycles = std::max(1.0, std::round(hz * n / bus.Rate()));
    const double inc = cycles / n;
    const float dt = static_cast<float>(inc);
    float* d = bus.Data();
    for (int64_t i = 0; i < bus.Size(); ++i) {
        const double p = phase0 + inc * static_cast<double>(i);
        const float ph = static_cast<float>(p - std::floor(p));
        const float saw = 2.0f * ph - 1.0f - PolyBlep(ph, dt);
        d[i] += amp * (sawMix * saw + (1.0f - sawMix) * SinCycles(ph));
    }
}

DrumTone Kick(float decay) {
    DrumTone d;
    d.hzStart = 150.0f;
    d.hzEnd = 48.0f;
    d.pitchTime = 0.03f;
    d.toneDecay = decay;
    d.noiseAmp = 0.2f;
    d.noiseMode = DrumTone::NoiseMode::kLow;
    d.noiseHz = 1500.0f;
    d.noiseDecay = 0.02f;
    return d;
}

DrumTone Snare(float noiseHz, float decay) {
    DrumTone d;
    d.hzStart = 240.0f;
    d.hzEnd = 180.0f;
    d.pitchTime = 0.02f;
    d.toneAmp = 0.5f;
    d.toneDecay = 0.1f;
    d.noiseAmp = 1.0f;
    d.noiseHz = noiseHz;
    d.noiseQ = 0.55f;
    d.noiseDecay = decay;
    return d;
}

DrumTone Noise(DrumTone::NoiseMode mode, float hz, float q, float decay, float attack) {
    DrumTone d;
    d.toneAmp = 0.0f;
    d.noiseAmp = 1.0f;
    d.noiseMode = mode;
    d.noiseHz = hz;
    d.noiseQ = q;
    d.noiseDecay = decay;
    d.noiseAttack = attack;
    return d;
}

DrumTone Hat(float decay) { return Noise(DrumTone::NoiseMode::kHigh, 7000.0f, 0.8f, decay, 0.0005f); }

void Mixdown(Song& s, float roomSize, float damp, float wet) {
    Reverb room(s.rate, roomSize, damp, wet);
    s.main.Apply(room);
}

}  // namespace

// Seoul: pyeongjo pentatonic on G in a lilting 12/8. Gayageum plucks with
// wide vibrato on held notes, a bowed ajaeng drone and janggu strokes. A'
// brings in a daegeum flute over the tune, B climbs to E with longer notes,
// and the bridge thins to the drone and a few strokes.
Samples MusicSeoul(int rate) {
    Song s(rate, {312.0, 12, 8, 0.5}, 8, "music_seoul");  // counted in eighths, 104 dotted crotchets
    PluckTone gayageum;
    gayageum.decay = 2.4f;
    gayageum.bright = 0.35f;
    gayageum.pluckPos = 0.18f;
    gayageum.vibDepth = 0.45f;
    gayageum.vibRate = 4.5f;
    gayageum.vibDelay = 0.3f;
    gayageum.release = 0.3f;
    gayageum.bendTime = 0.06f;
    const char* tune =
        "D5:3 E5:1 D5:2 C5:3 A4:3 | G4:3 A4:1 C5:2 ~D5:6 | E5:2 G5:1 E5:3 D5:2 C5:1 A4:3 | C5:3 D5:1 C5:2 ~A4:6 |"
        "D5:3 E5:1 G5:2 ^A5:3 G5:3 | E5:2 D5:1 E5:3 ~G5:6 | A5:2 G5:1 E5:3 D5:2 E5:1 C5:3 | A4:3 C5:1 A4:2 ~G4:6";
    const char* middle =
        "E5:6 G5:3 A5:3 | G5:3 E5:3 ~D5:6 | C5:3 D5:1 E5:2 ~A5:6 | G5:2 A5:1 G5:3 ~E5:6 |"
        "E5:3 G5:3 A5:2 C6:1 A5:3 | G5:3 E5:1 D5:2 ~E5:6 | C5:3 D5:3 E5:3 G5:3 | ^A5:6 G5:3 D5:3";
    const char* bridge = "r:6 E5:3 D5:3 | ~C5:12 | r:6 A4:3 C5:3 | ~D5:9 E5:1 D5:2";
    const std::vector<Note> melody = FormNotes(s, tune, middle, bridge);
    for (const Note& n : melody) {
        PluckTone t = gayageum;
        if (n.mark == '^') t.bend = -1.0f;
        if (n.mark == '~') t.vibDepth = 0.7f;
        Pluck(s.main, s.At(n.beat), MidiHz(static_cast<float>(n.midi)), s.Len(n.beat, n.len), n.vel * 0.9f, t, s.rng);
    }
    // Daegeum: the bamboo flute takes the tune an octave up the second time.
    SubTone daegeum;
    daegeum.saw = 0.1f;
    daegeum.sine = 1.0f;
    daegeum.cutoff = 2800.0f;
    daegeum.attack = 0.09f;
    daegeum.sustain = 0.85f;
    daegeum.release = 0.2f;
    daegeum.vibDepth = 0.3f;
    daegeum.vibRate = 4.5f;
    daegeum.vibDelay = 0.3f;
    daegeum.noise = 0.3f;
    daegeum.glide = 0.04f;
    daegeum.scoop = 0.7f;
    Line(s.main, ToLine(s, PartNotes(s, Part::kAgain, tune), 12.0f, 0.22f, 0.95, true), daegeum, s.rng);
    // Low strings: root and fifth on the big beats, octave answers between.
    PluckTone low = gayageum;
    low.decay = 3.0f;
    low.bright = 0.25f;
    low.vibDepth = 0.2f;
    const char* roots = "G5:12 G5:12 C5:12 D5:12 G5:12 E5:12 C5:12 G5:12";
    const std::vector<Chord> chords =
        FormChords(s, roots, "E5:12 E5:12 A5:12 C5:12 E5:12 D5:12 C5:12 D5:12", "C5:12 D5:12 E5:12 D5:12");
    for (const Chord& c : chords) {
        const int r = ChordTone(c, 43);  // from G2 up
        const bool bridgeBar = c.beat >= s.Start(Part::kBridge);
        Pluck(s.main, s.At(c.beat), MidiHz(static_cast<float>(r)), s.Len(c.beat, 6), 0.42f, low, s.rng);
        if (bridgeBar) continue;  // the bridge keeps only the bar's first string
        Pluck(s.main, s.At(c.beat + 6), MidiHz(static_cast<float>(r + 7)), s.Len(c.beat + 6, 6), 0.34f, low, s.rng);
        Pluck(s.main, s.At(c.beat + 3), MidiHz(static_cast<float>(r + 12)), s.Len(c.beat + 3, 3), 0.2f, low, s.rng);
        Pluck(s.main, s.At(c.beat + 9), MidiHz(static_cast<float>(r + 12)), s.Len(c.beat + 9, 3), 0.2f, low, s.rng);
    }
    // Ajaeng: a rough bowed drone on G and D, breathing with the loop.
    Bus drone = s.NewBus();
    LoopDrone(drone, MidiHz(43), 0.05f, 0.8f, 0.0);
    LoopDrone(drone, MidiHz(50), 0.035f, 0.8f, 0.3);
    FilterFx dark;
    dark.svf.Set(650.0f, 0.9f, static_cast<float>(rate));
    drone.Apply(dark);
    s.main.Mix(drone, 1.0f);
    // Janggu: "kung" on the drum's left head, "deok" with the stick.
    DrumTone kung;
    kung.hzStart = 135.0f;
    kung.hzEnd = 78.0f;
    kung.pitchTime = 0.04f;
    kung.toneDecay = 0.35f;
    kung.noiseAmp = 0.2f;
    kung.noiseMode = DrumTone::NoiseMode::kLow;
    kung.noiseHz = 600.0f;
    kung.noiseDecay = 0.08f;
    DrumTone deok;
    deok.hzStart = 430.0f;
    deok.hzEnd = 310.0f;
    deok.pitchTime = 0.01f;
    deok.toneAmp = 0.4f;
    deok.toneDecay = 0.07f;
    deok.noiseAmp = 0.8f;
    deok.noiseHz = 2600.0f;
    deok.noiseQ = 1.5f;
    deok.noiseDecay = 0.05f;
    s.EachBar([&](int bar, double b) {
        const Part part = s.PartOf(bar);
        if (part == Part::kBridge) {
            // A stroke a bar, and a run of stick strokes into the top.
            Drum(s.main, s.At(b), 0.45f, kung, s.rng);
            if (s.LastBarOf(bar))
                for (int k = 0; k < 6; ++k) Drum(s.main, s.At(b + 6 + k), 0.15f + 0.04f * k, deok, s.rng);
            return;
        }
        Drum(s.main, s.At(b), 0.55f, kung, s.rng);
        Drum(s.main, s.At(b), 0.35f, deok, s.rng);
        Drum(s.main, s.At(b + 3), 0.3f, deok, s.rng);
        Drum(s.main, s.At(b + 5), 0.3f, kung, s.rng);
        Drum(s.main, s.At(b + 6), 0.45f, kung, s.rng);
        Drum(s.main, s.At(b + 8), 0.25f, deok, s.rng);
        Drum(s.main, s.At(b + 9), 0.35f, kung, s.rng);
        Drum(s.main, s.At(b + 11), 0.18f, deok, s.rng);
        if (part == Part::kB) {  // the middle part doubles the stick strokes
            Drum(s.main, s.At(b + 1), 0.14f, deok, s.rng);
            Drum(s.main, s.At(b + 7), 0.14f, deok, s.rng);
        }
    });
    Mixdown(s, 0.65f, 0.4f, 0.28f);
    return Finish(s.main, kMusic);
}

// Tokyo: in-scale on A (A Bb D E F). Bright koto with an echo, a low koto
// ostinato, a soft synth pad and a quiet lo-fi beat. A' adds a breathy
// shakuhachi an octave down, B turns to D minor with a tune of its own, and
// the bridge drops the beat for the pad and a few plucks.
Samples MusicTokyo(int rate) {
    Song s(rate, {104.0, 4, 8, 0.5}, 8, "music_tokyo");
    PluckTone koto;
    koto.decay = 1.6f;
    koto.bright = 0.75f;
    koto.pluckPos = 0.12f;
    koto.release = 0.25f;
    koto.bendTime = 0.08f;
    Bus kotoBus = s.NewBus();
    const char* tune =
        "E5:1 F5:0.5 E5:0.5 D5:1 Bb4:1 | A4:1.5 Bb4:0.5 A4:1 E4:1 | F4:0.5 A4:0.5 Bb4:1 D5:1 E5:0.5 F5:0.5 |"
        "^E5:3 r:1 | A5:1 F5:0.5 E5:0.5 F5:1 E5:0.5 D5:0.5 | Bb4:1.5 D5:0.5 Bb4:1 A4:1 |"
        "F4:0.5 E4:0.5 F4:0.5 A4:0.5 Bb4:1 D5:0.5 Bb4:0.5 | ^A4:3 |"
        "A3:0.125 Bb3 D4 E4 F4 A4 Bb4 D5";  // a quick sweep up the strings into the repeat
    const char* middle =
        "D5:2 F5:1 E5:1 | D5:1 Bb4:1 A4:2 | F5:1.5 E5:0.5 D5:1 E5:1 | ^A5:4 |"
        "Bb5:1 A5:1 F5:1 E5:1 | D5:1.5 E5:0.5 F5:2 | E5:1 D5:1 Bb4:1 D5:1 | ^E5:3 r:1";
    const char* bridge = "r:2 A5:1 F5:1 | E5:4 | r:2 D5:1 Bb4:1 | A4:2 r:1 A3:0.125 Bb3 D4 E4 F4 A4 Bb4 D5";
    const std::vector<Note> melody = FormNotes(s, tune, middle, bridge);
    for (const Note& n : melody) {
        PluckTone t = koto;
        if (n.mark == '^') t.bend = -1.0f;
        Pluck(kotoBus, s.At(n.beat), MidiHz(static_cast<float>(n.midi)), s.Len(n.beat, n.len), n.vel * 0.85f, t, s.rng);
    }
    const char* verse = "A5:4 Bbmaj7:4 Dm:4 Bb:4 A5:4 Bbmaj7:4 Dm:4 A5:4";
    const std::vector<Chord> chords =
        FormChords(s, verse, "Dm:4 Bb:4 F:4 A5:4 Dm:4 Bbmaj7:4 Dm:4 A5:4", "Bbmaj7:4 Dm:4 Bbmaj7:4 A5:4");
    PluckTone lowKoto = koto;
    lowKoto.decay = 1.2f;
    lowKoto.bright = 0.5f;
    for (const Chord& c : chords) {
        if (c.beat >= s.Start(Part::kBridge)) continue;  // the bridge rests the low strings
        const int r = ChordTone(c, 45);
        for (int i = 0; i < 8; ++i) {
            const double b = c.beat + 0.5 * i;
            const int m = r + (i % 4 == 2 ? 12 : i % 2 ? 7 : 0);  // root, fifth, octave, fifth
            Pluck(kotoBus, s.At(b), MidiHz(static_cast<float>(m)), s.Len(b, 0.5), i % 2 ? 0.22f : 0.3f, lowKoto, s.rng);
        }
    }
    Echo echo(rate, static_cast<float>(s.Len(0, 0.75)), 0.25f, 0.22f, 3500.0f);
    kotoBus.Apply(echo);
    s.main.Mix(kotoBus, 1.0f);

    // Shakuhachi: breathy, sliding into its notes, under the tune the second time.
    SubTone shakuhachi;
    shakuhachi.saw = 0.1f;
    shakuhachi.sine = 1.0f;
    shakuhachi.cutoff = 1800.0f;
    shakuhachi.attack = 0.08f;
    shakuhachi.sustain = 0.8f;
    shakuhachi.release = 0.2f;
    shakuhachi.vibDepth = 0.25f;
    shakuhachi.vibRate = 4.0f;
    shakuhachi.vibDelay = 0.35f;
    shakuhachi.noise = 0.45f;
    shakuhachi.scoop = 1.0f;
    shakuhachi.glide = 0.05f;
    std::vector<Note> held;
    for (const Note& n : PartNotes(s, Part::kAgain, tune))
        if (n.len >= 0.5) held.push_back(n);
    Line(s.main, ToLine(s, held, -12.0f, 0.24f, 0.95, true), shakuhachi, s.rng);

    SubTone pad;
    pad.saw = 0.6f;
    pad.sine = 0.6f;
    pad.unison = 2;
    pad.spreadCents = 9.0f;
    pad.attack = 0.6f;
    pad.sustain = 0.9f;
    pad.decay = 1.5f;
    pad.release = 0.8f;
    pad.cutoff = 900.0f;
    for (const Chord& c : chords)
        for (int m : Voicing(c, 55, 4))
            Sub(s.main, s.At(c.beat), MidiHz(static_cast<float>(m)), s.Len(c.beat, c.len), 0.1f, pad, s.rng);

    DrumTone rim;
    rim.hzStart = 900.0f;
    rim.hzEnd = 820.0f;
    rim.toneAmp = 0.4f;
    rim.toneDecay = 0.03f;
    rim.noiseAmp = 0.6f;
    rim.noiseHz = 3000.0f;
    rim.noiseDecay = 0.03f;
    const DrumTone shaker = Noise(DrumTone::NoiseMode::kHigh, 6000.0f, 0.8f, 0.06f, 0.012f);
    const DrumTone kick = Kick(0.25f);
    s.EachBar([&](int bar, double b) {
        const Part part = s.PartOf(bar);
        if (part == Part::kBridge) {
            // Only the shaker, and the rim counting back in.
            for (int i = 0; i < 8; ++i) Drum(s.main, s.At(b + 0.5 * i), i % 2 ? 0.07f : 0.05f, shaker, s.rng);
            if (s.LastBarOf(bar))
                for (int k = 0; k < 4; ++k) Drum(s.main, s.At(b + k), 0.12f + 0.03f * k, rim, s.rng);
            return;
        }
        Drum(s.main, s.At(b), 0.45f, kick, s.rng);
        Drum(s.main, s.At(b + 2.5), 0.35f, kick, s.rng);
        if (part == Part::kB) Drum(s.main, s.At(b + 1.5), 0.25f, kick, s.rng);
        Drum(s.main, s.At(b + 1), 0.2f, rim, s.rng);
        Drum(s.main, s.At(b + 3), 0.2f, rim, s.rng);
        if (part != Part::kA && s.LastBarOf(bar)) Drum(s.main, s.At(b + 3.5), 0.16f, rim, s.rng);
        for (int i = 0; i < 8; ++i) Drum(s.main, s.At(b + 0.5 * i), i % 2 ? 0.09f : 0.06f, shaker, s.rng);
    });
    Mixdown(s, 0.6f, 0.35f, 0.24f);
    return Finish(s.main, kMusic);
}

// Paris: a quick musette waltz in A minor. Three-reed accordion melody with
// the left hand's bass on one and chords on two and three. A' doubles the
// tune an octave down, B turns to C major, and the bridge slows the tune to
// a bar a note over the dominant, the brushes resting at first.
Samples MusicParis(int rate) {
    Song s(rate, {168.0, 3, 16, 0.5}, 16, "music_paris");
    SubTone reeds;
    reeds.saw = 0.5f;
    reeds.pulse = 0.6f;
    reeds.duty = 0.3f;
    reeds.unison = 3;
    reeds.spreadCents = 13.0f;  // the wet musette tuning
    reeds.attack = 0.025f;
    reeds.decay = 0.4f;
    reeds.sustain = 0.85f;
    reeds.release = 0.07f;
    reeds.cutoff = 2400.0f;
    reeds.keyTrack = 0.3f;
    reeds.resonance = 0.8f;
    reeds.formantHz = 1250.0f;
    reeds.formantMix = 0.4f;
    const char* tune =
        "E5:1 A5:1 C6:1 | B5:0.5 A5:0.5 E5:2 | F5:0.5 E5:0.5 D5:1 B4:1 | E5:1.5 D5:0.5 B4:1 |"
        "D5:1 G#5:1 B5:1 | A5:0.5 G#5:0.5 D5:2 | C5:0.5 B4:0.5 A4:1 E5:1 | A4:2 E5:1 |"
        "F5:1 A5:1 D6:1 | C6:0.5 A5:0.5 F5:2 | E5:1 A5:1 C6:1 | B5:0.5 A5:0.5 E5:2 |"
        "D5:0.5 E5:0.5 F5:0.5 E5:0.5 D5:0.5 B4:0.5 | G#4:1 B4:1 E5:1 |"
        "A4:0.5 B4:0.5 C5:0.5 B4:0.5 A4:0.5 G#4:0.5 | A4:1 B4:0.5 C5:0.5 D5:0.5 D#5:0.5";
    const char* middle =
        "G5:1 E5:1 C5:1 | D5:0.5 E5:0.5 F5:2 | F5:1 D5:1 B4:1 | G4:2 B4:1 |"
        "D5:1 F5:1 A5:1 | G5:0.5 F5:0.5 D5:2 | E5:1 G5:1 C6:1 | C6:2 G5:1 |"
        "A5:1 C6:1 A5:1 | F5:0.5 E5:0.5 F5:2 | G5:1 E5:1 C5:1 | C#5:0.5 D5:0.5 E5:1 G5:1 |"
        "F5:1 A5:1 F5:1 | D5:0.5 E5:0.5 F5:0.5 E5:0.5 D5:0.5 B4:0.5 | C5:2 E5:1 | G#4:1 B4:1 D5:1";
    const char* bridge = "F5:3 | E5:1.5 D5:1.5 | C5:3 | A4:3 | D#5:3 | F#5:1.5 A5:1.5 | G#5:3 | B4:1 D5:1 D#5:1";
    Line(s.main, ToLine(s, FormNotes(s, tune, middle, bridge), 0.0f, 0.5f, 0.9, false), reeds, s.rng);
    // The second time round a lower reed plays along.
    SubTone lowReed = reeds;
    lowReed.unison = 1;
    lowReed.cutoff = 1500.0f;
    Line(s.main, ToLine(s, PartNotes(s, Part::kAgain, tune), -12.0f, 0.28f, 0.9, false), lowReed, s.rng);

    const char* verse = "Am:3 Am:3 E7:3 E7:3 E7:3 E7:3 Am:3 Am:3 Dm:3 Dm:3 Am:3 Am:3 E7:3 E7:3 Am:3 E7:3";
    const std::vector<Chord> chords =
        FormChords(s, verse, "C:3 C:3 G7:3 G7:3 G7:3 G7:3 C:3 C:3 F:3 F:3 C:3 A7:3 Dm:3 G7:3 C:3 E7:3",
                   "Dm:3 Dm:3 Am:3 Am:3 B7:3 B7:3 E7:3 E7:3");
    SubTone bass = reeds;
    bass.unison = 1;
    bass.cutoff = 500.0f;
    bass.keyTrack = 0.0f;
    bass.formantMix = 0.0f;
    SubTone chord = reeds;
    chord.unison = 2;
    chord.cutoff = 1700.0f;
    chord.formantMix = 0.0f;
    int bar = 0;
    for (const Chord& c : chords) {
        const int root = ChordTone(c, 40);  // from E2
        const int b = bar % 2 == 0 ? root : ChordTone(c, 36, 2);  // alternate root and fifth
        Sub(s.main, s.At(c.beat), MidiHz(static_cast<float>(b)), s.Len(c.beat, 0.8), 0.3f, bass, s.rng);
        for (int beat = 1; beat < 3; ++beat)
            for (int m : Voicing(c, 57, 3))
                Sub(s.main, s.At(c.beat + beat), MidiHz(static_cast<float>(m)), s.Len(c.beat + beat, 0.4), 0.09f,
                    chord, s.rng);
        ++bar;
    }
    const DrumTone brush = Noise(DrumTone::NoiseMode::kBand, 3500.0f, 0.6f, 0.09f, 0.006f);
    s.EachBar([&](int bar, double b) {
        const Part part = s.PartOf(bar);
        if (part == Part::kBridge && s.BarIn(bar) < 4) return;
        Drum(s.main, s.At(b + 1), 0.05f, brush, s.rng);
        Drum(s.main, s.At(b + 2), 0.05f, brush, s.rng);
        if (part == Part::kB) Drum(s.main, s.At(b + 2.5), 0.035f, brush, s.rng);
    });
    Mixdown(s, 0.5f, 0.45f, 0.2f);
    return Finish(s.main, kMusic);
}

// New York: swing in C. Piano comping on the Charleston beat with a bop
// line on top, walking upright bass, ride cymbal and feathered kick. A'
// doubles the line two octaves down in the bass's register for its last
// bars, B moves to F, and the bridge is stop-time over a pedal bass.
Samples MusicNewYork(int rate) {
    Song s(rate, {120.0, 4, 8, 0.64}, 8, "music_newyork");
    const ModalTone piano = PianoTone();
    const char* tune =
        "r:0.5 E5:0.5 G5:0.5 B5:0.5 A5:1 G5:1 | r:0.5 C#5:0.5 E5:0.5 G5:0.5 Bb5:0.5 A5:0.5 G5:1 |"
        "F5:0.5 E5:0.5 D5:0.5 F5:0.5 A5:1 C6:1 | B5:0.5 A5:0.5 G5:0.5 F5:0.5 D5:1 r:1 |"
        "E5:0.5 G5:0.5 B5:1 A5:0.5 G5:0.5 E5:0.5 C#5:0.5 | D5:0.5 F5:0.5 A5:0.5 C6:0.5 B5:0.5 G5:0.5 F5:0.5 D5:0.5 |"
        "E5:1.5 D5:0.5 C#5:0.5 E5:0.5 G5:0.5 Bb5:0.5 | A5:1 F5:0.5 D5:0.5 B4:0.5 D5:0.5 F5:0.5 G5:0.5";
    const char* middle =
        "A5:1 C6:0.5 A5:0.5 G5:0.5 F5:0.5 E5:1 | r:0.5 D5:0.5 F5:0.5 Ab5:0.5 G5:0.5 F5:0.5 D5:1 |"
        "E5:0.5 G5:0.5 B5:0.5 D6:0.5 C6:1 B5:1 | A5:0.5 G5:0.5 E5:0.5 C#5:0.5 E5:1 r:1 |"
        "D5:0.5 F5:0.5 A5:1 G5:0.5 F5:0.5 D5:0.5 B4:0.5 | G5:1.5 F5:0.5 D5:0.5 B4:0.5 G4:1 |"
        "E5:0.5 G5:0.5 C6:1 A5:0.5 C#5:0.5 E5:1 | D5:0.5 F5:0.5 A5:0.5 C6:0.5 B5:1 G5:1";
    const char* bridge = "r:4 | r:4 | E5:0.5 G5:0.5 B5:0.5 A5:0.5 r:2 | F5:0.5 A5:0.5 C6:0.5 B5:0.5 G5:0.5 F5:0.5 D5:1";
    const std::vector<Note> line = FormNotes(s, tune, middle, bridge);
    const double unison = s.Start(Part::kAgain) + 16;  // A' from its fifth bar
    for (const Note& n : line) {
        const float amp = n.vel * (n.beat - std::floor(n.beat) > 0.1 ? 0.42f : 0.5f);
        Modal(s.main, s.At(n.beat), MidiHz(static_cast<float>(n.midi)), s.Len(n.beat, n.len * 0.9), amp, piano, s.rng);
        if (n.beat >= unison && n.beat < s.Start(Part::kB))
            Modal(s.main, s.At(n.beat), MidiHz(static_cast<float>(n.midi - 24)), s.Len(n.beat, n.len * 0.9), amp * 0.6f,
                  piano, s.rng);
    }

    const char* verse = "Cmaj7:4 A7:4 Dm7:4 G7:4 Em7:2 A7:2 Dm7:2 G7:2 Cmaj7:2 A7:2 Dm7:2 G7:2";
    const std::vector<Chord> chords =
        FormChords(s, verse, "Fmaj7:4 Bb7:4 Em7:4 A7:4 Dm7:4 G7:4 Cmaj7:2 A7:2 Dm7:2 G7:2",
                   "Dm7:4 G7:4 Em7:2 A7:2 Dm7:2 G7:2");
    for (const Chord& c : chords) {
        const std::vector<int> voice = Voicing(c, 52, 4);
        // Whole-bar chords: short on one, long on the and of two. Half-bar
        // chords: the second of the pair pushed an eighth early. The
        // bridge's stops: one short chord on each bar's first beat.
        const bool stop = c.beat >= s.Start(Part::kBridge) && c.beat < s.Start(Part::kBridge) + 8;
        const bool second = c.len < 4 && std::fmod(c.beat, 4.0) > 1.0;
        const double hits[2][2] = {{0.0, 0.35}, {1.5, 1.2}};
        const int count = c.len < 4 || stop ? 1 : 2;
        for (int h = 0; h < count; ++h) {
            const double at = c.len < 4 ? c.beat - (second ? 0.5 : 0.0) : c.beat + hits[h][0];
            const double len = c.len < 4 ? 0.9 : hits[h][1];
            for (size_t i = 0; i < voice.size(); ++i)
                Modal(s.main, s.At(at) + 0.006 * i, MidiHz(static_cast<float>(voice[i])), s.Len(at, len), 0.1f, piano,
                      s.rng);
        }
    }

    PluckTone upright;
    upright.decay = 1.1f;
    upright.bright = 0.12f;
    upright.pluckPos = 0.25f;
    upright.release = 0.1f;
    const char* walk =
        "C3 B2 A2 G2 | A2 C#3 E3 C#3 | D3 C3 A2 F2 | G2 A2 B2 D3 | E3 D3 C#3 A2 | D3 F2 G2 B2 | C3 E3 A2 C#3 | D3 F2 G2 B2";
    const std::vector<Note> bassLine = FormNotes(
        s, walk,
        "F2 A2 C3 E3 | Bb2 D3 F3 Ab2 | E2 G2 B2 D3 | A2 C#3 E3 G2 | D3 F3 A2 C3 | G2 B2 D3 F2 | C3 E3 A2 C#3 |"
        "D3 F2 G2 B2",
        "D3:4 | G2:4 | E3:1 E3 A2 A2 | D3 F2 G2 B2");
    for (const Note& n : bassLine)
        Pluck(s.main, s.At(n.beat), MidiHz(static_cast<float>(n.midi)), s.Len(n.beat, n.len * 0.92),
              0.6f, upright, s.rng);

    DrumTone ride = Noise(DrumTone::NoiseMode::kHigh, 5500.0f, 0.7f, 0.5f, 0.001f);
    ModalTone ping;
    ping.partials = {{1.0f, 0.5f, 0.8f}, {1.53f, 0.35f, 0.6f}, {2.11f, 0.25f, 0.4f}};
    ping.release = 0.8f;
    const DrumTone chick = Noise(DrumTone::NoiseMode::kBand, 6000.0f, 0.9f, 0.05f, 0.003f);
    const DrumTone brush = Noise(DrumTone::NoiseMode::kBand, 2500.0f, 0.6f, 0.12f, 0.006f);
    const DrumTone feather = Kick(0.2f);
    s.EachBar([&](int bar, double b) {
        const bool stop = s.PartOf(bar) == Part::kBridge && s.BarIn(bar) < 2;
        for (double r : {0.0, 1.0, 1.5, 2.0, 3.0, 3.5}) {
            const bool skip = r == 1.5 || r == 3.5;
            Drum(s.main, s.At(b + r), skip ? 0.1f : 0.16f, ride, s.rng);
            Modal(s.main, s.At(b + r), 2650.0f, 0.5, skip ? 0.05f : 0.08f, ping, s.rng);
        }
        Drum(s.main, s.At(b + 1), 0.2f, chick, s.rng);
        Drum(s.main, s.At(b + 3), 0.2f, chick, s.rng);
        if (stop) return;  // the stops keep only the ride and the hi-hat
        for (int k = 0; k < 4; ++k) Drum(s.main, s.At(b + k), 0.12f, feather, s.rng);
        const float busy = s.PartOf(bar) == Part::kB ? 0.5f : 0.3f;
        for (int k = 0; k < 8; ++k)
            if (s.rng.Chance(busy)) Drum(s.main, s.At(b + 0.5 * k), s.rng.Range(0.04f, 0.1f), brush, s.rng);
    });
    Mixdown(s, 0.5f, 0.5f, 0.2f);
    return Finish(s.main, kMusic);
}

// Dodge City: boom-chicka country in G. Twangy lead with bends and a
// slapback echo, strummed acoustic, bass on one and three, brushed train
// beat. A' adds a harmonica a sixth under the lead's long notes, B goes to C
// with a fiddle-high tune, and the bridge rides on the bass alone before the
// band comes back.
Samples MusicDodgeCity(int rate) {
    Song s(rate, {116.0, 4, 8, 0.5}, 8, "music_dodgecity");
    PluckTone twang;
    twang.decay = 1.8f;
    twang.bright = 0.85f;
    twang.pluckPos = 0.08f;
    twang.bendTime = 0.05f;
    twang.vibDepth = 0.15f;
    twang.vibRate = 5.5f;
    twang.vibDelay = 0.3f;
    twang.release = 0.1f;
    Bus lead = s.NewBus();
    const char* tune =
        "D4:0.5 E4:0.5 G4:1 ^A4:0.5 G4:0.5 E4:1 | ^G4:1 E4:0.5 D4:0.5 C4:1 E4:1 | D4:1 G4:0.5 A4:0.5 B4:1 D5:1 |"
        "^E5:1.5 D5:0.5 B4:1 A4:1 | B4:0.5 D5:0.5 E5:1 D5:0.5 B4:0.5 G4:1 | ^A4:0.5 G4:0.5 E4:1 G4:1 C5:1 |"
        "A4:1 F#4:0.5 A4:0.5 D5:1 C5:1 | B4:1.5 A4:0.5 ^G4:2";
    const char* middle =
        "E5:1 G5:1 E5:0.5 D5:0.5 C5:1 | B4:0.5 C5:0.5 D5:1 G4:2 | E5:1 G5:0.5 A5:0.5 G5:1 E5:1 | ^D5:3 r:1 |"
        "B4:0.5 D5:0.5 E5:1 G5:1 E5:1 | ^A5:1 G5:0.5 E5:0.5 C#5:2 | D5:1 F#5:0.5 A5:0.5 F#5:1 D5:1 |"
        "A4:1 B4:0.5 C5:0.5 D5:2";
    const char* bridge = "r:2 G4:1 A4:1 | B4:2 D5:2 | C#5:1 E5:1 G5:1 E5:1 | F#5:2 ^A5:2";
    for (const Note& n : FormNotes(s, tune, middle, bridge)) {
        PluckTone t = twang;
        if (n.mark == '^') t.bend = -2.0f;
        Pluck(lead, s.At(n.beat), MidiHz(static_cast<float>(n.midi)), s.Len(n.beat, n.len), n.vel * 0.8f, t, s.rng);
    }
    Echo slapback(rate, 0.11f, 0.15f, 0.45f, 3000.0f);
    lead.Apply(slapback);
    s.main.Mix(lead, 1.0f);
    // Harmonica: reedy, on the long notes of the tune's second time, a
    // chord tone below.
    SubTone harp;
    harp.saw = 0.4f;
    harp.pulse = 0.7f;
    harp.duty = 0.35f;
    harp.cutoff = 1900.0f;
    harp.attack = 0.04f;
    harp.sustain = 0.8f;
    harp.release = 0.12f;
    harp.vibDepth = 0.2f;
    harp.vibDelay = 0.3f;
    harp.noise = 0.12f;
    harp.formantHz = 1000.0f;
    harp.formantMix = 0.5f;

    const char* verse = "G:4 C:4 G:4 D:4 G:4 C:4 D:4 G:4";
    const std::vector<Chord> chords = FormChords(s, verse, "C:4 G:4 C:4 G:4 Em:4 A7:4 D:4 D7:4", "C:4 G:4 A7:4 D7:4");
    std::vector<Note> harmony;
    for (const Note& n : PartNotes(s, Part::kAgain, tune)) {
        if (n.len < 1.0) continue;
        for (const Chord& c : chords)
            if (n.beat >= c.beat && n.beat < c.beat + c.len) {
                // The highest chord tone under the note, at least a third down.
                const std::vector<int> tones = Voicing(c, n.midi - 9, 4);
                int below = tones.empty() ? n.midi - 12 : tones.front();
                for (int m : tones)
                    if (m <= n.midi - 3) below = m;
                harmony.push_back({n.beat, n.len, below, n.vel, 0});
                break;
            }
    }
    Line(s.main, ToLine(s, harmony, 0.0f, 0.2f, 0.85, false), harp, s.rng);

    PluckTone strum;
    strum.decay = 1.0f;
    strum.bright = 0.55f;
    strum.pluckPos = 0.2f;
    strum.release = 0.06f;
    PluckTone bass;
    bass.decay = 1.2f;
    bass.bright = 0.2f;
    bass.pluckPos = 0.3f;
    bass.release = 0.08f;
    for (const Chord& c : chords) {
        const bool bassOnly = c.beat >= s.Start(Part::kBridge) && c.beat < s.Start(Part::kBridge) + 8;
        const std::vector<int> shape = Voicing(c, 47, 6);
        for (double beat : {1.0, 3.0}) {  // down-strokes, low string first
            if (bassOnly) break;
            for (size_t i = 0; i < shape.size(); ++i)
                Pluck(s.main, s.At(c.beat + beat) + 0.011 * i, MidiHz(static_cast<float>(shape[i])), s.Len(0, 0.45),
                      0.12f, strum, s.rng);
        }
        for (double beat : {1.5, 3.5}) {  // light up-strokes on the top strings
            if (bassOnly) break;
            for (size_t i = 0; i < 3; ++i)
                Pluck(s.main, s.At(c.beat + beat) + 0.01 * i, MidiHz(static_cast<float>(shape[shape.size() - 1 - i])),
                      s.Len(0, 0.3), 0.07f, strum, s.rng);
        }
        const int root = ChordTone(c, 40);
        Pluck(s.main, s.At(c.beat), MidiHz(static_cast<float>(root)), s.Len(0, 0.9), 0.55f, bass, s.rng);
        Pluck(s.main, s.At(c.beat + 2), MidiHz(static_cast<float>(ChordTone(c, root - 12, 2))), s.Len(0, 0.9), 0.45f,
              bass, s.rng);
        if (bassOnly) {  // a walk up between the two
            Pluck(s.main, s.At(c.beat + 1), MidiHz(static_cast<float>(ChordTone(c, root, 1))), s.Len(0, 0.9), 0.35f,
                  bass, s.rng);
            Pluck(s.main, s.At(c.beat + 3), MidiHz(static_cast<float>(root + 2)), s.Len(0, 0.9), 0.35f, bass, s.rng);
        }
    }
    const DrumTone brush = Noise(DrumTone::NoiseMode::kBand, 3000.0f, 0.6f, 0.13f, 0.004f);
    const DrumTone kick = Kick(0.2f);
    s.EachBar([&](int bar, double b) {
        const Part part = s.PartOf(bar);
        const bool quiet = part == Part::kBridge && s.BarIn(bar) < 2;
        for (int k = 0; k < 8; ++k) {
            if (quiet && k % 2) continue;
            const bool back = k == 2 || k == 6;
            const float offbeat = part == Part::kB ? 0.14f : 0.11f;
            Drum(s.main, s.At(b + 0.5 * k), back ? 0.35f : (k % 2 ? offbeat : 0.07f), brush, s.rng);
        }
        if (quiet) return;
        Drum(s.main, s.At(b), 0.3f, kick, s.rng);
        Drum(s.main, s.At(b + 2), 0.25f, kick, s.rng);
    });
    Mixdown(s, 0.4f, 0.5f, 0.15f);
    return Finish(s.main, kMusic);
}

// Cairo: maqam hijaz on D over a darbuka maqsum. Oud plays the tune with
// tremolo on held notes, a nay joins an octave up for the second half; in A'
// it plays all of it. B moves to G and the upper octave, and the bridge is
// the oud alone over the drone and drum, rolling back to the top.
Samples MusicCairo(int rate) {
    Song s(rate, {104.0, 4, 8, 0.5}, 8, "music_cairo");
    PluckTone oud;
    oud.decay = 1.3f;
    oud.bright = 0.45f;
    oud.pluckPos = 0.15f;
    oud.release = 0.08f;
    const char* tune =
        "D4:0.5 Eb4:0.5 F#4:1 G4:0.5 F#4:0.5 Eb4:1 | D4:1 Eb4:0.5 F#4:0.5 ~A4:2 | Bb4:0.5 A4:0.5 G4:0.5 F#4:0.5 G4:1 A4:1 |"
        "F#4:0.5 G4:0.5 F#4:0.5 Eb4:0.5 ~D4:2 | A4:0.5 Bb4:0.5 C5:1 D5:0.5 C5:0.5 Bb4:1 | A4:1 Bb4:0.5 A4:0.5 G4:1 F#4:1 |"
        "G4:0.5 A4:0.5 Bb4:0.5 A4:0.5 G4:0.5 F#4:0.5 Eb4:1 | ~D4:3 C4:0.5 Eb4:0.5";
    const char* middle =
        "G4:0.5 A4:0.5 Bb4:1 C5:0.5 D5:0.5 Eb5:1 | D5:1 C5:0.5 Bb4:0.5 ~A4:2 | Bb4:0.5 C5:0.5 D5:0.5 C5:0.5 Bb4:1 A4:1 |"
        "G4:0.5 A4:0.5 Bb4:0.5 A4:0.5 ~G4:2 | D5:0.5 Eb5:0.5 F#5:1 G5:0.5 F#5:0.5 Eb5:1 | D5:1 Eb5:0.5 D5:0.5 C5:1 Bb4:1 |"
        "A4:0.5 Bb4:0.5 C5:0.5 Bb4:0.5 A4:0.5 G4:0.5 F#4:1 | ~G4:2 A4:1 F#4:1";
    const char* bridge = "~D4:4 | r:2 Eb4:1 F#4:1 | ~G4:2 F#4:1 Eb4:1 | D4:2 C4:1 Eb4:1";
    const std::vector<Note> notes = FormNotes(s, tune, middle, bridge);
    for (const Note& n : notes) {
        const float hz = MidiHz(static_cast<float>(n.midi));
        if (n.mark == '~') {  // risha tremolo: re-struck every sixteenth
            for (double b = 0; b < n.len - 0.01; b += 0.25)
                Pluck(s.main, s.At(n.beat + b), hz, s.Len(n.beat + b, 0.25), b == 0 ? 0.8f : 0.45f, oud, s.rng);
        } else {
            Pluck(s.main, s.At(n.beat), hz, s.Len(n.beat, n.len), n.vel * 0.9f, oud, s.rng);
        }
    }
    SubTone nay;
    nay.saw = 0.15f;
    nay.sine = 1.0f;
    nay.cutoff = 2500.0f;
    nay.attack = 0.07f;
    nay.sustain = 0.9f;
    nay.release = 0.15f;
    nay.vibDepth = 0.2f;
    nay.vibRate = 5.0f;
    nay.vibDelay = 0.25f;
    nay.noise = 0.35f;
    nay.glide = 0.03f;
    nay.scoop = 0.5f;
    // The nay: the second half of A and of B, all of A'.
    std::vector<Note> nayNotes;
    for (const Note& n : notes) {
        const double at = n.beat;
        const bool inA = at >= 16.0 && at < s.Start(Part::kAgain);
        const bool inAgain = at >= s.Start(Part::kAgain) && at < s.Start(Part::kB);
        const bool inB = at >= s.Start(Part::kB) + 16.0 && at < s.Start(Part::kBridge);
        if (inA || inAgain || inB) nayNotes.push_back(n);
    }
    Line(s.main, ToLine(s, nayNotes, 12.0f, 0.3f, 0.95, true), nay, s.rng);

    // Low oud on the tonic and fifth (G and D in the middle part), over a quiet drone.
    for (int bar = 0; bar < s.tl.bars; ++bar) {
        const Part part = s.PartOf(bar);
        if (part == Part::kBridge && s.BarIn(bar) < 2) continue;
        const int low = part == Part::kB ? 43 : 38;
        Pluck(s.main, s.At(s.Bar(bar)), MidiHz(static_cast<float>(low)), s.Len(0, 1.8), 0.45f, oud, s.rng);
        Pluck(s.main, s.At(s.Bar(bar) + 2), MidiHz(static_cast<float>(low + 7)), s.Len(0, 1.8), 0.35f, oud, s.rng);
    }
    Bus drone = s.NewBus();
    LoopDrone(drone, MidiHz(38), 0.04f, 0.7f, 0.0);
    LoopDrone(drone, MidiHz(45), 0.025f, 0.7f, 0.5);
    FilterFx dark;
    dark.svf.Set(500.0f, 0.8f, static_cast<float>(rate));
    drone.Apply(dark);
    s.main.Mix(drone, 1.0f);

    DrumTone doum;
    doum.hzStart = 115.0f;
    doum.hzEnd = 85.0f;
    doum.pitchTime = 0.05f;
    doum.toneDecay = 0.4f;
    doum.noiseAmp = 0.15f;
    doum.noiseMode = DrumTone::NoiseMode::kLow;
    doum.noiseHz = 800.0f;
    doum.noiseDecay = 0.05f;
    DrumTone tek;
    tek.hzStart = 720.0f;
    tek.hzEnd = 610.0f;
    tek.pitchTime = 0.01f;
    tek.toneAmp = 0.3f;
    tek.toneDecay = 0.04f;
    tek.noiseAmp = 1.0f;
    tek.noiseHz = 3600.0f;
    tek.noiseQ = 1.0f;
    tek.noiseDecay = 0.06f;
    DrumTone ka = tek;
    ka.noiseHz = 2500.0f;
    const DrumTone riq = Noise(DrumTone::NoiseMode::kHigh, 7500.0f, 0.9f, 0.1f, 0.002f);
    s.EachBar([&](int bar, double b) {
        const Part part = s.PartOf(bar);
        // Maqsum in eighths: DUM tek . tek DUM . tek .
        Drum(s.main, s.At(b), 0.8f, doum, s.rng);
        Drum(s.main, s.At(b + 0.5), 0.35f, tek, s.rng);
        Drum(s.main, s.At(b + 1.5), 0.4f, tek, s.rng);
        Drum(s.main, s.At(b + 2), 0.7f, doum, s.rng);
        Drum(s.main, s.At(b + 3), 0.4f, tek, s.rng);
        Drum(s.main, s.At(b + 1), 0.15f, ka, s.rng);
        Drum(s.main, s.At(b + 2.5), 0.15f, ka, s.rng);
        if (bar % 4 == 3) {  // roll into the next phrase
            for (int k = 0; k < 4; ++k) Drum(s.main, s.At(b + 3.25 + 0.25 * k), 0.18f + 0.05f * k, k % 2 ? ka : tek, s.rng);
        } else {
            Drum(s.main, s.At(b + 3.5), 0.15f, ka, s.rng);
        }
        if (part == Part::kBridge) return;  // the bridge drops the riq
        for (int k = 0; k < 8; ++k) Drum(s.main, s.At(b + 0.5 * k + 0.25), part == Part::kB ? 0.08f : 0.06f, riq, s.rng);
    });
    Mixdown(s, 0.55f, 0.4f, 0.22f);
    return Finish(s.main, kMusic);
}

// Hong Kong: a Canto-pop ballad groove in D. Erhu sliding over electric
// piano, string pad, synth bass and a pop beat. A' sets a dizi an octave
// over the tune, B is the chorus, higher, on G A F#m Bm, and the bridge
// drops the beat and bass under the keys and strings.
Samples MusicHongKong(int rate) {
    Song s(rate, {100.0, 4, 8, 0.5}, 8, "music_hongkong");
    SubTone erhu;
    erhu.saw = 1.0f;
    erhu.cutoff = 2600.0f;
    erhu.resonance = 0.9f;
    erhu.keyTrack = 0.3f;
    erhu.attack = 0.06f;
    erhu.decay = 0.6f;
    erhu.sustain = 0.85f;
    erhu.release = 0.12f;
    erhu.vibDepth = 0.3f;
    erhu.vibRate = 5.8f;
    erhu.vibDelay = 0.15f;
    erhu.glide = 0.025f;
    erhu.scoop = 0.6f;
    erhu.noise = 0.08f;
    erhu.formantHz = 1100.0f;
    erhu.formantMix = 0.8f;
    const char* tune =
        "F#5:1.5 E5:0.5 D5:1 E5:1 | E5:1 A4:1 B4:0.5 D5:0.5 E5:1 | F#5:1.5 A5:0.5 F#5:0.5 E5:0.5 D5:1 |"
        "B4:2 A4:1 B4:0.5 D5:0.5 | A5:1.5 F#5:0.5 E5:1 F#5:1 | E5:1 D5:0.5 B4:0.5 A4:2 |"
        "B4:0.5 D5:0.5 E5:1 F#5:1 A5:1 | B5:1.5 A5:0.5 F#5:0.5 E5:0.5 D5:0.5 E5:0.5";
    const char* chorus =
        "D6:1.5 B5:0.5 A5:1 B5:1 | C#6:1.5 A5:0.5 E5:2 | F#5:1 A5:1 C#6:1 A5:1 | B5:2 F#5:2 |"
        "G5:1 F#5:0.5 E5:0.5 B5:1 A5:1 | A5:1.5 G5:0.5 F#5:1 E5:1 | F#5:1 E5:0.5 D5:0.5 E5:1 F#5:1 | E5:3 r:1";
    const char* bridge = "r:2 F#5:1 A5:1 | G5:2 D5:2 | E5:1 G5:1 B5:1 A5:1 | ^A5:3 r:1";
    Bus lead = s.NewBus();
    Line(lead, ToLine(s, FormNotes(s, tune, chorus, bridge), 0.0f, 0.6f, 0.97, true), erhu, s.rng);
    Echo echo(rate, static_cast<float>(s.Len(0, 0.5)), 0.2f, 0.18f, 3000.0f);
    lead.Apply(echo);
    s.main.Mix(lead, 1.0f);
    // Dizi: a bright bamboo flute an octave over the tune the second time.
    SubTone dizi;
    dizi.saw = 0.2f;
    dizi.sine = 1.0f;
    dizi.cutoff = 3200.0f;
    dizi.attack = 0.05f;
    dizi.sustain = 0.85f;
    dizi.release = 0.15f;
    dizi.vibDepth = 0.25f;
    dizi.vibRate = 5.5f;
    dizi.vibDelay = 0.2f;
    dizi.noise = 0.25f;
    dizi.glide = 0.03f;
    Line(s.main, ToLine(s, PartNotes(s, Part::kAgain, tune), 12.0f, 0.2f, 0.95, true), dizi, s.rng);

    const char* verse = "D:4 A:4 Bm:4 G:4 D:4 A:4 Bm:4 G:2 A:2";
    const std::vector<Chord> chords = FormChords(s, verse, "G:4 A:4 F#m:4 Bm:4 Em:4 A:4 D:4 A:4", "Bm:4 G:4 Em:4 A:4");
    FmTone keys;
    keys.ratio = 1.0f;
    keys.index = 1.8f;
    keys.indexT60 = 0.8f;
    keys.indexFloor = 0.3f;
    keys.decay = 2.5f;
    keys.sustain = 0.2f;
    keys.release = 0.25f;
    keys.detuneCents = 4.0f;
    SubTone strings;
    strings.saw = 1.0f;
    strings.cutoff = 1400.0f;
    strings.attack = 0.5f;
    strings.sustain = 1.0f;
    strings.release = 0.6f;
    SubTone bass;
    bass.saw = 0.6f;
    bass.pulse = 0.4f;
    bass.cutoff = 300.0f;
    bass.envCutoff = 1.5f;
    bass.filterDecay = 0.15f;
    bass.attack = 0.005f;
    bass.decay = 0.4f;
    bass.sustain = 0.6f;
    bass.release = 0.06f;
    for (const Chord& c : chords) {
        const bool bridge = c.beat >= s.Start(Part::kBridge);
        const std::vector<int> voice = Voicing(c, 57, 3);
        const double hits[3][2] = {{0.0, 1.4}, {1.5, 0.45}, {2.5, 1.4}};
        for (const auto& h : hits) {
            if (h[0] >= c.len) continue;
            for (int m : voice)
                Fm(s.main, s.At(c.beat + h[0]), MidiHz(static_cast<float>(m)), s.Len(0, std::min(h[1], c.len - h[0])),
                   0.12f, keys);
        }
        // The chorus lifts the strings an octave; the bridge lets them swell.
        const int stringsLow = c.beat >= s.Start(Part::kB) && !bridge ? 69 : 62;
        for (int m : Voicing(c, stringsLow, 3))
            Sub(s.main, s.At(c.beat), MidiHz(static_cast<float>(m)), s.Len(c.beat, c.len), bridge ? 0.07f : 0.05f,
                strings, s.rng);
        if (bridge) continue;
        const int root = ChordTone(c, 38);
        const double steps[5][3] = {{0.0, 0.7, 0}, {1.5, 0.4, 0}, {2.0, 0.7, 0}, {3.0, 0.4, 0}, {3.5, 0.4, 12}};
        for (const auto& st : steps) {
            if (st[0] >= c.len) continue;
            Sub(s.main, s.At(c.beat + st[0]), MidiHz(static_cast<float>(root + st[2])), s.Len(0, st[1]), 0.3f, bass,
                s.rng);
        }
    }
    const DrumTone kick = Kick(0.3f);
    const DrumTone snare = Snare(2200.0f, 0.18f);
    const DrumTone hat = Hat(0.05f), openHat = Hat(0.25f);
    s.EachBar([&](int bar, double b) {
        const Part part = s.PartOf(bar);
        if (part == Part::kBridge) {
            // Soft hats, and a snare run in the last bar back into the groove.
            for (int k = 0; k < 4; ++k) Drum(s.main, s.At(b + k), 0.07f, hat, s.rng);
            if (s.LastBarOf(bar))
                for (int k = 0; k < 8; ++k) Drum(s.main, s.At(b + 2 + 0.25 * k), 0.12f + 0.04f * k, snare, s.rng);
            return;
        }
        Drum(s.main, s.At(b), 0.8f, kick, s.rng);
        Drum(s.main, s.At(b + 1.5), 0.5f, kick, s.rng);
        Drum(s.main, s.At(b + 2), 0.7f, kick, s.rng);
        Drum(s.main, s.At(b + 1), 0.45f, snare, s.rng);
        Drum(s.main, s.At(b + 3), 0.45f, snare, s.rng);
        for (int k = 0; k < 7; ++k) Drum(s.main, s.At(b + 0.5 * k), k % 2 ? 0.1f : 0.14f, hat, s.rng);
        Drum(s.main, s.At(b + 3.5), 0.12f, openHat, s.rng);
        if (part == Part::kB && s.BarIn(bar) % 2 == 0) Drum(s.main, s.At(b), 0.1f, openHat, s.rng);
    });
    Mixdown(s, 0.6f, 0.4f, 0.25f);
    return Finish(s.main, kMusic);
}

// New City: synthwave in A minor. Sixteenth arpeggio through a dotted
// echo, wide saw pad, pumping octave bass, big roomy snare and a square
// lead. The lead answers only in A's second half, plays the whole of A' (an
// octave up the second time), has a tune of its own in B over F G Em Am, and
// the bridge is the arpeggio and pad alone with a snare build back in.
Samples MusicNewCity(int rate) {
    Song s(rate, {108.0, 4, 8, 0.5}, 8, "music_newcity");
    const char* verse = "Am:4 F:4 C:4 G:4 Am:4 F:4 C:4 G:4";
    const std::vector<Chord> chords = FormChords(s, verse, "F:4 G:4 Em:4 Am:4 F:4 G:4 Am:4 Am:4", "F:4 G:4 Am:4 E:4");
    SubTone arp;
    arp.saw = 0.7f;
    arp.pulse = 0.5f;
    arp.cutoff = 650.0f;
    arp.envCutoff = 2.5f;
    arp.filterDecay = 0.18f;
    arp.resonance = 1.6f;
    arp.attack = 0.002f;
    arp.decay = 0.3f;
    arp.sustain = 0.0f;
    arp.release = 0.08f;
    Bus arpBus = s.NewBus();
    for (const Chord& c : chords) {
        const std::vector<int> t = Voicing(c, 57, 4);
        const int order[8] = {t[0], t[1], t[2], t[3], t[1] + 12, t[3], t[2], t[1]};
        std::vector<LineNote> run;
        for (int k = 0; k < 16; ++k) {
            const double b = c.beat + 0.25 * k;
            run.push_back({s.At(b), s.At(b + 0.2), MidiHz(static_cast<float>(order[k % 8])), k % 4 == 0 ? 0.5f : 0.35f});
        }
        Line(arpBus, run, arp, s.rng);
    }
    Echo dotted(rate, static_cast<float>(s.Len(0, 0.75)), 0.4f, 0.35f, 3000.0f);
    arpBus.Apply(dotted);
    s.main.Mix(arpBus, 1.0f);

    SubTone pad;
    pad.saw = 1.0f;
    pad.unison = 3;
    pad.spreadCents = 14.0f;
    pad.cutoff = 1300.0f;
    pad.attack = 0.4f;
    pad.decay = 1.0f;
    pad.sustain = 1.0f;
    pad.release = 0.6f;
    SubTone bass;
    bass.saw = 1.0f;
    bass.cutoff = 240.0f;
    bass.envCutoff = 2.0f;
    bass.filterDecay = 0.12f;
    bass.resonance = 1.0f;
    bass.attack = 0.003f;
    bass.decay = 0.2f;
    bass.sustain = 0.5f;
    bass.release = 0.05f;
    for (const Chord& c : chords) {
        for (int m : Voicing(c, 52, 4))
            Sub(s.main, s.At(c.beat), MidiHz(static_cast<float>(m)), s.Len(c.beat, c.len), 0.07f, pad, s.rng);
        if (c.beat >= s.Start(Part::kBridge)) continue;  // no bass in the bridge
        const int root = ChordTone(c, 33);
        std::vector<LineNote> pulse;
        for (int k = 0; k < 8; ++k) {
            const double b = c.beat + 0.5 * k;
            pulse.push_back({s.At(b), s.At(b + 0.4), MidiHz(static_cast<float>(root + (k % 4 == 3 ? 12 : 0))), 0.45f});
        }
        Line(s.main, pulse, bass, s.rng);
    }
    SubTone square;
    square.saw = 0.3f;
    square.pulse = 1.0f;
    square.duty = 0.4f;
    square.cutoff = 2200.0f;
    square.envCutoff = 1.0f;
    square.filterDecay = 0.3f;
    square.attack = 0.01f;
    square.sustain = 0.8f;
    square.release = 0.2f;
    square.vibDepth = 0.2f;
    square.vibDelay = 0.3f;
    square.glide = 0.03f;
    Bus lead = s.NewBus();
    const char* tune = "E5:1.5 D5:0.5 C5:1 D5:1 | C5:1.5 A4:0.5 A4:2 | G4:1.5 C5:0.5 E5:1 G5:1 | F5:1 E5:1 D5:1 B4:1";
    const char* middle =
        "A5:1 G5:1 E5:1 C5:1 | D5:1.5 E5:0.5 F5:2 | G5:1 E5:1 B4:1 G4:1 | A4:4 |"
        "C5:0.5 D5:0.5 E5:1 F5:1 A5:1 | G5:1.5 F5:0.5 E5:1 D5:1 | E5:1 C5:1 A4:1 C5:1 | B4:2 E5:2";
    std::vector<Note> written = Joined({Notes(tune, s.Start(Part::kA) + 16), Notes(tune, s.Start(Part::kAgain)),
                                        PartNotes(s, Part::kB, middle)});
    for (Note n : Notes(tune, s.Start(Part::kAgain) + 16)) {
        n.midi += 12;
        written.push_back(n);
    }
    std::sort(written.begin(), written.end(), [](const Note& x, const Note& y) { return x.beat < y.beat; });
    Line(lead, ToLine(s, written, 0.0f, 0.42f, 0.9, false), square, s.rng);
    Echo leadEcho(rate, static_cast<float>(s.Len(0, 0.75)), 0.3f, 0.25f, 2500.0f);
    lead.Apply(leadEcho);
    s.main.Mix(lead, 1.0f);

    Bus snareBus = s.NewBus();
    const DrumTone kick = Kick(0.35f);
    const DrumTone snare = Snare(1800.0f, 0.25f);
    const DrumTone hat = Hat(0.04f);
    s.EachBar([&](int bar, double b) {
        if (s.PartOf(bar) == Part::kBridge) {
            for (int k = 0; k < 4; ++k) Drum(s.main, s.At(b + k + 0.5), 0.1f, hat, s.rng);
            if (s.LastBarOf(bar))  // the build: sixteenths rising into the top
                for (int k = 0; k < 16; ++k) Drum(snareBus, s.At(b + 0.25 * k), 0.12f + 0.03f * k, snare, s.rng);
            return;
        }
        for (int k = 0; k < 4; ++k) Drum(s.main, s.At(b + k), 0.85f, kick, s.rng);
        Drum(snareBus, s.At(b + 1), 0.6f, snare, s.rng);
        Drum(snareBus, s.At(b + 3), 0.6f, snare, s.rng);
        for (int k = 0; k < 4; ++k) Drum(s.main, s.At(b + k + 0.5), 0.12f, hat, s.rng);
        if (s.PartOf(bar) == Part::kB)
            for (int k = 0; k < 4; ++k) Drum(s.main, s.At(b + k + 0.25), 0.06f, hat, s.rng);
    });
    Reverb bigRoom(rate, 0.8f, 0.3f, 0.6f);
    snareBus.Apply(bigRoom);
    s.main.Mix(snareBus, 1.0f);
    Mixdown(s, 0.55f, 0.4f, 0.18f);
    return Finish(s.main, kMusic);
}

}  // namespace cb::synth
