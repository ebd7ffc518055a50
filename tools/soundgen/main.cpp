// soundgen OUTDIR [--times]
// Renders every clip to OUTDIR/NAME.wav (22050 Hz, mono, 16-bit).
#include <chrono>
#include <cstdio>
#include <exception>
#include <filesystem>
#include <string>

#include "Synth.h"

// Takes each clip name through Render() and WriteWav() in turn, summing render time and file size
// for the closing line. An exception stops the run with exit code 1 and leaves the files already
// written; bad arguments give 2.
int main(int argc, char** argv) {
    if (argc < 2 || argc > 3 || (argc == 3 && std::string(argv[2]) != "--times")) {
        std::fprintf(stderr, "usage: %s OUTDIR [--times]\n", argv[0]);
        return 2;
    }
    constexpr int kRate = 22050;
    const std::filesystem::path dir = argv[1];
    // The check above has already rejected any second argument but --times, so the count alone
    // decides.
    const bool times = argc == 3;
    try {
        std::filesystem::create_directories(dir);
        using Clock = std::chrono::steady_clock;
        double renderMs = 0.0;
        uintmax_t bytes = 0;
        const auto names = cb::synth::ClipNames();
        for (const std::string& name : names) {
            const auto start = Clock::now();
            const auto samples = cb::synth::Render(name, kRate);
            // Read before WriteWav(), so the figure leaves out encoding and disk time.
            const double ms = std::chrono::duration<double, std::milli>(Clock::now() - start).count();
            renderMs += ms;
            const std::filesystem::path file = dir / (name + ".wav");
            cb::synth::WriteWav(file.string(), samples, kRate);
            bytes += std::filesystem::file_size(file);
            // Length is samples over rate: 44100 samples print as 2.00 s.
            if (times)
                std::printf("%-16s %6.2f s  %7.1f ms\n", name.c_str(), static_cast<double>(samples.size()) / kRate, ms);
        }
        std::printf("soundgen: %zu clips, %.1f KiB, rendered in %.0f ms\n", names.size(),
                    static_cast<double>(bytes) / 1024.0, renderMs);
    } catch (const std::exception& e) {
        std::fprintf(stderr, "soundgen: %s\n", e.what());
        return 1;
    }
    return 0;
}
