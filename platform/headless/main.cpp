// citybricks-sim: plays the game from a script, without a window.
#include <cstdio>
#include <cstring>
#include <fstream>
#include <iostream>
#include <string>

#include "platform/headless/Sim.h"

namespace {

void Usage() {
    std::puts(
        "usage: citybricks-sim [--data DIR] [--seed N] [--lang NAME] [--screen WxH]\n"
        "                      [--now \"YYYY/MM/DD HH:MM:SS\"] [SCRIPT]\n"
        "Runs the game at 1/60 s a frame from SCRIPT (or standard input), one command a line:\n"
        "  boot | tick S | settle [S] | drop C | press X Y | move X Y | release X Y | click NAME\n"
        "  key back | kill | pref set KEY int|float|string VALUE | pref get KEY | pref del KEY\n"
        "  print board|hand|queue|score|popups|time|prefs [PREFIX]|events [N] | shot FILE.png");
}

bool ParseNow(const char* s, cb::LocalDateTime& t) {
    return std::sscanf(s, "%d/%d/%d %d:%d:%d", &t.year, &t.month, &t.day, &t.hour, &t.minute, &t.second) == 6 &&
           t.month >= 1 && t.month <= 12 && t.day >= 1 && t.day <= 31 && t.hour >= 0 && t.hour < 24 &&
           t.minute >= 0 && t.minute < 60 && t.second >= 0 && t.second < 61;
}

}  // namespace

int main(int argc, char** argv) {
    cb::Sim::Options opt;
    opt.tableDir = CB_TABLE_DIR;
    opt.spriteDir = CB_SPRITE_DIR;
    if (const char* a = std::getenv("CITYBRICKS_ASSETS")) {
        opt.tableDir = std::string(a) + "/tables";
        opt.spriteDir = std::string(a) + "/sprites";
    }
    const char* script = nullptr;
    for (int i = 1; i < argc; ++i) {
        std::string a = argv[i];
        auto value = [&](const char* what) -> const char* {
            if (i + 1 >= argc) {
                std::fprintf(stderr, "citybricks-sim: %s needs a value\n", what);
                std::exit(2);
            }
            return argv[++i];
        };
        if (a == "--help" || a == "-h") {
            Usage();
            return 0;
        } else if (a == "--data") {
            opt.dataDir = value("--data");
        } else if (a == "--seed") {
            opt.seed = std::strtoull(value("--seed"), nullptr, 10);
        } else if (a == "--lang") {
            opt.lang = value("--lang");
        } else if (a == "--screen") {
            const char* v = value("--screen");
            if (std::sscanf(v, "%dx%d", &opt.screenW, &opt.screenH) != 2 || opt.screenW <= 0 || opt.screenH <= 0) {
                std::fprintf(stderr, "citybricks-sim: --screen takes WxH\n");
                return 2;
            }
        } else if (a == "--now") {
            if (!ParseNow(value("--now"), opt.now)) {
                std::fprintf(stderr, "citybricks-sim: --now takes \"YYYY/MM/DD HH:MM:SS\"\n");
                return 2;
            }
        } else if (!a.empty() && a[0] == '-') {
            std::fprintf(stderr, "citybricks-sim: unknown option %s\n", a.c_str());
            return 2;
        } else {
            script = argv[i];
        }
    }
    cb::Sim sim(opt);
    if (script) {
        std::ifstream in(script);
        if (!in) {
            std::fprintf(stderr, "citybricks-sim: cannot read %s\n", script);
            return 2;
        }
        return sim.Run(in, std::cout);
    }
    return sim.Run(std::cin, std::cout);
}
