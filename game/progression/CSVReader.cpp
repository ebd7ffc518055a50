#include "game/progression/CSVReader.h"

#include <algorithm>
#include <cfloat>
#include <climits>
#include <cmath>
#include <cstdint>
#include <locale>
#include <optional>
#include <sstream>
#include <string_view>

namespace cb {
namespace {

bool IsBlank(char c) {
    return c == ' ' || c == '\t' || c == '\n' || c == '\v' || c == '\f' || c == '\r';
}

bool IsDigit(char c) { return c >= '0' && c <= '9'; }

std::string_view TrimBlanks(std::string_view s) {
    while (!s.empty() && IsBlank(s.front())) s.remove_prefix(1);
    while (!s.empty() && IsBlank(s.back())) s.remove_suffix(1);
    return s;
}

// Breaks the text at CR LF, LF CR, LF or CR, tried in that order at each
// position. A text ending in a break yields an empty last line.
std::vector<std::string_view> SplitLines(std::string_view text) {
    std::vector<std::string_view> lines;
    std::size_t start = 0;
    std::size_t pos = 0;
    while (pos < text.size()) {
        const char c = text[pos];
        if (c != '\r' && c != '\n') {
            ++pos;
            continue;
        }
        lines.push_back(text.substr(start, pos - start));
        const char pair = c == '\r' ? '\n' : '\r';
        pos += (pos + 1 < text.size() && text[pos + 1] == pair) ? 2 : 1;
        start = pos;
    }
    lines.push_back(text.substr(start));
    return lines;
}

// A comma separates two fields only when an even number of double quotes
// follows it on the line, i.e. when it stands outside a quoted stretch.
std::vector<std::string_view> SplitFields(std::string_view line) {
    std::size_t quotesAfter = 0;
    for (char c : line) {
        if (c == '"') ++quotesAfter;
    }
    std::vector<std::string_view> fields;
    std::size_t start = 0;
    for (std::size_t pos = 0; pos < line.size(); ++pos) {
        if (line[pos] == '"') {
            --quotesAfter;
        } else if (line[pos] == ',' && quotesAfter % 2 == 0) {
            fields.push_back(line.substr(start, pos - start));
            start = pos + 1;
        }
    }
    fields.push_back(line.substr(start));
    return fields;
}

// "//" as the first two non-blank characters, blanks between them included.
bool IsComment(std::string_view line) {
    int slashes = 0;
    for (char c : line) {
        if (IsBlank(c)) continue;
        if (c != '/') return false;
        if (++slashes == 2) return true;
    }
    return false;
}

void ReplaceAll(std::string& s, std::string_view from, std::string_view to) {
    std::string out;
    std::size_t pos = 0;
    for (;;) {
        const std::size_t hit = s.find(from, pos);
        if (hit == std::string::npos) break;
        out.append(s, pos, hit - pos);
        out.append(to);
        pos = hit + from.size();
    }
    if (pos == 0) return;
    out.append(s, pos, std::string::npos);
    s = std::move(out);
}

std::string CleanField(std::string_view field) {
    std::size_t begin = 0;
    std::size_t end = field.size();
    while (begin < end && field[begin] == '"') ++begin;
    while (end > begin && field[end - 1] == '"') --end;
    std::string out;
    out.reserve(end - begin);
    for (std::size_t k = begin; k < end; ++k) {
        if (field[k] != '\\') out.push_back(field[k]);
    }
    ReplaceAll(out, "</ br>", "\n");
    ReplaceAll(out, "</ comma>", ",");
    return out;
}

// Optional blanks, optional sign, digits, optional blanks; must fit 32 bits.
bool ParseInt(std::string_view s, int& out) {
    s = TrimBlanks(s);
    bool negative = false;
    if (!s.empty() && (s.front() == '+' || s.front() == '-')) {
        negative = s.front() == '-';
        s.remove_prefix(1);
    }
    if (s.empty()) return false;
    const std::int64_t limit = negative ? -static_cast<std::int64_t>(INT_MIN) : INT_MAX;
    std::int64_t value = 0;
    for (char c : s) {
        if (!IsDigit(c)) return false;
        value = value * 10 + (c - '0');
        if (value > limit) return false;
    }
    out = static_cast<int>(negative ? -value : value);
    return true;
}

// Plain decimal notation only: [sign] digits [. digits] [e [sign] digits],
// with digits on at least one side of the point. No hex, inf or nan, so a
// cell such as "Infinity" stays text. Values beyond float range are not
// numbers here either.
bool ParseFloat(std::string_view s, float& out) {
    s = TrimBlanks(s);
    std::size_t k = 0;
    const auto digits = [&] {
        const std::size_t from = k;
        while (k < s.size() && IsDigit(s[k])) ++k;
        return k - from;
    };
    if (k < s.size() && (s[k] == '+' || s[k] == '-')) ++k;
    std::size_t mantissa = digits();
    if (k < s.size() && s[k] == '.') {
        ++k;
        mantissa += digits();
    }
    if (mantissa == 0) return false;
    if (k < s.size() && (s[k] == 'e' || s[k] == 'E')) {
        ++k;
        if (k < s.size() && (s[k] == '+' || s[k] == '-')) ++k;
        if (digits() == 0) return false;
    }
    if (k != s.size()) return false;

    // Converted in the classic locale so a decimal point is always '.'.
    std::istringstream in{std::string(s)};
    in.imbue(std::locale::classic());
    double value = 0.0;
    in >> value;
    if (in.fail() || !std::isfinite(value) || std::fabs(value) > FLT_MAX) return false;
    out = static_cast<float>(value);
    return true;
}

CsvValue MakeValue(std::string text) {
    CsvValue v;
    int asInt = 0;
    float asFloat = 0.0f;
    if (ParseInt(text, asInt)) {
        v.kind = CsvValue::Kind::Int;
        v.i = asInt;
        v.f = static_cast<float>(asInt);
    } else if (ParseFloat(text, asFloat)) {
        v.kind = CsvValue::Kind::Float;
        v.f = asFloat;
        // 2^31 is exactly representable, so this range test is exact.
        const float truncated = std::trunc(asFloat);
        if (truncated >= -2147483648.0f && truncated < 2147483648.0f) {
            v.i = static_cast<int>(truncated);
        }
    }
    v.text = std::move(text);
    return v;
}

}  // namespace

int CsvValue::AsInt(int def) const {
    int value = 0;
    return ParseInt(text, value) ? value : def;
}

float CsvValue::AsFloat(float def) const {
    int asInt = 0;
    if (ParseInt(text, asInt)) return static_cast<float>(asInt);
    float value = 0.0f;
    return ParseFloat(text, value) ? value : def;
}

std::vector<CsvRow> CSVReader::Parse(const std::string& text, CsvShape* shape) {
    std::vector<CsvRow> rows;
    const std::vector<std::string_view> lines = SplitLines(text);
    if (lines.size() < 2) return rows;

    std::vector<std::string> header;
    for (std::string_view name : SplitFields(lines[0])) header.emplace_back(name);
    if (shape) shape->columns = header.size();

    for (std::size_t n = 1; n < lines.size(); ++n) {
        if (IsComment(lines[n])) continue;
        const std::vector<std::string_view> fields = SplitFields(lines[n]);
        if (fields[0].empty()) continue;
        CsvRow row;
        const std::size_t count = std::min(fields.size(), header.size());
        for (std::size_t col = 0; col < count; ++col) {
            // A repeated column name keeps the later column's cell.
            row[header[col]] = MakeValue(CleanField(fields[col]));
        }
        rows.push_back(std::move(row));
        if (shape) shape->fields.push_back(fields.size());
    }
    return rows;
}

std::vector<CsvRow> CSVReader::Read(const Resources& res, const std::string& file) {
    const std::optional<std::string> text = res.LoadText(file);
    if (!text) return {};
    return Parse(*text);
}

bool CSVReader::FileExist(const Resources& res, const std::string& file) {
    return res.LoadText(file).has_value();
}

}  // namespace cb
