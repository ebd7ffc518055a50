#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <set>
#include <stdexcept>
#include <string>
#include <vector>

#include "Synth.h"

namespace {

using cb::synth::Render;

constexpr int kRate = 22050;
constexpr double kFullScale = 32767.0;

double Db(double linear) { return 20.0 * std::log10(std::max(linear, 1e-12)); }

double PeakDb(const std::vector<int16_t>& s) {
    int peak = 0;
    for (int16_t v : s) peak = std::max(peak, std::abs(static_cast<int>(v)));
    return Db(peak / kFullScale);
}

double RmsDb(const std::vector<int16_t>& s, size_t from = 0, size_t to = SIZE_MAX) {
    to = std::min(to, s.size());
    double sum = 0.0;
    for (size_t i = from; i < to; ++i) sum += static_cast<double>(s[i]) * s[i];
    return Db(std::sqrt(sum / std::max<size_t>(1, to - from)) / kFullScale);
}

// Longest stretch of samples pinned at full scale, the mark of clipping.
size_t LongestFullScaleRun(const std::vector<int16_t>& s) {
    size_t run = 0, longest = 0;
    for (int16_t v : s) {
        run = (v >= 32767 || v <= -32767) ? run + 1 : 0;
        longest = std::max(longest, run);
    }
    return longest;
}

struct ClipCase {
    const char* name;
    double minSec, maxSec;
};

void PrintTo(const ClipCase& c, std::ostream* os) { *os << c.name; }

constexpr ClipCase kClips[] = {
    {"drop", 0.15, 0.6},         {"land", 0.05, 0.4},         {"merge", 0.2, 1.2},
    {"electric", 0.3, 0.5},      {"combo", 0.4, 1.6},         {"click", 0.01, 0.12},
    {"item_touch", 0.1, 0.6},    {"item_broom", 0.3, 1.0},    {"item_magic", 0.5, 2.6},
    {"item_undo", 0.2, 0.8},     {"gameover", 1.5, 4.0},      {"fireworks", 1.6, 2.6},
    {"applause", 2.0, 3.0},      {"popup_open", 0.08, 0.5},   {"popup_close", 0.08, 0.5},
    {"coin", 0.2, 0.9},          {"unlock", 1.0, 3.0},        {"building", 0.6, 2.0},
    // A track loops for as long as the player stays in the city: long enough
    // that its repeat is not heard at every other game.
    {"music_seoul", 45.0, 90.0}, {"music_tokyo", 45.0, 90.0}, {"music_paris", 45.0, 90.0},
    {"music_newyork", 45.0, 90.0}, {"music_dodgecity", 45.0, 90.0}, {"music_cairo", 45.0, 90.0},
    {"music_hongkong", 45.0, 90.0}, {"music_newcity", 45.0, 90.0},
};

bool IsMusicName(const std::string& name) { return name.rfind("music_", 0) == 0; }

TEST(SoundgenCatalogue, NamesEveryClipOnceAndTellsMusicApart) {
    std::vector<std::string> expected;
    for (const ClipCase& c : kClips) expected.emplace_back(c.name);
    const std::vector<std::string> names = cb::synth::ClipNames();
    EXPECT_EQ(names, expected);
    EXPECT_EQ(std::set<std::string>(names.begin(), names.end()).size(), names.size());
    for (const std::string& n : names) EXPECT_EQ(cb::synth::IsMusic(n), IsMusicName(n)) << n;
}

TEST(SoundgenCatalogue, RefusesUnknownNamesAndRates) {
    EXPECT_TRUE(Render("no_such_clip", kRate).empty());
    EXPECT_TRUE(Render("", kRate).empty());
    EXPECT_FALSE(cb::synth::IsMusic("no_such_clip"));
    for (int rate : {0, -22050, 4000, 200000}) EXPECT_TRUE(Render("click", rate).empty()) << rate;
}

class ClipTest : public ::testing::TestWithParam<ClipCase> {};

TEST_P(ClipTest, HasSaneLengthAndLevel) {
    const ClipCase& c = GetParam();
    const std::vector<int16_t> s = Render(c.name, kRate);
    ASSERT_FALSE(s.empty());
    const double sec = static_cast<double>(s.size()) / kRate;
    EXPECT_GE(sec, c.minSec);
    EXPECT_LE(sec, c.maxSec);

    EXPECT_EQ(LongestFullScaleRun(s), 0u) << "clipped";
    const double peak = PeakDb(s), rms = RmsDb(s);
    EXPECT_LE(peak, -2.0) << "too hot for the mix";
    EXPECT_GE(peak, -8.0) << "too quiet next to the other clips";
    EXPECT_GE(rms, -35.0) << "close to silent";
    if (IsMusicName(c.name)) {
        // Every track at about the same loudness, whatever its arrangement.
        EXPECT_NEAR(rms, -20.0, 2.0);
    } else {
        // Effects start and stop at rest, so playing them cannot click.
        EXPECT_LT(std::abs(s.front()), 200);
        EXPECT_LT(std::abs(s.back()), 200);
    }
}

TEST_P(ClipTest, RendersIdenticallyEveryTime) {
    const ClipCase& c = GetParam();
    EXPECT_EQ(Render(c.name, kRate), Render(c.name, kRate));
}

TEST_P(ClipTest, KeepsItsDurationAtOtherRates) {
    const ClipCase& c = GetParam();
    const double at22 = static_cast<double>(Render(c.name, kRate).size()) / kRate;
    const std::vector<int16_t> hi = Render(c.name, 44100);
    ASSERT_FALSE(hi.empty());
    EXPECT_NEAR(static_cast<double>(hi.size()) / 44100, at22, std::max(0.02, at22 * 0.05));
    EXPECT_EQ(LongestFullScaleRun(hi), 0u);
}

INSTANTIATE_TEST_SUITE_P(AllClips, ClipTest, ::testing::ValuesIn(kClips),
                         [](const ::testing::TestParamInfo<ClipCase>& info) { return std::string(info.param.name); });

class MusicLoopTest : public ::testing::TestWithParam<ClipCase> {};

int Median(std::vector<int> v) {
    std::nth_element(v.begin(), v.begin() + static_cast<std::ptrdiff_t>(v.size() / 2), v.end());
    return v[v.size() / 2];
}

TEST_P(MusicLoopTest, WrapsWithoutASeam) {
    const std::vector<int16_t> s = Render(GetParam().name, kRate);
    ASSERT_GT(s.size(), static_cast<size_t>(kRate));
    // Played on repeat, the last sample runs into the first. A loop whose
    // ringing notes and echoes are cut at the end instead of carried over to
    // the start breaks there: the step is far larger than the steps around it
    // and does not follow their trend either (a steep but smooth slope may
    // have the first without the second).
    const std::ptrdiff_t w = kRate / 100;  // 10 ms either side
    std::vector<int> v(s.end() - w, s.end());
    v.insert(v.end(), s.begin(), s.begin() + w);
    std::vector<int> steps, bends;
    for (std::ptrdiff_t i = 1; i < static_cast<std::ptrdiff_t>(v.size()); ++i)
        if (i != w) steps.push_back(std::abs(v[i] - v[i - 1]));
    for (std::ptrdiff_t i = 2; i < static_cast<std::ptrdiff_t>(v.size()); ++i)
        if (i != w && i != w + 1) bends.push_back(std::abs(v[i] - 2 * v[i - 1] + v[i - 2]));
    const int step = std::abs(v[w] - v[w - 1]);
    const int bend = std::max(std::abs(v[w] - 2 * v[w - 1] + v[w - 2]), std::abs(v[w + 1] - 2 * v[w] + v[w - 1]));
    const int typicalStep = Median(steps), typicalBend = Median(bends);
    const bool stepStandsOut = step > 32 + typicalStep * 3 / 2;
    const bool bendStandsOut = bend > 32 + typicalBend * 3 / 2;
    EXPECT_FALSE(stepStandsOut && bendStandsOut)
        << "seam step " << step << " (typical " << typicalStep << "), bend " << bend << " (typical " << typicalBend << ")";
    // No dead air before the repeat either.
    EXPECT_GT(RmsDb(s, s.size() - kRate / 2), -40.0);
}

std::vector<ClipCase> MusicCases() {
    std::vector<ClipCase> out;
    for (const ClipCase& c : kClips)
        if (IsMusicName(c.name)) out.push_back(c);
    return out;
}

INSTANTIATE_TEST_SUITE_P(Tracks, MusicLoopTest, ::testing::ValuesIn(MusicCases()),
                         [](const ::testing::TestParamInfo<ClipCase>& info) { return std::string(info.param.name); });

// How much of each pitch class sounds in samples [from, to): energies at the
// semitones from C3 to B5, summed per pitch class.
std::vector<double> PitchClasses(const std::vector<int16_t>& s, size_t from, size_t to) {
    constexpr size_t kBlock = 4096;
    std::vector<double> classes(12, 0.0);
    for (int midi = 48; midi < 84; ++midi) {
        const double k = 2.0 * std::cos(2.0 * M_PI * 440.0 * std::pow(2.0, (midi - 69) / 12.0) / kRate);
        for (size_t b = from; b + kBlock <= to; b += kBlock) {
            double s1 = 0, s2 = 0;
            for (size_t i = b; i < b + kBlock; ++i) {
                const double s0 = s[i] + k * s1 - s2;
                s2 = s1;
                s1 = s0;
            }
            classes[static_cast<size_t>(midi % 12)] += s1 * s1 + s2 * s2 - k * s1 * s2;
        }
    }
    return classes;
}

// 1 when two stretches of `bars` bars sound the same pitches bar by bar.
double BarByBarLikeness(const std::vector<int16_t>& s, size_t first, size_t second, size_t length, int bars) {
    double sum = 0;
    for (int b = 0; b < bars; ++b) {
        const size_t from = length * static_cast<size_t>(b) / static_cast<size_t>(bars);
        const size_t to = length * static_cast<size_t>(b + 1) / static_cast<size_t>(bars);
        const std::vector<double> x = PitchClasses(s, first + from, first + to);
        const std::vector<double> y = PitchClasses(s, second + from, second + to);
        double xy = 0, xx = 0, yy = 0;
        for (size_t i = 0; i < 12; ++i) {
            xy += x[i] * y[i];
            xx += x[i] * x[i];
            yy += y[i] * y[i];
        }
        sum += xy / std::sqrt(xx * yy);
    }
    return sum / bars;
}

class MusicFormTest : public ::testing::TestWithParam<ClipCase> {};

// Each track is its tune, the tune again, a middle part and a bridge of half
// a part. Heard bar by bar, the tune's second time keeps its harmony and the
// middle part has harmony of its own, so the loop is not one tune on repeat.
TEST_P(MusicFormTest, TheMiddlePartIsNotTheTuneAgain) {
    const std::string name = GetParam().name;
    const std::vector<int16_t> s = Render(name, kRate);
    const size_t part = s.size() * 8 / 28;
    const int bars = name == "music_paris" ? 16 : 8;  // the waltz has parts of sixteen short bars
    const double again = BarByBarLikeness(s, 0, part, part, bars);
    const double middle = BarByBarLikeness(s, 0, 2 * part, part, bars);
    EXPECT_GT(again, 0.7) << "the tune's second time";
    EXPECT_LT(middle, 0.7) << "the middle part";
}

INSTANTIATE_TEST_SUITE_P(Tracks, MusicFormTest, ::testing::ValuesIn(MusicCases()),
                         [](const ::testing::TestParamInfo<ClipCase>& info) { return std::string(info.param.name); });

TEST(SoundgenMix, ClipsAreDistinctAndMusicSitsUnderTheEffects) {
    std::set<std::vector<int16_t>> seen;
    double musicRms = 0.0, fxRms = 0.0;
    int music = 0, fx = 0;
    for (const ClipCase& c : kClips) {
        const std::vector<int16_t> s = Render(c.name, kRate);
        EXPECT_TRUE(seen.insert(s).second) << c.name << " renders the same as another clip";
        if (IsMusicName(c.name)) {
            musicRms += RmsDb(s);
            ++music;
        } else {
            fxRms += RmsDb(s);
            ++fx;
        }
    }
    ASSERT_GT(music, 0);
    ASSERT_GT(fx, 0);
    EXPECT_LT(musicRms / music, fxRms / fx - 1.0);
}

// Fundamental of s[from, to) by normalised autocorrelation: the shortest
// lag that correlates nearly as well as the best one, to dodge octave slips.
double PitchHz(const std::vector<int16_t>& s, size_t from, size_t to, int rate) {
    const size_t minLag = static_cast<size_t>(rate / 4000), maxLag = static_cast<size_t>(rate / 80);
    std::vector<double> r(maxLag + 2, 0.0);
    for (size_t lag = minLag; lag <= maxLag + 1; ++lag) {
        double xy = 0.0, xx = 0.0, yy = 0.0;
        for (size_t i = from; i + lag < to; ++i) {
            xy += static_cast<double>(s[i]) * s[i + lag];
            xx += static_cast<double>(s[i]) * s[i];
            yy += static_cast<double>(s[i + lag]) * s[i + lag];
        }
        r[lag] = xy / std::sqrt(xx * yy + 1e-9);
    }
    const double best = *std::max_element(r.begin() + static_cast<std::ptrdiff_t>(minLag), r.end());
    size_t lag = minLag + 1;
    while (lag < maxLag && !(r[lag] > 0.9 * best && r[lag] >= r[lag - 1] && r[lag] >= r[lag + 1])) ++lag;
    const double a = r[lag - 1], b = r[lag], c = r[lag + 1];
    return rate / (static_cast<double>(lag) + 0.5 * (a - c) / (a - 2.0 * b + c));
}

struct PitchCase {
    const char* clip;
    double fromSec, toSec;
    double hz;
};

// Tuning must not depend on the render rate (the browser may ask for 44.1
// or 48 kHz): the coin rings on E6, game over's first note is G4.
TEST(SoundgenPitch, StaysInTuneAtEveryRate) {
    const PitchCase cases[] = {{"coin", 0.2, 0.35, 1318.5}, {"gameover", 0.1, 0.3, 392.0}};
    for (const PitchCase& c : cases)
        for (int rate : {22050, 44100, 48000}) {
            const std::vector<int16_t> s = Render(c.clip, rate);
            const double hz = PitchHz(s, static_cast<size_t>(c.fromSec * rate), static_cast<size_t>(c.toSec * rate), rate);
            EXPECT_NEAR(hz, c.hz, c.hz * 0.01) << c.clip << " at " << rate;
        }
}

uint32_t Le(const std::vector<uint8_t>& b, size_t at, int bytes) {
    uint32_t v = 0;
    for (int i = bytes - 1; i >= 0; --i) v = (v << 8) | b[at + static_cast<size_t>(i)];
    return v;
}

TEST(SoundgenWav, EncodesMono16BitPcm) {
    const std::vector<int16_t> samples = {0, 1, -1, 32767, -32767, 256, -256};
    const std::vector<uint8_t> w = cb::synth::EncodeWav(samples, 22050);
    ASSERT_EQ(w.size(), 44 + 2 * samples.size());
    EXPECT_EQ(std::string(w.begin(), w.begin() + 4), "RIFF");
    EXPECT_EQ(Le(w, 4, 4), w.size() - 8);
    EXPECT_EQ(std::string(w.begin() + 8, w.begin() + 16), "WAVEfmt ");
    EXPECT_EQ(Le(w, 16, 4), 16u);     // fmt chunk size
    EXPECT_EQ(Le(w, 20, 2), 1u);      // PCM
    EXPECT_EQ(Le(w, 22, 2), 1u);      // channels
    EXPECT_EQ(Le(w, 24, 4), 22050u);  // sample rate
    EXPECT_EQ(Le(w, 28, 4), 44100u);  // byte rate
    EXPECT_EQ(Le(w, 32, 2), 2u);      // block align
    EXPECT_EQ(Le(w, 34, 2), 16u);     // bits
    EXPECT_EQ(std::string(w.begin() + 36, w.begin() + 40), "data");
    EXPECT_EQ(Le(w, 40, 4), 2 * samples.size());
    for (size_t i = 0; i < samples.size(); ++i)
        EXPECT_EQ(static_cast<int16_t>(Le(w, 44 + 2 * i, 2)), samples[i]) << i;
}

TEST(SoundgenWav, WritesTheEncodedBytesAndReportsFailure) {
    const std::vector<int16_t> samples = Render("click", kRate);
    const std::filesystem::path path = std::filesystem::temp_directory_path() / "soundgen_test_click.wav";
    cb::synth::WriteWav(path.string(), samples, kRate);
    std::ifstream in(path, std::ios::binary);
    const std::vector<uint8_t> bytes{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    in.close();
    std::filesystem::remove(path);
    EXPECT_EQ(bytes, cb::synth::EncodeWav(samples, kRate));

    EXPECT_THROW(cb::synth::WriteWav("/nonexistent-dir/x/y.wav", samples, kRate), std::runtime_error);
}

}  // namespace
