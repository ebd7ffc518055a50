#pragma once
#include <cstdint>
#include <string>
#include <vector>

// City Bricks sound synthesiser: every sound effect and city music track is
// made from code at start-up or build time, so the game ships no recordings.
// Rendering is deterministic: the same clip at the same rate always gives
// the same samples.
namespace cb::synth {

// Names of every clip Render() knows, effects first, then the city music
// tracks ("music_seoul", ...).
std::vector<std::string> ClipNames();

// True for the looping city tracks: their last sample leads into the first.
bool IsMusic(const std::string& clipName);

// Renders one clip as mono 16-bit samples at sampleRate (8000..96000 Hz).
// Unknown names or rates outside that range give an empty vector.
std::vector<int16_t> Render(const std::string& clipName, int sampleRate);

// A RIFF/WAVE file image: PCM, mono, 16-bit, little-endian.
std::vector<uint8_t> EncodeWav(const std::vector<int16_t>& samples, int sampleRate);

// Writes EncodeWav() to path. Throws std::runtime_error when the file
// cannot be written.
void WriteWav(const std::string& path, const std::vector<int16_t>& samples, int sampleRate);

}  // namespace cb::synth
