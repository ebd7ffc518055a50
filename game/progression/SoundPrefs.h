#pragma once
#include <functional>
#include <string>
#include <vector>

namespace cb {

class Context;

// Reads of the city progress keys that never let a damaged store through.
// A stored value of the wrong type, out of its range or unreadable is logged,
// read as the nearest sound value and written back sound at once, so the next
// read (and the next save) sees only sound values and the warning is given
// once. An absent key reads as the caller's default and is not written.
class SoundPrefs {
public:
    // An int in [lo, hi]. A decimal text or a float is read as its number; a
    // number outside the range as the nearer end; garbage as `garbage()`.
    static int ReadInt(Context& ctx, const std::string& key, int def, int lo, int hi,
                       const std::function<int()>& garbage);
    static int ReadInt(Context& ctx, const std::string& key, int def, int lo, int hi);
    // A text out of `allowed`. Anything else (another text, another type) reads
    // as `garbage()`.
    static std::string ReadChoice(Context& ctx, const std::string& key, const std::string& def,
                                  const std::vector<std::string>& allowed,
                                  const std::function<std::string()>& garbage);
    // A whole number stored as decimal text, in [lo, hi]; an int stored instead
    // is read as its number; garbage as `garbage()`; a number outside the
    // range as `outside` (-1: the nearer end).
    static int ReadDecimalText(Context& ctx, const std::string& key, int def, int lo, int hi,
                               const std::function<int()>& garbage, int outside = -1);
    // Parses a whole decimal number (optional sign, no blanks, no fraction);
    // false when the text is not one. Values beyond int saturate.
    static bool ParseWhole(const std::string& text, long long& out);
};

}  // namespace cb
