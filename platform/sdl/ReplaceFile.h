#pragma once
#include <filesystem>
#include <fstream>
#include <string>
#include <system_error>

namespace cb {

// Replaces a file's whole content: written aside and moved over, so a crash
// meanwhile leaves the old file or the new one, never half of one. False,
// with the reason, when it could not be done.
inline bool ReplaceFile(const std::string& path, const std::string& text, std::string& why) {
    const std::string aside = path + ".new";
    {
        std::ofstream out(aside, std::ios::trunc | std::ios::binary);
        out << text;
        out.flush();
        if (!out) {
            why = "cannot write " + aside;
            return false;
        }
    }
    std::error_code ec;
    std::filesystem::rename(aside, path, ec);
    if (ec) {
        why = "cannot replace " + path + " (" + ec.message() + ")";
        return false;
    }
    return true;
}

}  // namespace cb
