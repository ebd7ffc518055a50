#include "engine/Resources.h"

#include <cstdio>
#include <cstring>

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

bool IsPlainAssetName(const std::string& name) {
    if (name == "." || name == "..") return false;
    for (const char ch : name)
        if (ch == '/' || ch == '\\' || ch == ':' || ch == '\0') return false;
    return true;
}

std::optional<PictureSize> ReadPngSize(const std::string& path) {
    std::FILE* file = std::fopen(path.c_str(), "rb");
    if (!file) return std::nullopt;
    // The signature, then the first chunk, which must be IHDR: its length,
    // its type, then the width and height as big-endian 32-bit numbers.
    unsigned char head[24] = {};
    const std::size_t got = std::fread(head, 1, sizeof head, file);
    std::fclose(file);
    static const unsigned char kSignature[8] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
    if (got != sizeof head || std::memcmp(head, kSignature, 8) != 0 || std::memcmp(head + 12, "IHDR", 4) != 0)
        return std::nullopt;
    auto be32 = [&](int at) {
        return static_cast<std::uint32_t>(head[at]) << 24 | static_cast<std::uint32_t>(head[at + 1]) << 16 |
               static_cast<std::uint32_t>(head[at + 2]) << 8 | static_cast<std::uint32_t>(head[at + 3]);
    };
    return PictureSize{be32(16), be32(20)};
}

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
