#pragma once
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace cb {

// The command line of the desktop game.
struct DesktopOptions {
    std::string dataDir;          // where prefs.db lives
    std::string language;         // as the game names languages: "English", "Korean", ...
    int windowWidth = 0;          // 0: fit the display
    int windowHeight = 0;
    std::optional<uint64_t> seed; // none: from the clock
    std::string shotPath;         // --shot: write the first in-game frame here and quit
    long frames = -1;             // --frames: quit after this many frames
    bool stats = false;           // --stats: timings on stderr
    bool help = false;
};

// Reads an environment variable; empty optional when it is not set.
using EnvLookup = std::function<std::optional<std::string>(const std::string& name)>;

struct ParsedOptions {
    DesktopOptions options;
    std::string error;  // non-empty: the command line was not understood
    std::string warning;  // non-empty: understood, but the player should hear about it once
};

// `args` without the program name. Defaults come from the environment:
// the language from LC_ALL, LC_MESSAGES or LANG (in that order), the data
// folder from XDG_DATA_HOME or HOME.
ParsedOptions ParseDesktopOptions(const std::vector<std::string>& args, const EnvLookup& env);

// "ko_KR.UTF-8" -> "Korean", "ja_JP" -> "Japanese", anything else "English".
std::string LanguageFromLocale(const std::string& locale);
// The language named on the command line: a game language name, or a locale.
std::string LanguageFromArgument(const std::string& name);
// Whether the command line's language names one the game plays in (a game
// language name in any case, or an English, Korean or Japanese locale).
bool IsKnownLanguageArgument(const std::string& name);
// $XDG_DATA_HOME/citybricks, else $HOME/.local/share/citybricks, else ./citybricks-data.
std::string DefaultDataDir(const EnvLookup& env);

std::string DesktopHelpText();

}  // namespace cb
