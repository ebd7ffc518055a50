/*
 * Turns a clip name into mono 16-bit samples and packs samples into a WAV file. One constant table
 * ties each name to its render function and music flag, and the listing, the music query and
 * rendering all read it. EncodeWav builds the complete file image in memory, then WriteWav puts it
 * on disk. No sample rate is kept between calls, so pass the same one to rendering and encoding,
 * or playback speed and pitch change.
 */
#include "Synth.h"

#include <cstdio>
#include <stdexcept>

#include "Clips.h"

namespace cb::synth {

namespace {

struct ClipEntry {
    const char* name;
    Samples (*render)(int rate);
    bool music;
};

// Row order is the order ClipNames returns. Names must be unique, since lookup stops at the first
// match.
constexpr ClipEntry kClips[] = {
    {"drop", FxDrop, false},
    {"land", FxLand, false},
    {"merge", FxMerge, false},
    {"electric", FxElectric, false},
    {"combo", FxCombo, false},
    {"click", FxClick, false},
    {"item_touch", FxItemTouch, false},
    {"item_broom", FxItemBroom, false},
    {"item_magic", FxItemMagic, false},
    {"item_undo", FxItemUndo, false},
    {"gameover", FxGameOver, false},
    {"fireworks", FxFireworks, false},
    {"applause", FxApplause, false},
    {"popup_open", FxPopupOpen, false},
    {"popup_close", FxPopupClose, false},
    {"coin", FxCoin, false},
    {"unlock", FxUnlock, false},
    {"building", FxBuilding, false},
    {"music_seoul", MusicSeoul, true},
    {"music_tokyo", MusicTokyo, true},
    {"music_paris", MusicParis, true},
    {"music_newyork", MusicNewYork, true},
    {"music_dodgecity", MusicDodgeCity, true},
    {"music_cairo", MusicCairo, true},
    {"music_hongkong", MusicHongKong, true},
    {"music_newcity", MusicNewCity, true},
};

// Matching is exact and case-sensitive. The result points into the static table, so it stays
// valid; null means unknown.
const ClipEntry* Find(const std::string& name) {
    for (const ClipEntry& c : kClips)
        if (name == c.name) return &c;
    return nullptr;
}

// Little-endian writers into a pre-sized byte buffer.
void Put16(uint8_t* p, uint32_t v) {
    p[0] = static_cast<uint8_t>(v & 0xFF);
    p[1] = static_cast<uint8_t>((v >> 8) & 0xFF);
}
void Put32(uint8_t* p, uint32_t v) {
    // Low half goes first: 0x00010002 is stored as 02 00 01 00.
    Put16(p, v & 0xFFFF);
    Put16(p + 2, v >> 16);
}
void PutTag(uint8_t* p, const char* tag) {
    for (int i = 0; i < 4; ++i) p[i] = static_cast<uint8_t>(tag[i]);
}

}  // namespace

std::vector<std::string> ClipNames() {
    std::vector<std::string> names;
    for (const ClipEntry& c : kClips) names.emplace_back(c.name);
    return names;
}

bool IsMusic(const std::string& clipName) {
    const ClipEntry* c = Find(clipName);
    return c != nullptr && c->music;
}

std::vector<int16_t> Render(const std::string& clipName, int sampleRate) {
    const ClipEntry* c = Find(clipName);
    // An empty result, not an exception, reports an unknown name or a rate outside 8000 to 96000
    // inclusive.
    if (c == nullptr || sampleRate < 8000 || sampleRate > 96000) return {};
    return c->render(sampleRate);
}

std::vector<uint8_t> EncodeWav(const std::vector<int16_t>& samples, int sampleRate) {
    constexpr size_t kHeader = 44;
    const uint32_t dataBytes = static_cast<uint32_t>(samples.size() * 2);
    const uint32_t rate = static_cast<uint32_t>(sampleRate);
    std::vector<uint8_t> out(kHeader + dataBytes);
    uint8_t* p = out.data();
    PutTag(p, "RIFF");
    // This size leaves out the first 8 bytes of the file: 100 samples give 200 data bytes, 236
    // here and 244 in total.
    Put32(p + 4, 36 + dataBytes);
    PutTag(p + 8, "WAVE");
    PutTag(p + 12, "fmt ");
    Put32(p + 16, 16);        // fmt chunk size
    Put16(p + 20, 1);         // PCM
    Put16(p + 22, 1);         // mono
    Put32(p + 24, rate);
    Put32(p + 28, rate * 2);  // bytes per second
    Put16(p + 32, 2);         // block align
    Put16(p + 34, 16);        // bits per sample
    PutTag(p + 36, "data");
    Put32(p + 40, dataBytes);
    // The cast keeps the two's complement bits, so -2 becomes 0xFFFE and is stored as FE FF.
    for (size_t i = 0; i < samples.size(); ++i) Put16(p + kHeader + 2 * i, static_cast<uint16_t>(samples[i]));
    return out;
}

void WriteWav(const std::string& path, const std::vector<int16_t>& samples, int sampleRate) {
    const std::vector<uint8_t> bytes = EncodeWav(samples, sampleRate);
    std::FILE* f = std::fopen(path.c_str(), "wb");
    if (f == nullptr) throw std::runtime_error("cannot open " + path + " for writing");
    const size_t written = std::fwrite(bytes.data(), 1, bytes.size(), f);
    // Closing flushes buffered bytes, so a write error may first appear here. Closing before the
    // check also releases the handle after a short write.
    const bool closed = std::fclose(f) == 0;
    if (written != bytes.size() || !closed) throw std::runtime_error("cannot write " + path);
}

}  // namespace cb::synth
