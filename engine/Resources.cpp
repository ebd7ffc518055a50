#include "engine/Resources.h"

#include <cstdio>

namespace cb {
namespace {

std::optional<std::string> ReadWholeFile(const std::string& path) {
    std::FILE* file = std::fopen(path.c_str(), "rb");
    if (!file) return std::nullopt;
    std::string text;
    char buffer[8192];
    std::size_t got = 0;
    while ((got = std::fread(buffer, 1, sizeof buffer, file)) > 0) text.append(buffer, got);
    // A directory opens on some systems but fails to read.
    const bool failed = std::ferror(file) != 0;
    std::fclose(file);
    if (failed) return std::nullopt;
    // Spreadsheet exports often start with a UTF-8 byte order mark; it is not
    // part of the first column's name.
    if (text.compare(0, 3, "\xEF\xBB\xBF") == 0) text.erase(0, 3);
    return text;
}

}  // namespace

std::optional<std::string> FolderResources::LoadText(const std::string& name) const {
    std::string base = dir_;
    if (!base.empty() && base.back() != '/') base += '/';
    base += name;
    for (const char* ext : {".csv", ".txt"}) {
        if (std::optional<std::string> text = ReadWholeFile(base + ext)) return text;
    }
    return std::nullopt;
}

}  // namespace cb
