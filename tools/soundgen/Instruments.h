#pragma once
// Playable voices (each note renders straight into a Bus) and the little
// score notation the music is written in.
#include <vector>

#include "Dsp.h"

namespace cb::synth {

// ---------------------------------------------------------------- voices --

// Karplus-Strong string: a noise burst circulating in a tuned, damped delay.
struct PluckTone {
    float decay = 2.0f;      // seconds to -60 dB while the string rings
    float bright = 0.5f;     // 0 = dull thumb pluck .. 1 = bright pick
    float pluckPos = 0.2f;   // where along the string it is plucked (0..0.5)
    float bend = 0.0f;       // semitones off pitch at the attack, gliding in
    float bendTime = 0.04f;  // time constant of that glide
    float vibDepth = 0.0f;   // semitones
    float vibRate = 5.0f;
    float vibDelay = 0.25f;  // vibrato fades in after this long
    float release = 0.1f;    // ring-out after the written length
    float attack = 0.0015f;
};
void Pluck(Bus& bus, double t, float hz, double len, float amp, const PluckTone& tone, Rng& rng);

// Modal voice: a sum of exponentially decaying partials (bells, mallets,
// piano strings), each one a two-multiply resonator.
struct Partial {
    float ratio;  // to the fundamental
    float amp;
    float t60;    // seconds
};
struct ModalTone {
    std::vector<Partial> partials;
    float release = 0.2f;     // t60 once the note's length is over (damper)
    float attack = 0.001f;
    float strike = 0.0f;      // noise thump of the hammer/mallet
    float strikeHz = 2500.0f; // brightness of that thump
};
void Modal(Bus& bus, double t, float hz, double len, float amp, const ModalTone& tone, Rng& rng);
ModalTone PianoTone();
ModalTone BellTone(float t60);
ModalTone MalletTone(float t60);  // marimba/glockenspiel family
ModalTone MusicBoxTone();

// Two-operator FM.
struct FmTone {
    float ratio = 1.0f;         // modulator : carrier
    float index = 1.5f;         // modulation index at the attack
    float indexT60 = 0.5f;      // how quickly the index falls...
    float indexFloor = 0.2f;    // ...to this fraction of itself
    float attack = 0.003f;
    float decay = 1.0f;         // t60 towards the sustain level
    float sustain = 0.0f;
    float release = 0.1f;       // t60 after the note's length
    float vibDepth = 0.0f;      // semitones
    float vibRate = 5.0f;
    float detuneCents = 0.0f;   // adds a second, detuned carrier
};
void Fm(Bus& bus, double t, float hz, double len, float amp, const FmTone& tone);

// Oscillators through a resonant low-pass: reeds, bowed strings, brass,
// synths. Lines are monophonic and slide between touching notes.
struct SubTone {
    float saw = 1.0f;
    float pulse = 0.0f;
    float duty = 0.5f;
    float sine = 0.0f;
    int unison = 1;             // detuned copies of the oscillators
    float spreadCents = 0.0f;
    float attack = 0.01f;
    float decay = 0.3f;         // t60 from the peak to the sustain level
    float sustain = 0.7f;
    float release = 0.15f;      // t60
    float cutoff = 2000.0f;     // Hz, resting
    float envCutoff = 0.0f;     // octaves added at the filter envelope's peak
    float filterDecay = 0.3f;   // t60 of the filter envelope
    float keyTrack = 0.0f;      // cutoff follows pitch (1 = fully)
    float resonance = 0.7f;     // filter Q
    float vibDepth = 0.0f;      // semitones
    float vibRate = 5.0f;
    float vibDelay = 0.2f;
    float glide = 0.0f;         // time constant of slides between touching notes
    float scoop = 0.0f;         // semitones below the note at a fresh attack
    float noise = 0.0f;         // breath/bow noise relative to the tone
    float formantHz = 0.0f;     // optional body resonance...
    float formantMix = 0.0f;    // ...and how much of it
};
struct LineNote {
    double t0, t1;  // seconds
    float hz;
    float amp;
};
void Line(Bus& bus, const std::vector<LineNote>& notes, const SubTone& tone, Rng& rng);
void Sub(Bus& bus, double t, float hz, double len, float amp, const SubTone& tone, Rng& rng);

// Tuned membrane plus filtered noise: kicks, snares, hats, hand drums.
struct DrumTone {
    float hzStart = 160.0f, hzEnd = 55.0f;
    float pitchTime = 0.03f;    // time constant of the pitch drop
    float toneAmp = 1.0f;
    float toneDecay = 0.3f;     // t60
    float noiseAmp = 0.0f;
    float noiseDecay = 0.05f;   // t60
    float noiseHz = 3000.0f;
    float noiseQ = 0.8f;
    enum class NoiseMode { kBand, kHigh, kLow } noiseMode = NoiseMode::kBand;
    float noiseAttack = 0.0005f;
};
void Drum(Bus& bus, double t, float amp, const DrumTone& tone, Rng& rng);

// --------------------------------------------------------------- scores --

// Bars and beats to seconds. swing is where the off-beat eighth falls
// within its beat: 0.5 is straight, 2/3 a triplet swing.
struct Timeline {
    double bpm = 120.0;
    int beatsPerBar = 4;
    int bars = 8;
    double swing = 0.5;

    double BeatSec() const { return 60.0 / bpm; }
    double LoopBeats() const { return static_cast<double>(beatsPerBar) * bars; }
    double LoopSec() const { return LoopBeats() * BeatSec(); }
    double Sec(double beat) const;
};

// One note of a melody line. Written as text, space separated:
//   [marks]PITCH[:BEATS]     PITCH = C4, F#5, Bb3 ... or r for a rest
// BEATS carries over to the next note when left out; "|" is a bar line for
// the reader only. Marks: '>' accent, '.' soft, '^' bent into, '~' ornament.
struct Note {
    double beat;
    double len;
    int midi;
    float vel;
    char mark;
};
std::vector<Note> Notes(const char* text, double startBeat = 0.0);

// Chord symbols with lengths, e.g. "Am:3 E7:3 Dm7:2 G7:2".
struct Chord {
    double beat;
    double len;
    int root;                // pitch class, C = 0
    std::vector<int> tones;  // semitones above the root, root included
};
std::vector<Chord> Chords(const char* text, double startBeat = 0.0);
// The chord's tones from lowMidi upwards, count of them.
std::vector<int> Voicing(const Chord& chord, int lowMidi, int count);
// The lowest root at or above lowMidi, optionally a number of chord tones up.
int ChordTone(const Chord& chord, int lowMidi, int step = 0);

}  // namespace cb::synth
