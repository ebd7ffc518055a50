// citybricks-sim: plays the game from a script, without a window.
#include <cerrno>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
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
        "Runs the game at 1/60 s a frame from SCRIPT (or standard input), one command a line\n"
        "('#' starts a comment anywhere):\n"
        "  boot | kill | tick S | settle [S] | drop C | tap cell N | click PATH\n"
        "  press|move|release X Y | press|move|release pad C\n"
        "  key back|left|right|drop|undo|remove|upgrade|skip|retry\n"
        "  wait scene NAME [S] | wait airship moving [S]    (S up to a day)\n"
        "  clock set YYYY/MM/DD HH:MM:SS | clock add S | clock hold | clock run\n"
        "  service answer ok|cancel|fail | app hide|show | mark\n"
        "  pref set KEY int|float|string VALUE | pref get KEY | pref del KEY\n"
        "  print board|hand|queue|score|popups|time|scene|lang|clock|pads|arrows|airship|music\n"
        "  print notifications|log | print prefs [PREFIX] | print events [N] (the latest 4096)\n"
        "  print count PREFIX | print text|button|x|y|alpha|value|scale|size|label PATH\n"
        "  shot FILE.png");
}

// Refused options end the run like a bad script line: `error:` and status 2.
[[noreturn]] void Refuse(const std::string& why) {
    std::printf("error: %s\n", why.c_str());
    std::fflush(stdout);
    std::exit(2);
}

}  // namespace

// Settles the options in layers: built-in folders first, then the environment, then the arguments
// from left to right, so a repeated option keeps its last value. The exit status is the script's
// own from Run.
int main(int argc, char** argv) {
    cb::Sim::Options opt;
    opt.tableDir = CB_TABLE_DIR;
    opt.spriteDir = CB_SPRITE_DIR;
    // One variable moves both folders together, so the named folder needs `tables` and `sprites`
    // inside it.
    if (const char* a = std::getenv("CITYBRICKS_ASSETS")) {
        opt.tableDir = std::string(a) + "/tables";
        opt.spriteDir = std::string(a) + "/sprites";
    }
    const char* script = nullptr;
    for (int i = 1; i < argc; ++i) {
        std::string a = argv[i];
        // Takes the next argument by moving the loop's own index, so the value is never read as an
        // option itself: in `--data --seed`, the folder is named "--seed".
        auto value = [&](const char* what) -> std::string {
            if (i + 1 >= argc) Refuse(std::string(what) + " needs a value");
            return argv[++i];
        };
        // Ends at once with status 0: a bad option before it is still refused, one after it is
        // never looked at.
        if (a == "--help" || a == "-h") {
            Usage();
            return 0;
        } else if (a == "--data") {
            opt.dataDir = value("--data");
        } else if (a == "--seed") {
            const std::string v = value("--seed");
            if (!cb::Sim::ParseSeed(v, opt.seed)) Refuse("--seed takes a decimal number from 0 to 18446744073709551615, not '" + v + "'");
        } else if (a == "--lang") {
            opt.lang = value("--lang");
        } else if (a == "--screen") {
            const std::string v = value("--screen");
            if (!cb::Sim::ParseScreen(v, opt.screenW, opt.screenH))
                Refuse("--screen takes WxH, each from 1 to 8192 pixels, not '" + v + "'");
        } else if (a == "--now") {
            const std::string v = value("--now");
            if (!cb::SessionClock::Parse(v, opt.now))
                Refuse("--now takes a real date and time \"YYYY/MM/DD HH:MM:SS\", not '" + v + "'");
        } else if (!a.empty() && a[0] == '-') {
            // A lone "-" is refused here too; standard input is chosen by leaving SCRIPT out.
            Refuse("unknown option " + a);
        } else if (script) {
            Refuse("one SCRIPT only, not also " + a);
        } else {
            // Points into argv, which lasts the whole run; the copy in `a` is gone after this turn
            // of the loop.
            script = argv[i];
        }
    }
    // Made only after the whole command line has been accepted, so a refused option starts no game
    // and makes no store.
    cb::Sim sim(opt);
    if (script) {
        std::ifstream in(script);
        if (!in) {
            // Checked before Run, since an unopened stream would read just like an empty script.
            Refuse(std::string("cannot read ") + script);
        }
        return sim.Run(in, std::cout);
    }
    return sim.Run(std::cin, std::cout);
}
