/*
 * Turns the command line and a few environment variables into the desktop game's options.
 * ParseDesktopOptions walks the arguments once, checks each value with the small parsers above it
 * and stops at the first error. The language and data folder, when no argument gave them, are then
 * filled in from the environment, which is reached only through the lookup passed in. Errors and
 * warnings go back as text in the result; nothing here prints or exits.
 */
#include "platform/sdl/DesktopOptions.h"

#include <cctype>
#include <charconv>

namespace cb {
namespace {

std::string Lower(std::string s) {
    // tolower is undefined for negative values, which a plain char may hold in non-ASCII text,
    // hence the unsigned char.
    for (char& c : s) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return s;
}

// Takes the text only as a whole: "12a" stops at the "a" and is refused, as are a leading space or
// plus, a number too large for T, and a minus sign when T is unsigned. `out` may have changed even
// when the answer is false.
template <class T>
bool ParseNumber(const std::string& text, T& out) {
    if (text.empty()) return false;
    const char* end = text.data() + text.size();
    auto [ptr, ec] = std::from_chars(text.data(), end, out);
    return ec == std::errc() && ptr == end;
}

bool ParseSize(const std::string& text, int& w, int& h) {
    // Cut at the first x: "540x960" gives 540 and 960, while "1x2x3" leaves "2x3", which is no
    // number.
    const auto x = text.find_first_of("xX");
    if (x == std::string::npos) return false;
    int a = 0, b = 0;
    if (!ParseNumber(text.substr(0, x), a) || !ParseNumber(text.substr(x + 1), b)) return false;
    // Beyond this no display shows it and Cairo cannot draw it.
    if (a < 1 || b < 1 || a > 16384 || b > 16384) return false;
    // Written only once both sides have passed, so a refused size leaves the caller's values
    // alone.
    w = a;
    h = b;
    return true;
}

}  // namespace

// Looks at the first two letters only: "ko_KR.UTF-8" gives Korean, while "C" or an empty locale
// gives English.
std::string LanguageFromLocale(const std::string& locale) {
    const std::string l = Lower(locale);
    if (l.rfind("ko", 0) == 0) return "Korean";
    if (l.rfind("ja", 0) == 0) return "Japanese";
    return "English";
}

std::string LanguageFromArgument(const std::string& name) {
    const std::string l = Lower(name);
    if (l == "korean") return "Korean";
    if (l == "japanese") return "Japanese";
    if (l == "english") return "English";
    // The check comes first because LanguageFromLocale goes by prefix alone and would take
    // "kotlin" for Korean.
    return IsKnownLanguageArgument(name) ? LanguageFromLocale(name) : "English";
}

bool IsKnownLanguageArgument(const std::string& name) {
    const std::string l = Lower(name);
    if (l == "korean" || l == "japanese" || l == "english") return true;
    // A locale: a two-letter language, then optionally _REGION, .CHARSET, @VARIANT.
    if (l.size() < 2 || !(l.rfind("ko", 0) == 0 || l.rfind("ja", 0) == 0 || l.rfind("en", 0) == 0)) return false;
    // The third character decides: "ko_KR" passes with its "_", "kor" fails with its "r".
    return l.size() == 2 || l[2] == '_' || l[2] == '-' || l[2] == '.' || l[2] == '@';
}

std::string DefaultDataDir(const EnvLookup& env) {
    // A relative XDG_DATA_HOME is passed over in favour of HOME. With neither usable, the folder
    // is relative to the working directory.
    if (auto xdg = env("XDG_DATA_HOME"); xdg && !xdg->empty() && (*xdg)[0] == '/') return *xdg + "/citybricks";
    if (auto home = env("HOME"); home && !home->empty()) return *home + "/.local/share/citybricks";
    return "citybricks-data";
}

// On an error it returns at once, before the language and data folder defaults are filled in, so
// the caller must look at `error` before using the options.
ParsedOptions ParseDesktopOptions(const std::vector<std::string>& args, const EnvLookup& env) {
    ParsedOptions out;
    DesktopOptions& o = out.options;
    std::optional<std::string> language;
    for (std::size_t i = 0; i < args.size(); ++i) {
        const std::string& a = args[i];
        // --name VALUE or --name=VALUE
        std::string name = a, value;
        bool inlineValue = false;
        if (a.rfind("--", 0) == 0) {
            if (auto eq = a.find('='); eq != std::string::npos) {
                // Cut at the first "=", so "--data=a=b" names the folder "a=b".
                name = a.substr(0, eq);
                value = a.substr(eq + 1);
                // Tells "--data=", an empty value to be refused, from "--data", which takes the
                // next argument.
                inlineValue = true;
            }
        }
        auto takeValue = [&]() -> bool {
            if (inlineValue) return true;
            if (i + 1 >= args.size()) {
                out.error = name + " needs a value";
                return false;
            }
            // Moves the loop's index on, so the value is not read as an option next.
            value = args[++i];
            return true;
        };
        if (name == "--help" || name == "-h") {
            // Parsing goes on after this, so a bad option further along still sets `error`.
            o.help = true;
        } else if (name == "--stats") {
            o.stats = true;
        } else if (name == "--data") {
            if (!takeValue()) return out;
            if (value.empty()) {
                out.error = "--data needs a folder";
                return out;
            }
            o.dataDir = value;
        } else if (name == "--lang") {
            if (!takeValue()) return out;
            language = LanguageFromArgument(value);
            // The last --lang counts for the warning too: a known name after an unknown one clears
            // it.
            if (!IsKnownLanguageArgument(value))
                out.warning = "--lang \"" + value + "\" is not one of the game's languages (English, Korean, Japanese): playing in English";
            else
                out.warning.clear();
        } else if (name == "--window") {
            if (!takeValue()) return out;
            if (!ParseSize(value, o.windowWidth, o.windowHeight)) {
                out.error = "--window wants WIDTHxHEIGHT, as 540x960, not \"" + value + "\"";
                return out;
            }
        } else if (name == "--seed") {
            if (!takeValue()) return out;
            uint64_t seed = 0;
            if (!ParseNumber(value, seed)) {
                out.error = "--seed wants a whole number, not \"" + value + "\"";
                return out;
            }
            o.seed = seed;
        } else if (name == "--shot") {
            if (!takeValue()) return out;
            if (value.empty()) {
                out.error = "--shot needs a file name";
                return out;
            }
            o.shotPath = value;
        } else if (name == "--frames") {
            if (!takeValue()) return out;
            long n = 0;
            if (!ParseNumber(value, n) || n < 0) {
                out.error = "--frames wants a count, not \"" + value + "\"";
                return out;
            }
            o.frames = n;
        } else {
            out.error = "unknown option \"" + a + "\"";
            return out;
        }
    }
    if (language) {
        o.language = *language;
    } else {
        std::string locale;
        // The first variable that is set and not empty decides, even if it names none of the
        // game's languages: LC_ALL=C with LANG=ko_KR gives English.
        for (const char* var : {"LC_ALL", "LC_MESSAGES", "LANG"}) {
            if (auto v = env(var); v && !v->empty()) {
                locale = *v;
                break;
            }
        }
        o.language = LanguageFromLocale(locale);
    }
    if (o.dataDir.empty()) o.dataDir = DefaultDataDir(env);
    return out;
}

std::string DesktopHelpText() {
    // The names and defaults here are plain text apart from the parsing above, so a changed option
    // has to be changed in both places.
    return "Usage: citybricks [OPTIONS]\n"
           "\n"
           "Drop numbered bricks into the city board; equal bricks merge.\n"
           "Mouse: press over a column, drag, release to drop.\n"
           "Keys: Left/Right move the brick a column, Space/Enter/Down drop it,\n"
           "1 undo, 2 remove a brick, 3 upgrade a brick, 4 skip the brick,\n"
           "R retry at the result, S or F1 the settings, M music on/off,\n"
           "Escape goes back.\n"
           "\n"
           "Options:\n"
           "  --data DIR      keep the saved game in DIR/prefs.db\n"
           "                  (default $XDG_DATA_HOME/citybricks or ~/.local/share/citybricks)\n"
           "  --lang NAME     the game's language: English, Korean, Japanese or a locale\n"
           "                  such as ko_KR (default from LC_ALL, LC_MESSAGES or LANG)\n"
           "  --window WxH    window size in pixels, as 540x960 (default fits the display)\n"
           "  --seed N        seed of the game's chance (default from the clock)\n"
           "  --shot FILE     run until the game board is up, write its first frame to\n"
           "                  FILE (PNG, window size) and quit\n"
           "  --frames N      quit after N frames\n"
           "  --stats         print start-up and frame timings to stderr\n"
           "  --help          show this text\n"
           "\n"
           "Environment: CITYBRICKS_ASSETS=DIR reads DIR/sprites, DIR/sounds and DIR/tables.\n"
           "  CITYBRICKS_CRASH_TEST=segv|abort (for tests) crashes on purpose once the board is up.\n"
           "Kept in the data folder, never sent anywhere: analytics.log (the latest events) and\n"
           "crash-report.txt (a crash's backtrace; announced at the next start, then kept as\n"
           "last-crash-report.txt).\n";
}

}  // namespace cb
